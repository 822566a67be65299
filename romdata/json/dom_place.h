#pragma once

#include "romdata/json/image_json.h"

#include <simdjson.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Only the text form's own sources include this header: simdjson is linked to them alone.
namespace varnel::json_reading {

class DomFields;

// A value of simdjson's DOM at its place, with the readers of Place (json_place.h), which the checks of the
// import take either of. Its refusals say nothing, as the text is then read again with nlohmann's parser to
// say where and why: each throws an ImageJsonError without pointer or reason.
class DomPlace {
public:
    explicit DomPlace(simdjson::dom::element value) : value_(value) {}

    std::string pointer() const { return {}; }
    [[noreturn]] void fail(const std::string&) const { refuse(); }
    std::string describe() const { return {}; }
    [[noreturn]] static void refuse();

    bool isObject() const { return value_.type() == simdjson::dom::element_type::OBJECT; }
    bool isString() const { return value_.type() == simdjson::dom::element_type::STRING; }
    bool isInteger() const {
        return value_.type() == simdjson::dom::element_type::INT64 ||
               value_.type() == simdjson::dom::element_type::UINT64;
    }
    bool isNumber() const { return isInteger() || value_.type() == simdjson::dom::element_type::DOUBLE; }

    void requireObject() const;
    DomFields fields(std::span<const std::string_view> known) const;
    template <class Read>
    void forEachField(Read read) const {
        requireObject();
        for (const simdjson::dom::key_value_pair field : simdjson::dom::object(value_)) {
            read(field.key, DomPlace(field.value));
        }
    }

    void requireArray(std::size_t size, std::string_view what) const;
    template <class Read>
    void forEachElement(Read read) const {
        std::size_t index = 0;
        for (const simdjson::dom::element element : simdjson::dom::array(value_)) {
            read(index, DomPlace(element));
            ++index;
        }
    }

    std::uint8_t hexByte(std::uint8_t last = 0xFF, std::string_view what = {}) const;
    int integer(int first, int last) const;
    std::optional<int> integerIn(int first, int last) const;
    bool boolean() const;
    std::string_view text() const;

private:
    simdjson::dom::element value_;
};

// The fields of an object by their place in the keys the format knows there, as Fields (json_place.h).
class DomFields {
public:
    static constexpr std::size_t kMost = 16;

    DomPlace operator[](std::size_t index) const;
    std::optional<DomPlace> optional(std::size_t index) const;
    template <class What>
    void allowOnly(std::uint32_t allowed, What) const {
        if (unknown_ || (present_ & ~allowed) != 0) {
            DomPlace::refuse();
        }
    }
    void allowAll(std::string_view) const {
        if (unknown_) {
            DomPlace::refuse();
        }
    }

private:
    friend class DomPlace;
    std::array<simdjson::dom::element, kMost> at_;
    std::uint32_t present_ = 0;
    bool unknown_ = false;
};

// A text as simdjson's DOM holds it.
class DomText {
public:
    // Nothing when simdjson refuses the text, when it nests deeper than `depth`, or when it is longer than a
    // text this reader takes.
    static std::optional<DomText> parse(std::string_view text, std::size_t depth);
    DomPlace root() const { return DomPlace(root_); }

private:
    std::shared_ptr<simdjson::dom::parser> parser_;  // which the DOM lies in
    simdjson::dom::element root_;
};

}  // namespace varnel::json_reading
