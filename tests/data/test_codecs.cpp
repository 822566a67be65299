#include "romdata/codecs.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(ByteToHex, AlwaysTwoUpperCaseDigits) {
    EXPECT_EQ(byteToHex(0), "00");
    EXPECT_EQ(byteToHex(10), "0A");
    EXPECT_EQ(byteToHex(127), "7F");
    EXPECT_EQ(byteToHex(255), "FF");
}

}  // namespace
}  // namespace varnel
