/*
 * Reads the values of a Document by what the format expects. Each reader returns the value or
 * throws ImageJsonError with the value's JSON pointer and a reason. A Place keeps its document,
 * its node and the Place it was taken from, and spells out its pointer only on a refusal, by
 * walking that chain. Place::fields makes one pass over an object, keeping the node of each known
 * key and a bit for it by the key's index in `known`. Fields then hands out those values, refuses
 * a missing one, and with allowOnly refuses keys outside an allowed set.
 */
#include "romdata/json/json_place.h"

#include "romdata/json/image_json.h"
#include "romdata/json/same_key.h"
#include "romdata/json/shown_text.h"

#include <algorithm>

namespace varnel::json_reading {

using Type = Document::Type;
using Node = Document::Node;

std::string childPointer(const std::string& parent, std::string_view key) {
    return parent + "/" + pointerKey(key);
}

namespace {

// A number as written, which may run to any length, cut as texts are.
std::string shortenedNumber(std::string_view written) {
    return written.size() > kLongestShown ? std::string(written.substr(0, kLongestShown)) + "..."
                                          : std::string(written);
}

}  // namespace

Place::Place(const Document& document) : document_(&document) {}

std::string Place::pointer() const {
    // The root's pointer is empty. Any other place adds one step to its parent's pointer: its
    // index in a list, or else its escaped key, e.g. "/rooms/1".
    if (parent_ == nullptr) {
        return {};
    }
    return index_ != kNoIndex ? parent_->pointer() + "/" + std::to_string(index_)
                              : childPointer(parent_->pointer(), Document::key(node()));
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
            return safeToPrint(shortenedNumber(Document::text(n)));
        case Type::Object:
            return "an object";
        case Type::Array:
            return "a list";
        case Type::String:
            break;
    }
    return quoted(Document::text(n));
}

bool Place::isInteger() const {
    return node().type == Type::Signed || node().type == Type::Unsigned;
}

void Place::requireObject() const {
    if (!isObject()) {
        fail("must be an object, with its fields in braces, not " + describe());
    }
}

Fields Place::fields(std::span<const std::string_view> known) const {
    requireObject();
    Fields fields(*this, known);
    std::size_t next = 0;  // the key looked for first: the export writes them in the order known
    for (std::uint32_t child = node().firstChild; child != Document::kNone;
         child = document_->node(child).next) {
        const std::string_view key = Document::key(document_->node(child));
        // A key written in the order of `known` is matched with one comparison; any other key
        // falls back to searching all of `known`.
        const std::optional<std::size_t> index =
            next < known.size() && sameKey(known[next], key) ? next : fields.indexOf(key);
        if (!index) {
            // An unknown key is only noted here; allowOnly refuses it, if at all, by walking the
            // object again.
            fields.unknown_ = true;
            continue;
        }
        // `known` holds at most kMost (16) keys, each with one bit of the mask.
        const std::uint32_t bit = 1U << *index;
        if ((fields.present_ & bit) != 0) {
            // A second key that matches the same known one is refused at its own pointer.
            Place(*document_, child, this, kNoIndex)
                .fail("this key is given twice in its object; keep one of them");
        }
        fields.present_ |= bit;
        fields.at_[*index] = child;
        next = *index + 1;
    }
    return fields;
}

std::optional<std::size_t> Fields::indexOf(std::string_view key) const {
    for (std::size_t i = 0; i < known_.size(); ++i) {
        if (sameKey(known_[i], key)) {
            return i;
        }
    }
    return std::nullopt;
}

Place Fields::operator[](std::size_t index) const {
    if (auto found = optional(index)) {
        return *found;
    }
    // A missing field has no node, so its pointer is made from the object's pointer and the known
    // key.
    throw ImageJsonError(childPointer(object_->pointer(), known_[index]), "this field is missing");
}

std::optional<Place> Fields::optional(std::size_t index) const {
    if ((present_ & (1U << index)) == 0) {
        return std::nullopt;
    }
    return Place(*object_->document_, at_[index], object_, Place::kNoIndex);
}

void Fields::refuseFirstNotAllowed(std::uint32_t allowed, std::string_view what) const {
    // The keys are walked in the text's order and fail throws, so the key refused is the first one
    // written. A known key whose bit is outside `allowed` is refused like an unknown one, and only
    // the allowed keys are listed.
    object_->forEachField([&](std::string_view key, const Place& value) {
        const std::optional<std::size_t> index = indexOf(key);
        if (index && (allowed & (1U << *index)) != 0) {
            return;
        }
        std::string names;
        for (std::size_t i = 0; i < known_.size(); ++i) {
            if ((allowed & (1U << i)) != 0) {
                names += (names.empty() ? "\"" : ", \"") + std::string(known_[i]) + "\"";
            }
        }
        value.fail(quoted(key) + " is not a field of " + std::string(what) + ", whose fields are " + names);
    });
    throw ImageJsonError(object_->pointer(), "every field of it is allowed");  // never: some key is not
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

std::uint8_t Place::hexByte(std::uint8_t last, std::string_view what) const {
    const auto digit = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    const std::string_view text = isString() ? Document::text(node()) : std::string_view();
    // Only a two-character string of digits passes: "3a" gives 3 * 16 + 10 = 58, which is kept
    // under last 0x3F (63). "4A" gives 74 and is refused, as is the number 58 written without
    // quotes.
    const bool valid = isString() && text.size() == 2 && digit(text[0]) >= 0 && digit(text[1]) >= 0;
    const int value = valid ? 16 * digit(text[0]) + digit(text[1]) : -1;
    if (!valid || value > last) {
        fail("must be " +
             (what.empty() ? "two hexadecimal digits in quotes, such as \"3A\"" : std::string(what)) +
             ", not " + describe());
    }
    return static_cast<std::uint8_t>(value);
}

std::optional<int> Place::integerIn(int first, int last) const {
    const Node& n = node();
    // Both bounds are small; a number of any size is compared without overflow.
    const bool inRange =
        (n.type == Type::Unsigned && last >= 0 && n.number <= static_cast<std::uint64_t>(last) &&
         static_cast<std::int64_t>(n.number) >= first) ||
        (n.type == Type::Signed && n.signedNumber() >= first && n.signedNumber() <= last);
    // last >= 0 keeps a negative bound from becoming a huge unsigned one. The upper test comes
    // first, so an unsigned 2^64 - 1 fails before it is ever cast to a signed value.
    if (!inRange) {
        return std::nullopt;
    }
    // Both casts are exact, since the value lies between two int bounds.
    return n.type == Type::Unsigned ? static_cast<int>(n.number) : static_cast<int>(n.signedNumber());
}

int Place::integer(int first, int last) const {
    const std::optional<int> value = integerIn(first, last);
    if (!value) {
        fail("must be a whole number from " + std::to_string(first) + " to " + std::to_string(last) +
             ", not " + describe());
    }
    return *value;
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
    return Document::text(node());
}

}  // namespace varnel::json_reading
