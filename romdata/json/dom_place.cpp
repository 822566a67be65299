#include "romdata/json/dom_place.h"

#include "romdata/codecs.h"
#include "romdata/json/same_key.h"

namespace varnel::json_reading {

namespace {

namespace dom = simdjson::dom;

// simdjson's buffers grow to about 15 times the text; a text longer than this, which no image's text is, is
// read by nlohmann's parser alone, whose memory grows with the number of values, which the limits bound.
constexpr std::size_t kLongestText = 2 * 1024 * 1024;

// A parser whose buffers are kept no longer than this: the text of an image is about 300 KB.
constexpr std::size_t kLargestKeptCapacity = 1024 * 1024;

// A thread's parser, kept for its next text while no DOM lies in it: allocating its buffers anew costs more
// than reading a text.
std::unique_ptr<dom::parser>& idleParser() {
    thread_local std::unique_ptr<dom::parser> idle;
    return idle;
}

// A parser for a text of `size` bytes nested at most `depth` deep, counted as simdjson counts; nothing when
// it cannot be had.
std::shared_ptr<dom::parser> takeParser(std::size_t size, std::size_t depth) {
    std::unique_ptr<dom::parser> parser = std::move(idleParser());
    if (!parser) {
        parser = std::make_unique<dom::parser>(kLongestText);
    }
    // Sized here for a new parser; a kept one grows as a text needs it.
    if ((parser->max_depth() != depth || parser->capacity() == 0) &&
        parser->allocate(std::max(size, parser->capacity()), depth) != simdjson::SUCCESS) {
        return nullptr;
    }
    return {parser.release(), [](dom::parser* done) {
                std::unique_ptr<dom::parser> kept(done);
                if (!idleParser() && kept->capacity() <= kLargestKeptCapacity) {
                    idleParser() = std::move(kept);
                }
            }};
}

int hexDigit(char c) {
    const std::optional<std::uint8_t> digit = hexDigitValue(c);
    return digit ? *digit : -1;
}

}  // namespace

std::optional<DomText> DomText::parse(std::string_view text, std::size_t depth) {
    if (text.size() > kLongestText) {
        return std::nullopt;
    }
    DomText parsed;
    // simdjson counts the document itself as a level.
    parsed.parser_ = takeParser(text.size(), depth + 1);
    if (!parsed.parser_ ||
        parsed.parser_->parse(text.data(), text.size()).get(parsed.root_) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return parsed;
}

void DomPlace::refuse() {
    throw ImageJsonError({}, {});
}

void DomPlace::requireObject() const {
    if (!isObject()) {
        refuse();
    }
}

DomFields DomPlace::fields(std::span<const std::string_view> known) const {
    requireObject();
    DomFields fields;
    std::size_t next = 0;  // the key looked for first: the export writes them in the order known
    const dom::object object(value_);
    for (auto field = object.begin(); field != object.end(); ++field) {
        const std::string_view key = field.key();
        std::size_t index = next;
        if (index >= known.size() || !sameKey(known[index], key)) {
            index = 0;
            while (index < known.size() && !sameKey(known[index], key)) {
                ++index;
            }
            if (index == known.size()) {
                fields.unknown_ = true;
                continue;
            }
        }
        // A key given twice: simdjson's DOM keeps both.
        const std::uint32_t bit = 1U << index;
        if ((fields.present_ & bit) != 0) {
            refuse();
        }
        fields.present_ |= bit;
        fields.at_[index] = field.value();
        next = index + 1;
    }
    return fields;
}

DomPlace DomFields::operator[](std::size_t index) const {
    if ((present_ & (1U << index)) == 0) {
        DomPlace::refuse();
    }
    return DomPlace(at_[index]);
}

std::optional<DomPlace> DomFields::optional(std::size_t index) const {
    if ((present_ & (1U << index)) == 0) {
        return std::nullopt;
    }
    return DomPlace(at_[index]);
}

void DomPlace::requireArray(std::size_t size, std::string_view) const {
    if (value_.type() != dom::element_type::ARRAY || dom::array(value_).size() != size) {
        refuse();
    }
}

std::uint8_t DomPlace::hexByte(std::uint8_t last, std::string_view) const {
    std::string_view text;
    if (value_.get_string().get(text) != simdjson::SUCCESS) {
        refuse();
    }
    const int high = text.size() == 2 ? hexDigit(text[0]) : -1;
    const int low = text.size() == 2 ? hexDigit(text[1]) : -1;
    if (high < 0 || low < 0 || 16 * high + low > last) {
        refuse();
    }
    return static_cast<std::uint8_t>(16 * high + low);
}

std::optional<int> DomPlace::integerIn(int first, int last) const {
    // A number past INT64_MAX is past any bound; one with a fraction is no whole number.
    std::int64_t value = 0;
    if (value_.get_int64().get(value) != simdjson::SUCCESS || value < first || value > last) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

int DomPlace::integer(int first, int last) const {
    const std::optional<int> value = integerIn(first, last);
    if (!value) {
        refuse();
    }
    return *value;
}

bool DomPlace::boolean() const {
    bool value = false;
    if (value_.get_bool().get(value) != simdjson::SUCCESS) {
        refuse();
    }
    return value;
}

std::string_view DomPlace::text() const {
    std::string_view text;
    if (value_.get_string().get(text) != simdjson::SUCCESS) {
        refuse();
    }
    return text;
}

}  // namespace varnel::json_reading
