/*
 * Turns bytes into and out of hexadecimal text, and splits an attribute byte into a remainder and
 * the rest through a kept quotient. splitByte depends on divideBySubtraction setting quotient_
 * before it reads it.
 */
#include "romdata/codecs.h"

#include <stdexcept>

namespace varnel {

std::string byteToHex(std::uint8_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The high nibble picks the first digit: 0x5A gives "5A".
    return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

std::uint8_t hexToByte(std::string_view text) {
    constexpr std::uint8_t kUnreadable = 0xFF;
    // A single digit stands for the byte's low nibble: "7" gives 0x07.
    if (text.size() == 1) {
        return hexDigitValue(text[0]).value_or(kUnreadable);
    }
    if (text.size() == 2) {
        const auto high = hexDigitValue(text[0]);
        const auto low = hexDigitValue(text[1]);
        if (high && low) {
            return static_cast<std::uint8_t>(*high << 4 | *low);
        }
    }
    return kUnreadable;
}

void ByteSplitter::splitByte(std::uint8_t value, std::uint8_t divisor) {
    // A refused divisor throws before anything changes, so the last whole split stays readable.
    const std::int16_t remainder = divideBySubtraction(value, divisor);
    low_ = static_cast<std::uint8_t>(remainder);
    // With value 0x5A and divisor 16 the remainder is 10 and quotient_ 5, so low is 0x0A and high
    // 0x50, which equals value minus low.
    high_ = static_cast<std::uint8_t>(divisor * quotient_);
}

std::int16_t ByteSplitter::divideBySubtraction(std::int16_t dividend, std::int16_t divisor) {
    if (divisor <= 0) {
        throw std::domain_error("divideBySubtraction needs a positive divisor");
    }
    // A uint8_t from splitByte is never negative, so this case comes only from direct callers.
    if (dividend < 0) {
        quotient_ = 0;
        return dividend;
    }
    quotient_ = static_cast<std::int16_t>(dividend / divisor);
    return static_cast<std::int16_t>(dividend % divisor);
}

}  // namespace varnel
