#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace varnel {

// Column codes that have a picture: the high nibble is the column group 0-9, the low nibble the column within
// the group, and the groups have 8, 8, 7, 7, 8, 8, 8, 8, 9 and 9 columns.
inline constexpr int kColumnPictureCount = 80;

bool hasColumnPicture(std::uint8_t code);

// "Image" and the code's two hexadecimal digits ("Image5A" style), or nothing for a code without a picture.
std::optional<std::string> columnPictureName(std::uint8_t code);

// The order in which the column picker presents the library: ascending, except that 50 comes last.
extern const std::array<std::uint8_t, kColumnPictureCount> kPickerOrder;

// Position of a code in the picker order, or nothing for a code without a picture.
std::optional<int> pickerPosition(std::uint8_t code);

}  // namespace varnel
