/*
 * Checks which column codes have a picture, grouped by the code's high nibble, and the order the
 * picker shows them in. The picker order is ascending with 0x50 moved to the end, and
 * pickerPosition must undo it for every code that has a picture.
 */
#include "romdata/column_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace varnel {
namespace {

// A code with no picture has no name, so name holds nullopt for it.
struct NameCase {
    std::uint8_t code;
    std::optional<std::string> name;
};

// The ends of every group, the first code past each, and codes above the last group.
const NameCase kNameCases[] = {
    {0x00, "Image00"},    {0x07, "Image07"},    {0x08, std::nullopt}, {0x0F, std::nullopt},
    {0x17, "Image17"},    {0x18, std::nullopt}, {0x26, "Image26"},    {0x27, std::nullopt},
    {0x36, "Image36"},    {0x37, std::nullopt}, {0x47, "Image47"},    {0x48, std::nullopt},
    {0x50, "Image50"},    {0x57, "Image57"},    {0x58, std::nullopt}, {0x67, "Image67"},
    {0x77, "Image77"},    {0x78, std::nullopt}, {0x88, "Image88"},    {0x89, std::nullopt},
    {0x98, "Image98"},    {0x99, std::nullopt}, {0x9F, std::nullopt}, {0xA0, std::nullopt},
    {0xFF, std::nullopt},
};

TEST(ColumnCodes, NamesFollowTheGroupSizes) {
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_EQ(columnPictureName(c.code), c.name);
        EXPECT_EQ(hasColumnPicture(c.code), c.name.has_value());
    }
}

TEST(ColumnCodes, EightyCodesWithTheGroupCounts) {
    std::array<int, 16> perGroup{};
    int total = 0;
    for (int code = 0; code < 256; ++code) {
        if (hasColumnPicture(static_cast<std::uint8_t>(code))) {
            // A code's group is its high nibble.
            ++perGroup[static_cast<std::size_t>(code >> 4)];
            ++total;
        }
    }
    EXPECT_EQ(total, kColumnPictureCount);
    // The groups hold 8 + 8 + 7 + 7 + 8 + 8 + 8 + 8 + 9 + 9 = 80 codes.
    const std::array<int, 16> expected = {8, 8, 7, 7, 8, 8, 8, 8, 9, 9, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(perGroup, expected);
}

TEST(PickerOrder, AscendingWithFiftyLast) {
    EXPECT_EQ(kPickerOrder[79], 0x50);
    EXPECT_TRUE(std::is_sorted(kPickerOrder.begin(), kPickerOrder.end() - 1));
    EXPECT_EQ(std::adjacent_find(kPickerOrder.begin(), kPickerOrder.end()), kPickerOrder.end());
    for (const std::uint8_t code : kPickerOrder) {
        EXPECT_TRUE(hasColumnPicture(code)) << static_cast<int>(code);
    }
    // First and last slots of the picker's four pages.
    const std::array<std::pair<int, std::uint8_t>, 8> pageEnds = {
        {{0, 0x00}, {19, 0x23}, {20, 0x24}, {39, 0x52}, {40, 0x53}, {59, 0x76}, {60, 0x77}, {78, 0x98}}};
    // Pages hold 20 slots each. With 0x50 moved to the end, slot 39 is 0x52: groups 0 to 3 fill
    // slots 0-29, group 4 fills 30-37, then 0x51 and 0x52 follow.
    for (const auto& [position, code] : pageEnds) {
        EXPECT_EQ(kPickerOrder[static_cast<std::size_t>(position)], code) << position;
    }
}

TEST(PickerOrder, PositionIsTheInverseOfTheOrder) {
    for (int position = 0; position < kColumnPictureCount; ++position) {
        EXPECT_EQ(pickerPosition(kPickerOrder[static_cast<std::size_t>(position)]), position);
    }
    // Codes outside the groups, and those past the last group, have no slot.
    for (const std::uint8_t code : std::initializer_list<std::uint8_t>{0x08, 0x27, 0x89, 0x99, 0xFF}) {
        EXPECT_EQ(pickerPosition(code), std::nullopt) << code;
    }
}

}  // namespace
}  // namespace varnel
