#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

// The value of one hexadecimal digit, 0-9, A-F or a-f; nothing for any other character. Every check for a
// hexadecimal digit is this one.
constexpr std::optional<std::uint8_t> hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint8_t>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint8_t>(c - 'a' + 10);
    }
    return std::nullopt;
}

constexpr bool isHexDigit(char c) {
    return hexDigitValue(c).has_value();
}

// Every byte the user sees or types is two upper-case hexadecimal digits: "00" to "FF".
std::string byteToHex(std::uint8_t value);

// One or two hexadecimal digits, either case. Anything else (blanks, empty, longer, other characters) gives
// 0xFF, the same as "FF": callers that must refuse bad input check the result against their own range.
std::uint8_t hexToByte(std::string_view text);

// The byte split used to take a room's attribute bytes apart: it keeps the parts in place rather than
// shifting them, and keeps its result for the caller to read right after the split.
class ByteSplitter {
public:
    // low := value mod divisor, high := value - low. A divisor of 0 is refused with std::domain_error,
    // leaving the result of the last split as it was.
    void splitByte(std::uint8_t value, std::uint8_t divisor);
    std::uint8_t splitLow() const { return low_; }
    std::uint8_t splitHigh() const { return high_; }

    // Returns the remainder of dividend / divisor and keeps the quotient. A negative dividend is returned as
    // it is with quotient 0. A divisor of 0 or below is refused with std::domain_error.
    std::int16_t divideBySubtraction(std::int16_t dividend, std::int16_t divisor);
    std::int16_t quotient() const { return quotient_; }

private:
    std::uint8_t low_ = 0;
    std::uint8_t high_ = 0;
    std::int16_t quotient_ = 0;
};

}  // namespace varnel
