// The hexadecimal text of a record as the clipboard carries it, and the one check for a hexadecimal digit.

#include "romdata/codecs.h"
#include "romdata/hex_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace varnel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// parseHexBytes(text, count) yields bytes only when the text holds exactly count words of exactly
// two hex digits, in either case. The words may be apart by any run of ASCII blanks or commas,
// with such runs also allowed at either end. Anything else gives nullopt: a word too short or too
// long, a prefix or sign, another separator, an embedded NUL, non-ASCII spaces or digits, an empty
// text, or too few or too many words.
TEST(HexText, WordsOfTwoDigitsApartByBlanksOrCommasAndNothingElse) {
    const Bytes room = {0xA6, 0x80, 0x86, 0xD2, 0xE3, 0x25};
    const struct Case {
        std::string text;
        std::optional<Bytes> read;
    } cases[] = {
        {"A6 80 86 D2 E3 25", room},
        {"A6,80,86,D2,E3,25", room},
        {"  A6, 80,\t86\nD2 ,E3  25\n", room},
        {"\r\nA6\v80\f86\r\nD2,,E3 ,, 25\r\n", room},
        {",A6 80 86 D2 E3 25,", room},
        {"a6 80 86 d2 e3 25", room},
        {"A6 80 86 D2 E3", std::nullopt},
        {"A6 80 86 D2 E3 25 00", std::nullopt},
        {"", std::nullopt},
        {" ,\n", std::nullopt},
        {"A6 80 86 D2 E3 G5", std::nullopt},
        {"A6 80 86 D2 E3 5", std::nullopt},
        {"A6 80 86 D2 E3 025", std::nullopt},
        {"A6 80 86 D2 E3 0x25", std::nullopt},
        {"A6;80;86;D2;E3;25", std::nullopt},
        {"A6 80 86 D2 E3 +5", std::nullopt},
        {"A6 80 86 D2 E3 25.", std::nullopt},
        {std::string("A6 80 86 D2 E3 25\0", 18), std::nullopt},
        {"A6 80 86 D2 E3\xC2\xA0"
         "25",
         std::nullopt},                                             // a no-break space is no blank
        {"A6 80 86 D2 E3 \xEF\xBC\x92\xEF\xBC\x95", std::nullopt},  // nor are full-width digits digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(parseHexBytes(c.text, room.size()), c.read);
    }
    EXPECT_EQ(parseHexBytes("00 01 02 0F 10 7F 80 99 A0 C3 FE FF", 12),
              (Bytes{0x00, 0x01, 0x02, 0x0F, 0x10, 0x7F, 0x80, 0x99, 0xA0, 0xC3, 0xFE, 0xFF}));
    // The same twelve words are refused when six are asked for.
    EXPECT_EQ(parseHexBytes("00 01 02 0F 10 7F 80 99 A0 C3 FE FF", 6), std::nullopt);
}

// A text longer than any record's could be is refused whatever it holds, before it is looked at.
TEST(HexText, ATextLongerThanTheLimitIsRefusedHoweverWellItIsSpaced) {
    const std::string room = "A6 80 86 D2 E3 25";
    // Padded with spaces to exactly kMaxHexTextSize bytes, the text still parses. One byte more is
    // refused, and so is a megabyte of leading spaces before well-formed words.
    const std::string longest = room + std::string(kMaxHexTextSize - room.size(), ' ');
    EXPECT_EQ(parseHexBytes(longest, 6), (Bytes{0xA6, 0x80, 0x86, 0xD2, 0xE3, 0x25}));
    EXPECT_EQ(parseHexBytes(longest + " ", 6), std::nullopt);
    EXPECT_EQ(parseHexBytes(std::string(1 << 20, ' ') + room, 6), std::nullopt);
}

// Walks all 256 char values. A digit must be ASCII and pass isxdigit, so bytes from 0x80 up are
// never digits whatever the locale. The && keeps isxdigit to codes below 0x80, and each digit's
// value must agree with stoi in base 16.
TEST(HexDigit, ExactlyTheSixteenDigitsInEitherCase) {
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<char>(code);
        SCOPED_TRACE(code);
        const bool ascii = code < 0x80;
        EXPECT_EQ(isHexDigit(c), ascii && std::isxdigit(code) != 0);
        if (isHexDigit(c)) {
            EXPECT_EQ(hexDigitValue(c), std::stoi(std::string(1, c), nullptr, 16));
        } else {
            EXPECT_EQ(hexDigitValue(c), std::nullopt);
        }
    }
}

}  // namespace
}  // namespace varnel
