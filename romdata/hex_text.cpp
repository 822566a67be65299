/*
 * Reads a fixed number of bytes from free-form hexadecimal text by splitting it into words at
 * blanks and commas. Each word must be exactly two hex digits, and the count must match exactly.
 */
#include "romdata/hex_text.h"

#include "romdata/codecs.h"

namespace varnel {

namespace {

bool isSeparator(char c) {
    switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case '\v':
        case '\f':
        case ',':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> parseHexBytes(std::string_view text, std::size_t count) {
    // Refused before any allocation or scan, whatever the text holds.
    if (text.size() > kMaxHexTextSize) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(count);
    std::size_t at = 0;
    while (true) {
        // Leading separators, and those between words, are skipped here; trailing ones bring the
        // loop to the break below.
        while (at < text.size() && isSeparator(text[at])) {
            ++at;
        }
        if (at == text.size()) {
            break;
        }
        std::size_t end = at;
        while (end < text.size() && !isSeparator(text[end])) {
            ++end;
        }
        // Two digits and nothing else, and no more words than the record has.
        if (end - at != 2 || bytes.size() == count) {
            return std::nullopt;
        }
        const auto high = hexDigitValue(text[at]);
        const auto low = hexDigitValue(text[at + 1]);
        // A byte outside ASCII is no hex digit, so a two-byte word containing one fails here.
        if (!high || !low) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
        at = end;
    }
    // "1a, FF" with count 2 gives {0x1A, 0xFF}; with count 3 the text runs out at two words and is
    // refused here.
    if (bytes.size() != count) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace varnel
