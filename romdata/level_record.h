#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace varnel {

// The part of a level's block that the editor uses: 38 bytes from the level's record base. Bytes 4, 5, 8 and
// 9 belong to the game alone and are never read or written.
inline constexpr std::size_t kLevelRecordSize = 38;
inline constexpr std::size_t kItemTilesOffset = 0;
inline constexpr std::size_t kEntranceOffset = 6;
inline constexpr std::size_t kCompassOffset = 7;
inline constexpr std::size_t kLevelNumberOffset = 10;
inline constexpr std::size_t kStairsOffset = 11;
inline constexpr std::size_t kBossOffset = 21;
inline constexpr std::size_t kMapOffset = 22;

inline constexpr int kMapColumns = 16;
inline constexpr int kMapRows = 8;

using MapBytes = std::array<std::uint8_t, kMapColumns>;
using MapCells = std::array<bool, kMapColumns * kMapRows>;  // cell 16 * row + column, row 0 at the top

struct LevelRecord {
    std::array<std::uint8_t, 4> itemTiles{};  // tile of group 0 first
    std::uint8_t entrance = 0;
    std::uint8_t compass = 0;
    std::uint8_t levelNumber = 0;
    std::array<std::uint8_t, 10> stairs{};  // tunnel and item-stash rooms used by the level
    std::uint8_t boss = 0;
    MapBytes map{};  // one byte per map column, bit 7 the top row
    friend bool operator==(const LevelRecord&, const LevelRecord&) = default;
};

struct LevelId {
    int quest = 1;  // 1 or 2
    int level = 1;  // 1 to 9
    friend bool operator==(const LevelId&, const LevelId&) = default;
};

// The rooms of a level lie in one room set: sets 1 and 3 hold levels 1-6 of the first and the second quest,
// sets 2 and 4 levels 7-9.
bool roomSetHoldsLevel(int set, int level);
int questOfRoomSet(int set);

// File offset of a level's record. Quest 1-2 and level 1-9, else std::out_of_range.
std::uint32_t levelRecordBase(int quest, int level);

// "1st Quest Level 3": how the windows name a level.
std::string levelTitle(int quest, int level);
// "1st Quest Level 3 Properties": the dialog's title, which is also how its save finds the record again.
std::string levelCaption(int quest, int level);
std::optional<LevelId> levelFromCaption(std::string_view caption);

// The record as it lies in the file, and back. Storing leaves bytes 4, 5, 8 and 9 of `bytes` as they were.
LevelRecord parseLevelRecord(std::span<const std::uint8_t, kLevelRecordSize> bytes);
void storeLevelRecord(const LevelRecord& record, std::span<std::uint8_t, kLevelRecordSize> bytes);

// How messages name a level: "level 4 of the first quest".
std::string levelName(int quest, int level);

// One open each; failures throw ImageError and write nothing. The writer also refuses, writing nothing, when
// the record in the file is no longer `onDisk`, the record the editor last read or wrote there.
LevelRecord readLevelRecord(const std::filesystem::path& image, int quest, int level);
void writeLevelRecord(const std::filesystem::path& image, int quest, int level, const LevelRecord& record,
                      const LevelRecord& onDisk);

MapCells decodeMapDisplay(const MapBytes& bytes);
MapBytes encodeMapDisplay(const MapCells& cells);

}  // namespace varnel
