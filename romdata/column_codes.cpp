/*
 * Describes which column codes have a picture, from one table of the last index in each group, and
 * builds the picker's order from it. The name, the test and the picker position all go through
 * that table or the order it produces.
 */
#include "romdata/column_codes.h"

#include "romdata/codecs.h"

#include <algorithm>

namespace varnel {

namespace {

// Highest column index of each group 0-9.
constexpr std::array<std::uint8_t, 10> kLastIndexOfGroup = {7, 7, 6, 6, 7, 7, 7, 7, 8, 8};

// The groups hold 8+8+7+7+8+8+8+8+9+9 = 80 codes, exactly kColumnPictureCount; with 0x50 held
// back, 79 are placed here and next ends at 79.
constexpr std::array<std::uint8_t, kColumnPictureCount> makePickerOrder() {
    std::array<std::uint8_t, kColumnPictureCount> order{};
    std::size_t next = 0;
    for (unsigned group = 0; group < kLastIndexOfGroup.size(); ++group) {
        for (unsigned index = 0; index <= kLastIndexOfGroup[group]; ++index) {
            const auto code = static_cast<std::uint8_t>(group << 4 | index);
            if (code != 0x50) {
                order[next++] = code;
            }
        }
    }
    // 0x50 fills the one slot left, index 79.
    order[next] = 0x50;
    return order;
}

}  // namespace

const std::array<std::uint8_t, kColumnPictureCount> kPickerOrder = makePickerOrder();

bool hasColumnPicture(std::uint8_t code) {
    const unsigned group = code >> 4U;
    const unsigned index = code & 0x0FU;
    // 0x28 fails because group 2 stops at index 6; 0xA0 fails because there is no group 10.
    return group < kLastIndexOfGroup.size() && index <= kLastIndexOfGroup[group];
}

std::optional<std::string> columnPictureName(std::uint8_t code) {
    if (!hasColumnPicture(code)) {
        return std::nullopt;
    }
    return "Image" + byteToHex(code);
}

// A linear search over 80 codes: 0x00 gives 0, 0x50 gives 79, and a code not in the order gives
// nothing.
std::optional<int> pickerPosition(std::uint8_t code) {
    const auto it = std::find(kPickerOrder.begin(), kPickerOrder.end(), code);
    if (it == kPickerOrder.end()) {
        return std::nullopt;
    }
    return static_cast<int>(it - kPickerOrder.begin());
}

}  // namespace varnel
