#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace varnel {

class ImageFile;

// Every place the editor reads and writes is a fixed offset counted from the start of an iNES file: a 16-byte
// header, then the program. A dump without the header, or one with a 512-byte trainer between the header and
// the program, has every room, level and layout elsewhere, and the first save would corrupt it.
inline constexpr std::uint64_t kInesHeaderSize = 16;
inline constexpr std::uint8_t kTrainerFlag = 0x04;  // bit 2 of header byte 6

// Why a file that does not begin with an iNES header is refused, after its name in a message.
inline constexpr std::string_view kNotInesReason =
    "is not an iNES image: it does not begin with the iNES header (\"NES\" and the byte 0x1A)";

// Whether `start`, the first bytes of a file, is an iNES header: 16 bytes beginning with "NES" and 0x1A.
bool beginsWithInesHeader(std::span<const std::uint8_t> start);

// Why an image that begins with `start` (its first 16 bytes, or the whole of a shorter file) cannot be
// edited: it does not begin with "NES" and 0x1A, or it has a trainer. Nothing when it can be: any other
// header content is accepted (spare header bytes often hold text).
std::optional<std::string_view> headerFault(std::span<const std::uint8_t> start);

// Checks on an open image that it can be edited: its header, and a length that holds the room sets. Throws
// ImageError naming the file and the reason otherwise, saying that the image was not opened.
void checkImageForEditing(ImageFile& file);
// The same check in an open of its own.
void checkImageForEditing(const std::filesystem::path& image);

}  // namespace varnel
