#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace varnel {

// Every place the editor reads and writes is a fixed offset counted from the start of an iNES file: a 16-byte
// header, then the program. A dump without the header, or one with a 512-byte trainer between the header and
// the program, has every room, level and layout elsewhere, and the first save would corrupt it.
inline constexpr std::uint64_t kInesHeaderSize = 16;
inline constexpr std::uint8_t kTrainerFlag = 0x04;  // bit 2 of header byte 6

// Whether `start`, the first bytes of a file, is an iNES header: 16 bytes beginning with "NES" and 0x1A.
bool beginsWithInesHeader(std::span<const std::uint8_t> start);

// Why a file that fails that test is refused, after its name in a message.
inline constexpr std::string_view kNotInesReason =
    "is not an iNES image: it does not begin with the iNES header (\"NES\" and the byte 0x1A)";

// Checks, in one open, that the image can be edited: it begins with "NES" and 0x1A, has no trainer, and is
// long enough for the room sets. Any other header content is accepted (spare header bytes often hold text).
// Throws ImageError naming the file and the reason otherwise.
void checkImageForEditing(const std::filesystem::path& image);

}  // namespace varnel
