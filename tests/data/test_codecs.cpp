/*
 * Checks the text and arithmetic helpers of the codec header. Hex text must survive a round trip
 * through byteToHex and hexToByte, and malformed text must read as 0xFF. ByteSplitter keeps the
 * state of its last division, shared by splitByte and divideBySubtraction, and a refused division
 * must leave that state untouched.
 */
#include "romdata/codecs.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace varnel {
namespace {

TEST(ByteToHex, IsTwoUpperCaseDigitsThatHexToByteReadsBack) {
    EXPECT_EQ(byteToHex(0), "00");
    EXPECT_EQ(byteToHex(10), "0A");
    EXPECT_EQ(byteToHex(127), "7F");
    EXPECT_EQ(byteToHex(255), "FF");
    // Every one of the 256 byte values is tried, so each text byteToHex writes is one that
    // hexToByte reads back.
    for (int v = 0; v < 256; ++v) {
        const auto value = static_cast<std::uint8_t>(v);
        EXPECT_EQ(hexToByte(byteToHex(value)), value) << v;
    }
}

TEST(HexToByte, ReadsOneOrTwoDigitsOfEitherCaseAndAnythingElseAsFF) {
    struct Case {
        const char* text;
        int value;
    };
    // Only bare hex digits are read: a sign, an "0x" prefix, spaces or a third digit all give 255,
    // the same value "FF" gives.
    const Case cases[] = {
        {"a", 10},   {"0a", 10},  {"7f", 127},  {"F", 15},   {"FF", 255}, {"0", 0},
        {"9", 9},    {"", 255},   {"100", 255}, {"G", 255},  {" 5", 255}, {"5 ", 255},
        {"1G", 255}, {"-1", 255}, {"0x1", 255}, {"g0", 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hexToByte(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ByteSplitter, KeepsBothPartsInPlace) {
    struct Case {
        std::uint8_t value, divisor, low, high;
    };
    // The low part is the value modulo the divisor, and the high part is the value minus that low
    // part, with its bits left in place: 0xC7 = 199, 199 mod 64 = 7, and 199 - 7 = 192 = 0xC0.
    const Case cases[] = {
        {0xC7, 64, 0x07, 0xC0}, {0x3F, 64, 0x3F, 0x00}, {0xFF, 32, 0x1F, 0xE0},
        {0x25, 4, 0x01, 0x24},  {0x00, 16, 0x00, 0x00}, {0xFF, 16, 0x0F, 0xF0},
    };
    ByteSplitter split;
    for (const Case& c : cases) {
        split.splitByte(c.value, c.divisor);
        EXPECT_EQ(split.splitLow(), c.low) << int{c.value} << " / " << int{c.divisor};
        EXPECT_EQ(split.splitHigh(), c.high) << int{c.value} << " / " << int{c.divisor};
    }
}

TEST(ByteSplitter, StartsAtZeroAndEachSplitReplacesTheLast) {
    ByteSplitter split;
    EXPECT_EQ(split.splitLow(), 0);
    EXPECT_EQ(split.splitHigh(), 0);
    EXPECT_EQ(split.quotient(), 0);
    // Only the second split counts: 0x25 = 37, 37 mod 4 = 1, and 37 - 1 = 36 = 0x24.
    split.splitByte(0xC7, 64);
    split.splitByte(0x25, 4);
    EXPECT_EQ(split.splitLow(), 0x01);
    EXPECT_EQ(split.splitHigh(), 0x24);
}

TEST(DivideBySubtraction, ReturnsRemainderAndKeepsQuotient) {
    ByteSplitter split;
    EXPECT_EQ(split.divideBySubtraction(7, 7), 0);
    EXPECT_EQ(split.quotient(), 1);
    EXPECT_EQ(split.divideBySubtraction(6, 7), 6);
    EXPECT_EQ(split.quotient(), 0);
    // 32767 = 511 * 64 + 63.
    EXPECT_EQ(split.divideBySubtraction(32767, 64), 63);
    EXPECT_EQ(split.quotient(), 511);
    // A negative dividend is already below the divisor, so nothing is subtracted and it comes back
    // whole as the remainder.
    EXPECT_EQ(split.divideBySubtraction(-5, 4), -5);
    EXPECT_EQ(split.quotient(), 0);
}

TEST(DivideBySubtraction, RefusesADivisorThatCannotEndTheLoop) {
    ByteSplitter split;
    split.splitByte(0xC7, 64);
    // A zero or negative divisor never brings the dividend below it, so it is refused with
    // domain_error.
    EXPECT_THROW(split.divideBySubtraction(10, 0), std::domain_error);
    EXPECT_THROW(split.divideBySubtraction(10, -3), std::domain_error);
    EXPECT_THROW(split.splitByte(10, 0), std::domain_error);
    // A refused split must not leave a half-made result behind as if it were the last one: all three parts
    // are still those of the split of 0xC7 by 64.
    EXPECT_EQ(split.splitLow(), 0x07);
    EXPECT_EQ(split.splitHigh(), 0xC0);
    // The quotient of 199 / 64 is 3.
    EXPECT_EQ(split.quotient(), 3);
}

}  // namespace
}  // namespace varnel
