// What a screen reader is told a column picture shows: the sentence for a few codes of each shape, and one
// sentence of its own for every code that has a picture, so no two columns sound alike.

#include "artwork/column_design.h"
#include "romdata/column_codes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace varnel::artwork {
namespace {

TEST(ColumnDescription, NamesTheGroundTheFeatureAndItsRows) {
    const struct {
        std::uint8_t code;
        const char* description;
    } cases[] = {
        {0x00, "plain floor"},
        {0x10, "floor with statues in rows 2 and 6 of 7"},
        {0x51, "water with blocks in row 4 of 7"},
        {0x52, "water with blocks in rows 1, 2, 3, 5, 6 and 7 of 7"},
        {0x74, "dark floor with statues in rows 1 and 7 of 7"},
        {0x98, "floor with stairs in rows 2, 4 and 6 of 7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(columnDescription(c.code), c.description) << int{c.code};
    }
}

TEST(ColumnDescription, EveryPictureSoundsDifferent) {
    std::map<std::string, int> heard;
    for (const std::uint8_t code : kPickerOrder) {
        const auto [where, fresh] = heard.emplace(columnDescription(code), code);
        EXPECT_TRUE(fresh) << std::hex << int{code} << " and " << where->second << " are both \""
                           << where->first << "\"";
    }
    EXPECT_EQ(heard.size(), std::size_t{kColumnPictureCount});
}

}  // namespace
}  // namespace varnel::artwork
