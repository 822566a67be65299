#pragma once

#include <cstdint>
#include <filesystem>

namespace varnel {

class ImageFile;

// Every place the editor reads and writes is a fixed offset counted from the start of an iNES file: a 16-byte
// header, then the program. A dump without the header, or one with a 512-byte trainer between the header and
// the program, has every room, level and layout elsewhere, and the first save would corrupt it.
inline constexpr std::uint64_t kInesHeaderSize = 16;
inline constexpr std::uint8_t kTrainerFlag = 0x04;  // bit 2 of header byte 6

// Checks, in one open, that the image can be edited: it begins with "NES" and 0x1A, has no trainer, and is
// long enough for the room sets. Any other header content is accepted (spare header bytes often hold text).
// Throws ImageError naming the file and the reason otherwise.
void checkImageForEditing(const std::filesystem::path& image);
// The same checks on a file already open, for an operation that reads on after them within its one open.
void checkImageForEditing(ImageFile& file);

}  // namespace varnel
