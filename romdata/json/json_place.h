#pragma once

#include "romdata/json/json_document.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace varnel::json_reading {

class Fields;

// The pointer of a key below `parent`, escaped as JSON pointers require ("a/b" becomes "a~1b") and as a
// message shows a key (pointerKey).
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
    bool isNumber() const { return isInteger() || node().type == Document::Type::Float; }

    void requireObject() const;
    // The fields of an object whose keys the format names in `known` (at most Fields::kMost), each found in
    // one pass over the object. A key given twice is refused here, so that a document read without that
    // check (Document::readQuickly) is checked all the same.
    Fields fields(std::span<const std::string_view> known) const;
    // Calls read(key, value) for each field of an object, in the order of the text.
    template <class Read>
    void forEachField(Read read) const {
        requireObject();
        for (std::uint32_t child = node().firstChild; child != Document::kNone;
             child = document_->node(child).next) {
            read(Document::key(document_->node(child)), Place(*document_, child, this, kNoIndex));
        }
    }

    // A list of exactly `size` values; `what` names them in the message ("item tiles").
    void requireArray(std::size_t size, std::string_view what) const;
    // Calls read(index, value) for each value of a list, in order.
    template <class Read>
    void forEachElement(Read read) const {
        std::size_t index = 0;
        for (std::uint32_t child = node().firstChild; child != Document::kNone;
             child = document_->node(child).next) {
            read(index, Place(*document_, child, this, index));
            ++index;
        }
    }

    // Two hexadecimal digits in quotes, either case, at most `last`; `what` says what is expected instead.
    std::uint8_t hexByte(std::uint8_t last = 0xFF, std::string_view what = {}) const;
    // A whole number from `first` to `last`.
    int integer(int first, int last) const;
    // The same, or nothing for any other value.
    std::optional<int> integerIn(int first, int last) const;
    bool boolean() const;
    std::string_view text() const;

private:
    friend class Fields;
    static constexpr std::size_t kNoIndex = SIZE_MAX;
    Place(const Document& document, std::uint32_t node, const Place* parent, std::size_t index)
        : document_(&document), node_(node), parent_(parent), index_(index) {}
    const Document::Node& node() const { return document_->node(node_); }

    const Document* document_;
    std::uint32_t node_ = 0;
    const Place* parent_ = nullptr;
    std::size_t index_ = kNoIndex;  // in the parent list; else the node's key names it
};

// The fields of an object by their place in the keys the format knows there. It refers to the object's place,
// which must outlive it.
class Fields {
public:
    static constexpr std::size_t kMost = 16;

    // The field of known key `index`; a missing one is refused at the field's own pointer.
    Place operator[](std::size_t index) const;
    std::optional<Place> optional(std::size_t index) const;

    // Refuses the first key, in the order of the text, that is not a known one whose bit (1 << index) is in
    // `allowed`. The message names the object with what(), asked for only then ("a level"), and lists the
    // allowed keys.
    template <class What>
    void allowOnly(std::uint32_t allowed, What what) const {
        if (unknown_ || (present_ & ~allowed) != 0) {
            refuseFirstNotAllowed(allowed, what());
        }
    }
    void allowAll(std::string_view what) const {
        allowOnly((1U << known_.size()) - 1, [what] { return what; });
    }

private:
    friend class Place;
    Fields(const Place& object, std::span<const std::string_view> known) : object_(&object), known_(known) {}
    [[noreturn]] void refuseFirstNotAllowed(std::uint32_t allowed, std::string_view what) const;
    std::optional<std::size_t> indexOf(std::string_view key) const;

    const Place* object_;
    std::span<const std::string_view> known_;
    std::array<std::uint32_t, kMost> at_{};  // the node of each known key present
    std::uint32_t present_ = 0;              // bit `index` for each known key present
    bool unknown_ = false;                   // whether a key is not among them
};

}  // namespace varnel::json_reading
