/*
 * Builds a Document from nlohmann's SAX events and reads its values by place. Each value becomes
 * one node appended to a single vector, linked to its container by `firstChild` and to its
 * siblings by `next`; strings and keys are appended to one character buffer. A stack of open
 * containers, each with its last child, lets every new value be attached without searching. A key
 * given twice is refused when its object closes, and text that is not JSON is refused where
 * nlohmann finds it. Place then walks the finished tree, and each reader returns the value or
 * throws ImageJsonError with the value's JSON pointer.
 */
#include "romdata/json/json_reading.h"

#include "romdata/json/image_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace varnel::json_reading {

using Type = Document::Type;
using Node = Document::Node;

// Builds a Document from the events of nlohmann's parser, which does all the reading of the text.
class DocumentBuilder {
public:
    using Json = nlohmann::json;

    DocumentBuilder(Document& document, std::size_t textSize) : d_(document) {
        // Room is reserved by estimate: one node per 16 bytes of text, and a quarter of the text
        // for strings. store keeps offsets, not addresses, so the buffer may grow past this.
        d_.nodes_.reserve(textSize / 16 + 1);
        d_.chars_.reserve(textSize / 4);
    }

    bool null() { return add(Type::Null) != Document::kNone; }
    bool boolean(bool value) {
        d_.nodes_[add(Type::Boolean)].boolean = value;
        return true;
    }
    bool number_integer(Json::number_integer_t value) {
        // A negative number is kept as its 64-bit bits, e.g. -5 as 2^64 - 5; Node::signedNumber
        // casts it back.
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

    bool start_object(std::size_t) {
        // The container is added before it is pushed, so it becomes a child of the enclosing one
        // and the values that follow become its own.
        open_.push_back({add(Type::Object), Document::kNone});
        return true;
    }
    bool key(Json::string_t& key) {
        // The key is kept until its value arrives; add gives it to the next node only when that
        // node's parent is an object.
        key_ = store(key);
        keyLength_ = static_cast<std::uint32_t>(key.size());
        return true;
    }
    bool end_object() {
        // The check runs before the pop, since it and the pointer in its message read the object
        // from the top of the stack.
        refuseKeyGivenTwice();
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        open_.push_back({add(Type::Array), Document::kNone});
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) {
        // nlohmann's text begins with its own tag ("[json.exception.parse_error.101] "), of no use to a user.
        const std::string text = error.what();
        const std::size_t tag = text.find("] ");
        // Throws rather than returning false, so parse need not check what sax_parse returns.
        throw ImageJsonError({}, "The text is not valid JSON: " +
                                     (tag == std::string::npos ? text : text.substr(tag + 2)) + ".");
    }

private:
    std::uint32_t store(std::string_view text) {
        const auto offset = static_cast<std::uint32_t>(d_.chars_.size());
        d_.chars_.append(text);
        return offset;
    }

    bool addText(Type type, std::string_view text) {
        const std::uint32_t offset = store(text);
        Node& node = d_.nodes_[add(type)];
        node.text = offset;
        node.textLength = static_cast<std::uint32_t>(text.size());
        return true;
    }

    // A new value, as the last child of the innermost open container.
    std::uint32_t add(Type type) {
        const auto index = static_cast<std::uint32_t>(d_.nodes_.size());
        d_.nodes_.push_back({});
        // The index is the size before the push, so the root, added with nothing open, is node 0.
        // References are taken only after push_back, which may move the nodes.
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
        // Example: for [1, 2] the list is node 0. The value 1 becomes node 1 and the list's
        // firstChild; 2 becomes node 2 through nodes[1].next, and count ends at 2.
        if (open.lastChild == Document::kNone) {
            parent.firstChild = index;
        } else {
            d_.nodes_[open.lastChild].next = index;
        }
        open.lastChild = index;
        ++parent.count;
        return index;
    }

    // Checked once an object is complete, by sorting its keys: a room set's 128 rooms would cost thousands of
    // comparisons if each key were compared with those before it.
    void refuseKeyGivenTwice() {
        const Node& object = d_.nodes_[open_.back().node];
        if (object.count < 2) {
            return;
        }
        keys_.clear();
        for (std::uint32_t child = object.firstChild; child != Document::kNone;
             child = d_.nodes_[child].next) {
            keys_.push_back(d_.key(d_.nodes_[child]));
        }
        // Sorting brings equal keys together, so one adjacent_find tells whether any key repeats.
        // Only then are keys compared with those before them, to find the first repeat in the
        // text's order.
        std::sort(keys_.begin(), keys_.end());
        if (std::adjacent_find(keys_.begin(), keys_.end()) == keys_.end()) {
            return;
        }
        // The first key, in the order of the text, that an earlier one repeats.
        for (std::uint32_t child = object.firstChild; child != Document::kNone;
             child = d_.nodes_[child].next) {
            const std::string_view key = d_.key(d_.nodes_[child]);
            // Example: keys b, a, b sort to a, b, b, so a repeat exists. The walk passes a, then
            // finds the third key equal to the first and refuses it.
            for (std::uint32_t earlier = object.firstChild; earlier != child;
                 earlier = d_.nodes_[earlier].next) {
                if (d_.key(d_.nodes_[earlier]) == key) {
                    throw ImageJsonError(childPointer(openPointer(), key),
                                         "this key is given twice in its object; keep one of them");
                }
            }
        }
    }

    // The pointer of the innermost open container: each open one is the last child of the one before.
    std::string openPointer() const {
        std::string pointer;
        // The root adds nothing. Each step adds the place of open_[i] in open_[i - 1]: count - 1
        // in a list, or its key in an object. For {"rooms": [{}, {...}]} with the second element
        // open, this gives "/rooms", then "/rooms/1".
        for (std::size_t i = 1; i < open_.size(); ++i) {
            const Node& parent = d_.nodes_[open_[i - 1].node];
            pointer = parent.type == Type::Array ? pointer + "/" + std::to_string(parent.count - 1)
                                                 : childPointer(pointer, d_.key(d_.nodes_[open_[i].node]));
        }
        return pointer;
    }

    Document& d_;
    struct Open {
        std::uint32_t node = 0;
        std::uint32_t lastChild = Document::kNone;
    };
    std::vector<Open> open_;
    std::uint32_t key_ = 0;
    std::uint32_t keyLength_ = 0;
    std::vector<std::string_view> keys_;
};

Document Document::parse(std::string_view text) {
    // Offsets into the text buffer are 32 bits; the text of an image is a few hundred kilobytes.
    if (text.size() > UINT32_MAX / 2) {
        throw ImageJsonError({}, "The text is far too long to be the text of an image.");
    }
    Document document;
    DocumentBuilder builder(document, text.size());
    nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    return document;
}

std::string childPointer(const std::string& parent, std::string_view key) {
    std::string pointer = parent + "/";
    // Each character is escaped on its own: a key "~1" becomes "~01" and "a/b" becomes "a~1b", so
    // either reads back as the key written.
    for (const char c : key) {
        if (c == '~') {
            pointer += "~0";
        } else if (c == '/') {
            pointer += "~1";
        } else {
            pointer += c;
        }
    }
    return pointer;
}

Place::Place(const Document& document) : document_(&document) {}

std::string Place::pointer() const {
    if (parent_ == nullptr) {
        return {};
    }
    // A list element adds its index and a field adds its escaped key. The chain of parents is
    // walked only when a pointer is asked for.
    return index_ != kNoIndex ? parent_->pointer() + "/" + std::to_string(index_)
                              : childPointer(parent_->pointer(), document_->key(node()));
}

void Place::fail(const std::string& reason) const {
    throw ImageJsonError(pointer(), reason);
}

std::string Place::describe() const {
    const Node& n = node();
    switch (n.type) {
        case Type::Null:
            return "null";
        case Type::Boolean:
            return n.boolean ? "true" : "false";
        case Type::Signed:
            return std::to_string(n.signedNumber());
        case Type::Unsigned:
            return std::to_string(n.number);
        case Type::Float:
            return std::string(document_->text(n));
        case Type::Object:
            return "an object";
        case Type::Array:
            return "a list";
        case Type::String:
            break;
    }
    constexpr std::size_t kLongest = 40;
    std::string_view text = document_->text(n);
    const bool cut = text.size() > kLongest;
    if (cut) {
        std::size_t end = kLongest;
        // If the byte at the cut continues a UTF-8 character (10xxxxxx), the cut moves back to
        // that character's first byte. Example: a two-byte character at bytes 39 and 40 gives end
        // 39, so 39 bytes are kept.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
            --end;  // not within a character
        }
        text = text.substr(0, end);
    }
    // dump quotes the text and escapes it as JSON; the mark of a cut follows the closing quote.
    return nlohmann::json(text).dump() + (cut ? "..." : "");
}

bool Place::isInteger() const {
    return node().type == Type::Signed || node().type == Type::Unsigned;
}

void Place::requireObject() const {
    if (!isObject()) {
        fail("must be an object, with its fields in braces, not " + describe());
    }
}

void Place::requireObject(std::span<const std::string_view> known, std::string_view what) const {
    forEachField([&](std::string_view key, const Place& value) {
        // forEachField first checks that the value is an object. Each key is compared exactly with
        // the known names, and the first unknown key in the text's order is refused at its value's
        // pointer, with all the known names listed.
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            std::string names;
            for (const std::string_view name : known) {
                names += (names.empty() ? "\"" : ", \"") + std::string(name) + "\"";
            }
            value.fail(nlohmann::json(key).dump() + " is not a field of " + std::string(what) +
                       ", whose fields are " + names);
        }
    });
}

Place Place::field(std::string_view key) const {
    if (auto found = optionalField(key)) {
        return *found;
    }
    throw ImageJsonError(childPointer(pointer(), key), "this field is missing");
}

std::optional<Place> Place::optionalField(std::string_view key) const {
    // A linear scan that returns the first matching key; a repeated key was already refused when
    // the text was read.
    requireObject();
    for (std::uint32_t child = node().firstChild; child != Document::kNone;
         child = document_->node(child).next) {
        if (document_->key(document_->node(child)) == key) {
            return Place(*document_, child, this, kNoIndex);
        }
    }
    return std::nullopt;
}

void Place::requireArray(std::size_t size, std::string_view what) const {
    const std::string expected = "must be a list of " + std::to_string(size) + " " + std::string(what);
    if (node().type != Type::Array) {
        fail(expected + ", in brackets, not " + describe());
    }
    if (node().count != size) {
        fail(expected + ", not of " + std::to_string(node().count));
    }
}

Place Place::element(std::size_t index) const {
    std::uint32_t child = node().firstChild;
    for (std::size_t i = 0; i < index; ++i) {
        child = document_->node(child).next;
    }
    return Place(*document_, child, this, index);
}

std::uint8_t Place::hexByte(std::uint8_t last, std::string_view what) const {
    const auto digit = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    const std::string_view text = isString() ? document_->text(node()) : std::string_view();
    // Example: "3a" gives 3 * 16 + 10 = 58. A string that is not exactly two digits, or a value of
    // any other type, is refused.
    const bool valid = isString() && text.size() == 2 && digit(text[0]) >= 0 && digit(text[1]) >= 0;
    const int value = valid ? 16 * digit(text[0]) + digit(text[1]) : -1;
    if (!valid || value > last) {
        fail("must be " +
             (what.empty() ? "two hexadecimal digits in quotes, such as \"3A\"" : std::string(what)) +
             ", not " + describe());
    }
    return static_cast<std::uint8_t>(value);
}

int Place::integer(int first, int last) const {
    const Node& n = node();
    // Both bounds are small; a number of any size is compared without overflow.
    const bool inRange =
        (n.type == Type::Unsigned && last >= 0 && n.number <= static_cast<std::uint64_t>(last) &&
         static_cast<std::int64_t>(n.number) >= first) ||
        (n.type == Type::Signed && n.signedNumber() >= first && n.signedNumber() <= last);
    // last >= 0 keeps a negative bound from becoming a huge unsigned one. The upper test comes
    // first, so an unsigned 2^64 - 1 fails before it is cast to a signed value.
    if (!inRange) {
        fail("must be a whole number from " + std::to_string(first) + " to " + std::to_string(last) +
             ", not " + describe());
    }
    return n.type == Type::Unsigned ? static_cast<int>(n.number) : static_cast<int>(n.signedNumber());
}

bool Place::boolean() const {
    if (node().type != Type::Boolean) {
        fail("must be true or false, not " + describe());
    }
    return node().boolean;
}

std::string_view Place::text() const {
    if (!isString()) {
        fail("must be a text in quotes, not " + describe());
    }
    return document_->text(node());
}

}  // namespace varnel::json_reading
