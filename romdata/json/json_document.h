#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::json_reading {

// The most a text may hold, as the format it is read for can be: anything larger is refused while it is
// read, so that no text, however large, costs more memory than the largest the format allows.
struct Limits {
    std::size_t depth = 0;   // objects and lists inside one another, the outermost counted
    std::size_t values = 0;  // every value, objects and lists among them
};

// A JSON text kept as a light tree in one array: every value a node, the values of an object in the order of
// the text. A key given twice in one object is refused, where a JSON document would silently keep one of
// them: in a file edited by hand, either may be the one the user meant.
class Document {
public:
    enum class Type : std::uint8_t { Null, Boolean, Signed, Unsigned, Float, String, Object, Array };
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // Small, since a text has tens of thousands of values.
    struct Node {
        const char* text = nullptr;  // a string's unescaped bytes, or a floating-point number as written
        const char* key = nullptr;   // the key of an object's value
        std::uint64_t number = 0;    // an unsigned number, or the bits of a signed one
        std::uint32_t textLength = 0;
        std::uint32_t keyLength = 0;
        std::uint32_t firstChild = kNone;
        std::uint32_t next = kNone;
        std::uint32_t count = 0;  // of the children
        Type type = Type::Null;
        bool boolean = false;
        std::int64_t signedNumber() const { return static_cast<std::int64_t>(number); }
    };

    // Reads the text with nlohmann's parser, which says where a text stops being JSON. Throws ImageJsonError:
    // with an empty pointer when the text is not JSON, else at the place of the fault (a key given twice, a
    // value nested deeper or past the number of values `limits` allow).
    static Document read(std::string_view text, const Limits& limits);
    const Node& node(std::uint32_t index) const { return nodes_[index]; }
    std::size_t size() const { return nodes_.size(); }
    static std::string_view text(const Node& node) { return {node.text, node.textLength}; }
    static std::string_view key(const Node& node) { return {node.key, node.keyLength}; }

private:
    friend class ExactReader;
    std::vector<Node> nodes_;  // node 0 is the root
    std::string chars_;        // the texts, never moved once reading began
};

// The first key that an earlier one repeats among `keys`, in their order; or none. Sorts, for an object of
// any size (n log n).
std::optional<std::size_t> firstRepeatedKey(const std::vector<std::string_view>& keys);

}  // namespace varnel::json_reading
