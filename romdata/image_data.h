#pragma once

#include "romdata/layout_table.h"
#include "romdata/level_record.h"
#include "romdata/room_set_cache.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace varnel {

class ImageFile;

inline constexpr int kQuestCount = 2;
inline constexpr int kLevelsPerQuest = 9;

// Everything of an image that the editor edits, as values: the four room sets, the 18 level records and the
// 42 layouts. The text form of an image holds exactly this, and an import writes nothing else.
struct ImageData {
    std::array<std::array<RoomRecord, kRoomsPerSet>, kRoomSetCount> roomSets{};  // [set - 1][room]
    std::array<std::array<LevelRecord, kLevelsPerQuest>, kQuestCount> levels{};  // [quest - 1][level - 1]
    std::array<LayoutColumns, kLayoutCount> layouts{};
    friend bool operator==(const ImageData&, const ImageData&) = default;
};

// The first and the end of the bytes ImageData comes from: the layout table lies first, the first quest's
// level 9 last. An image shorter than the end is refused by both operations below.
std::uint64_t imageDataStart();
std::uint64_t imageDataEnd();

// How messages name the whole: "the rooms, levels and layouts".
inline constexpr std::string_view kImageDataRegion = "the rooms, levels and layouts";

// A byte that an import changed, at its file offset.
struct ChangedByte {
    std::uint64_t offset = 0;
    std::uint8_t before = 0;
    std::uint8_t after = 0;
    friend bool operator==(const ChangedByte&, const ChangedByte&) = default;
};

// Reads all of it in one open. Throws ImageError naming the file.
ImageData readImageData(const std::filesystem::path& image);

// What of it a read from an open image fills: all of it, or the rooms and levels alone, leaving the layouts
// empty and the layout table unread, for a reader that has no use for layouts (the dungeon check).
enum class ImageParts { All, RoomsAndLevels };

// The same from an image already open, for a command that checks more of the file in its one open.
ImageData readImageData(ImageFile& file, ImageParts parts = ImageParts::All);

// The same from the bytes of a whole image in memory (offset 0 is the first byte of the iNES header). Bytes
// that end before imageDataEnd() throw std::invalid_argument.
ImageData imageDataOf(std::span<const std::uint8_t> image);

// Writes the bytes in which `data` differs from `onDisk`, the data last read from the image, and no other: in
// one open, after checking (ImageFile::requireBytes) that each place it writes still holds what `onDisk`
// says; syncs before it returns. Bytes 4, 5, 8 and 9 of a level record are the game's and are never written.
// When nothing differs the file is not even opened. Returns the bytes changed, in file order. Throws
// ImageError naming the file, with nothing written when the file was changed by another program meanwhile.
std::vector<ChangedByte> writeImageData(const std::filesystem::path& image, const ImageData& data,
                                        const ImageData& onDisk);

}  // namespace varnel
