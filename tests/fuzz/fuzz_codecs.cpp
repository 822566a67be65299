// The hexadecimal text codecs, the byte split and the layout number texts, on any text and any byte.

#include "romdata/codecs.h"
#include "romdata/layout_table.h"
#include "tests/fuzz/fuzzing.h"

#include <cctype>
#include <stdexcept>
#include <string>

using varnel::fuzz::require;

namespace {

// The cast to unsigned char is needed because std::isxdigit is undefined for negative values,
// which a byte above 0x7F becomes where char is signed.
bool isHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Called only on characters isHexDigit accepted, so std::stoi in base 16 cannot throw here; 'b' or
// 'B' gives 11.
int digitValue(char c) {
    return std::stoi(std::string(1, c), nullptr, 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    varnel::fuzz::FuzzInput in(data, size);
    // This one byte drives the hexadecimal round trip, the layout checks and the byte split below.
    const std::uint8_t value = in.byte();
    const std::string hex = varnel::byteToHex(value);
    require(hex.size() == 2 && isHexDigit(hex[0]) && isHexDigit(hex[1]) &&
                hex.find_first_of("abcdef") == std::string::npos,
            "byteToHex gives two upper-case digits");
    require(varnel::hexToByte(hex) == value, "hexToByte(byteToHex(b)) == b");
    // The lower-case copy checks that case does not matter to the reader: byte 0xAB gives "AB",
    // lowered to "ab", which must still read as 0xAB.
    std::string lower = hex;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    require(varnel::hexToByte(lower) == value, "hexToByte reads lower case too");

    const std::string text = in.text(4);
    // Readable means exactly one or two hexadecimal digits, in either case: "7" and "1f" qualify,
    // while "", "123" and "g" do not.
    const bool readable = (text.size() == 1 || text.size() == 2) && isHexDigit(text[0]) &&
                          (text.size() == 1 || isHexDigit(text[1]));
    // Traced: "7" gives 7, "1f" gives 1 * 16 + 15 = 31, and "123" or "g" gives 0xFF.
    const int expected = !readable          ? 0xFF
                         : text.size() == 1 ? digitValue(text[0])
                                            : digitValue(text[0]) * 16 + digitValue(text[1]);
    require(varnel::hexToByte(text) == expected, "hexToByte reads one or two digits, anything else as FF");

    const auto layout = varnel::layoutNumberFromText(text);
    // When the layout reader accepts a text, it must agree with hexToByte on the same text, so the
    // two readers cannot disagree about any text both take.
    if (layout) {
        const bool upper = text.find_first_of("abcdef") == std::string::npos;
        require(readable && upper, "a layout text is upper-case hexadecimal");
        require(*layout == varnel::hexToByte(text), "a layout text names its own value");
        require(*layout < varnel::kLayoutCount || *layout == varnel::kTunnelLayout ||
                    *layout == varnel::kItemStashLayout,
                "a layout text names a layout, the tunnel or the item stash");
        // A one-digit text may name only values 0 to 10: "7" can stand for layout 7, but "C" on
        // its own must be refused.
        require(text.size() == 2 || *layout <= 10, "only 0-9 and A stand alone");
    }
    // This is the reverse direction: each value that names a layout, written by byteToHex, must be
    // accepted back as that value.
    if (value < varnel::kLayoutCount || value == varnel::kTunnelLayout || value == varnel::kItemStashLayout) {
        require(varnel::layoutNumberFromText(hex) == value, "every layout's two digits name it");
    }

    varnel::ByteSplitter split;
    const std::uint8_t divisor = in.byte();
    // A zero divisor must throw std::domain_error; any other exception would escape
    // LLVMFuzzerTestOneInput and end the run as a crash.
    if (divisor == 0) {
        bool refused = false;
        try {
            split.splitByte(value, divisor);
        } catch (const std::domain_error&) {
            refused = true;
        }
        require(refused, "a split by 0 is refused");
    } else {
        // For example, value 200 split by 7 gives low 4 and high 196, since 200 = 28 * 7 + 4.
        split.splitByte(value, divisor);
        require(split.splitLow() < divisor, "the low part is below the divisor");
        require(split.splitLow() + split.splitHigh() == value, "the parts add up to the byte");
        require(split.splitHigh() % divisor == 0, "the high part is a multiple of the divisor");
    }
    // The words are cast to int16_t so that roughly half of the inputs give a negative dividend or
    // divisor.
    const auto dividend = static_cast<std::int16_t>(in.word());
    const auto by = static_cast<std::int16_t>(in.word());
    // A divisor of zero or below is never passed to divideBySubtraction.
    if (by > 0) {
        const std::int16_t remainder = split.divideBySubtraction(dividend, by);
        if (dividend < 0) {
            require(remainder == dividend && split.quotient() == 0,
                    "a negative dividend comes back as it is");
        } else {
            // For example, 17 divided by 5 must give quotient 3 and remainder 2.
            require(remainder >= 0 && remainder < by && split.quotient() * by + remainder == dividend,
                    "quotient and remainder make up the dividend");
        }
    }
    return 0;
}
