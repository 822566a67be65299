// nlohmann's parser reads the text and reports where it is not JSON; the tree is built from its events,
// refusing a key given twice and a text larger than the limits as soon as it gets there.

#include "romdata/json/json_document.h"

#include "romdata/json/image_json.h"
#include "romdata/json/shown_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>

namespace varnel::json_reading {

using Type = Document::Type;
using Node = Document::Node;

// Builds a Document from the events of nlohmann's parser.
class ExactReader {
public:
    using Json = nlohmann::json;

    ExactReader(Document& document, std::size_t textSize, const Limits& limits)
        : d_(document), limits_(limits) {
        d_.nodes_.reserve(std::min(textSize / 16 + 1, limits.values));
        // Every text the tree holds is at most as long as it is written, so the buffer is never moved and
        // the nodes may point into it.
        d_.chars_.reserve(textSize);
    }

    bool null() { return add(Type::Null) != Document::kNone; }
    bool boolean(bool value) {
        d_.nodes_[add(Type::Boolean)].boolean = value;
        return true;
    }
    bool number_integer(Json::number_integer_t value) {
        d_.nodes_[add(Type::Signed)].number = static_cast<std::uint64_t>(value);
        return true;
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        d_.nodes_[add(Type::Unsigned)].number = value;
        return true;
    }
    // Kept as written, for messages: no field of the format takes one.
    bool number_float(Json::number_float_t, const Json::string_t& written) {
        return addText(Type::Float, written);
    }
    bool string(Json::string_t& value) { return addText(Type::String, value); }
    bool binary(Json::binary_t&) { return add(Type::Null) != Document::kNone; }  // never in a text

    bool start_object(std::size_t) { return open(Type::Object); }
    bool key(Json::string_t& key) {
        key_ = store(key);
        keyLength_ = static_cast<std::uint32_t>(key.size());
        return true;
    }
    bool end_object() {
        refuseKeyGivenTwice();
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return open(Type::Array); }
    bool end_array() {
        open_.pop_back();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& error) {
        position_ = position;
        // nlohmann's text begins with its own tag ("[json.exception.parse_error.101] "), of no use to a user.
        const std::string text = error.what();
        const std::size_t tag = text.find("] ");
        report_ = shortenedReport(tag == std::string::npos ? text : text.substr(tag + 2));
        return false;
    }

    // Where the parser found the text not to be JSON, counted as it counts (the first byte is 1), and why.
    std::size_t errorPosition() const { return position_; }
    const std::string& report() const { return report_; }

private:
    const char* store(std::string_view text) {
        const char* stored = d_.chars_.data() + d_.chars_.size();
        d_.chars_.append(text);
        return stored;
    }

    bool addText(Type type, std::string_view text) {
        const char* stored = store(text);
        Node& node = d_.nodes_[add(type)];
        node.text = stored;
        node.textLength = static_cast<std::uint32_t>(text.size());
        return true;
    }

    bool open(Type type) {
        const std::uint32_t index = add(type);
        if (open_.size() == limits_.depth) {
            throw ImageJsonError(childPointer(d_.nodes_[open_.back().node].count - 1),
                                 "objects and lists go " + std::to_string(limits_.depth) +
                                     " deep at most in the text of an image, and "
                                     "this one lies deeper: the text was not read on");
        }
        open_.push_back({index, Document::kNone});
        return true;
    }

    // A new value, as the last child of the innermost open container.
    std::uint32_t add(Type type) {
        if (d_.nodes_.size() == limits_.values) {
            throw ImageJsonError(childPointer(open_.empty() ? 0 : d_.nodes_[open_.back().node].count),
                                 "the text of an image holds at most " + std::to_string(limits_.values) +
                                     " values, and this one is past them: the text was not read on");
        }
        const auto index = static_cast<std::uint32_t>(d_.nodes_.size());
        d_.nodes_.push_back({});
        Node& node = d_.nodes_.back();
        node.type = type;
        if (open_.empty()) {
            return index;
        }
        Open& open = open_.back();
        Node& parent = d_.nodes_[open.node];
        if (parent.type == Type::Object) {
            node.key = key_;
            node.keyLength = keyLength_;
        }
        if (open.lastChild == Document::kNone) {
            parent.firstChild = index;
        } else {
            d_.nodes_[open.lastChild].next = index;
        }
        open.lastChild = index;
        ++parent.count;
        return index;
    }

    // Checked once an object is complete, in order of the key: an object of many keys costs no more than
    // sorting them.
    void refuseKeyGivenTwice() {
        const Node& object = d_.nodes_[open_.back().node];
        if (object.count < 2) {
            return;
        }
        keys_.clear();
        for (std::uint32_t child = object.firstChild; child != Document::kNone;
             child = d_.nodes_[child].next) {
            keys_.push_back(Document::key(d_.nodes_[child]));
        }
        if (const auto repeated = firstRepeatedKey(keys_)) {
            throw ImageJsonError(openPointer() + "/" + pointerKey(keys_[*repeated]),
                                 "this key is given twice in its object; keep one of them");
        }
    }

    // The pointer of the innermost open container: each open one is the last child of the one before.
    std::string openPointer() const {
        std::string pointer;
        for (std::size_t i = 1; i < open_.size(); ++i) {
            const Node& parent = d_.nodes_[open_[i - 1].node];
            pointer +=
                "/" + (parent.type == Type::Array ? std::to_string(parent.count - 1)
                                                  : pointerKey(Document::key(d_.nodes_[open_[i].node])));
        }
        return pointer;
    }

    // The pointer of a child of the innermost open container: at `index` of a list, or under the key last
    // read.
    std::string childPointer(std::uint32_t index) const {
        if (open_.empty()) {
            return {};
        }
        const bool inList = d_.nodes_[open_.back().node].type == Type::Array;
        return openPointer() + "/" + (inList ? std::to_string(index) : pointerKey({key_, keyLength_}));
    }

    Document& d_;
    const Limits& limits_;
    struct Open {
        std::uint32_t node = 0;
        std::uint32_t lastChild = Document::kNone;
    };
    std::vector<Open> open_;
    const char* key_ = nullptr;
    std::uint32_t keyLength_ = 0;
    std::vector<std::string_view> keys_;
    std::size_t position_ = 0;
    std::string report_;
};

std::optional<std::size_t> firstRepeatedKey(const std::vector<std::string_view>& keys) {
    // Most objects of a text are small, where comparing each key with those before it is quickest.
    constexpr std::size_t kSmall = 16;
    if (keys.size() <= kSmall) {
        for (std::size_t i = 1; i < keys.size(); ++i) {
            for (std::size_t earlier = 0; earlier < i; ++earlier) {
                if (keys[earlier] == keys[i]) {
                    return i;
                }
            }
        }
        return std::nullopt;
    }
    // In order of key, and of place among equal keys: each run of equal keys holds, after its first, keys
    // that repeat it, and the first of those in the text is the answer.
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int compared = keys[a].compare(keys[b]);
        return compared != 0 ? compared < 0 : a < b;
    });
    std::optional<std::size_t> first;
    for (std::size_t i = 1; i < order.size(); ++i) {
        const bool repeats = keys[order[i]] == keys[order[i - 1]];
        if (repeats && (!first || order[i] < *first)) {
            first = order[i];
        }
    }
    return first;
}

namespace {

[[noreturn]] void refuseNul(std::string_view text, std::size_t at) {
    const std::string_view before = text.substr(0, at);
    const auto lines = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
    throw ImageJsonError({}, "The text is not valid JSON: parse error at line " + std::to_string(lines + 1) +
                                 ", column " + std::to_string(column) +
                                 ": a NUL byte, which JSON allows only written \\u0000 in a string.");
}

}  // namespace

Document Document::read(std::string_view text, const Limits& limits) {
    // nlohmann's parser takes a NUL byte for the end of the text, so it reads only what comes before the
    // first: where it finds that part complete, or incomplete at its end, the NUL is at fault.
    const std::size_t nul = text.find('\0');
    const std::string_view before = text.substr(0, nul);
    Document document;
    ExactReader reader(document, before.size(), limits);
    const bool read = nlohmann::json::sax_parse(before.begin(), before.end(), &reader);
    if (nul != std::string_view::npos && (read || reader.errorPosition() > before.size())) {
        refuseNul(text, nul);
    }
    if (!read) {
        throw ImageJsonError({}, "The text is not valid JSON: " + reader.report() + ".");
    }
    return document;
}

}  // namespace varnel::json_reading
