#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::json_reading {

// A JSON text as nlohmann's parser reads it, kept as a light tree in two arrays: every value a node, every
// text in one buffer. The values of an object keep the order of the text. A key given twice in one object is
// refused, where nlohmann's own document would silently keep the last: in a file edited by hand, the first
// may be the one the user meant.
class Document {
public:
    enum class Type : std::uint8_t { Null, Boolean, Signed, Unsigned, Float, String, Object, Array };
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // Small, since a text has tens of thousands of values.
    struct Node {
        std::uint64_t number = 0;  // an unsigned number, or the bits of a signed one
        std::uint32_t text = 0;    // a string, or a floating-point number as written
        std::uint32_t textLength = 0;
        std::uint32_t key = 0;  // the key of an object's value
        std::uint32_t keyLength = 0;
        std::uint32_t firstChild = kNone;
        std::uint32_t next = kNone;
        std::uint32_t count = 0;  // of the children
        Type type = Type::Null;
        bool boolean = false;
        std::int64_t signedNumber() const { return static_cast<std::int64_t>(number); }
    };

    // Throws ImageJsonError: with an empty pointer when the text is not JSON, with the pointer of the second
    // key when a key is given twice.
    static Document parse(std::string_view text);

    const Node& node(std::uint32_t index) const { return nodes_[index]; }
    std::string_view text(const Node& node) const { return {chars_.data() + node.text, node.textLength}; }
    std::string_view key(const Node& node) const { return {chars_.data() + node.key, node.keyLength}; }

private:
    friend class DocumentBuilder;
    std::vector<Node> nodes_;  // node 0 is the root
    std::string chars_;
};

// The pointer of a key below `parent`, escaped as JSON pointers require ("a/b" becomes "a~1b").
std::string childPointer(const std::string& parent, std::string_view key);

// A value of a document at its place, read by what the format expects there. Each reader refuses the value,
// throwing ImageJsonError with the place's JSON pointer and a reason that names what was expected and what
// was found. A place refers to the place it was taken from (its pointer is only spelled out for a refusal),
// so it must not outlive it.
class Place {
public:
    explicit Place(const Document& document);  // the root

    std::string pointer() const;
    [[noreturn]] void fail(const std::string& reason) const;
    // How a message shows the value: a short JSON rendering, or "an object" and "a list".
    std::string describe() const;

    bool isObject() const { return node().type == Document::Type::Object; }
    bool isString() const { return node().type == Document::Type::String; }
    bool isInteger() const;

    // An object whose keys are all among `known` (checked in the order of the text). `what` names the object
    // in the message about an unknown key ("a level").
    void requireObject(std::span<const std::string_view> known, std::string_view what) const;
    void requireObject() const;
    // A field of an object; a missing one is refused at the field's own pointer.
    Place field(std::string_view key) const;
    std::optional<Place> optionalField(std::string_view key) const;
    // Calls read(key, value) for each field of an object, in the order of the text.
    template <class Read>
    void forEachField(Read read) const {
        requireObject();
        for (std::uint32_t child = node().firstChild; child != Document::kNone;
             child = document_->node(child).next) {
            read(document_->key(document_->node(child)), Place(*document_, child, this, kNoIndex));
        }
    }

    // A list of exactly `size` values; `what` names them in the message ("item tiles").
    void requireArray(std::size_t size, std::string_view what) const;
    Place element(std::size_t index) const;

    // Two hexadecimal digits in quotes, either case, at most `last`; `what` says what is expected instead.
    std::uint8_t hexByte(std::uint8_t last = 0xFF, std::string_view what = {}) const;
    // A whole number from `first` to `last`.
    int integer(int first, int last) const;
    bool boolean() const;
    std::string_view text() const;

private:
    static constexpr std::size_t kNoIndex = SIZE_MAX;
    Place(const Document& document, std::uint32_t node, const Place* parent, std::size_t index)
        : document_(&document), node_(node), parent_(parent), index_(index) {}
    const Document::Node& node() const { return document_->node(node_); }

    const Document* document_;
    std::uint32_t node_ = 0;
    const Place* parent_ = nullptr;
    std::size_t index_ = kNoIndex;  // in the parent list; else the node's key names it
};

}  // namespace varnel::json_reading
