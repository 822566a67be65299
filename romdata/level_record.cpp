/*
 * Finds the record of each of the 18 levels (two quests of nine) in an image, names the levels for
 * messages and window captions, and moves a record between its bytes and a LevelRecord.
 * parseLevelRecord and storeLevelRecord mirror each other over the same offsets. readLevelRecord
 * reads one run and parses it. writeLevelRecord reads the run, checks that its fields still equal
 * what the editor last saw, stores the new fields into that copy and writes back only the editor's
 * bytes. decodeMapDisplay and encodeMapDisplay convert the map bytes, one per column, to and from
 * a row-major grid of cells.
 */
#include "romdata/level_record.h"

#include "romdata/image_access.h"
#include "romdata/image_messages.h"

#include <algorithm>
#include <stdexcept>

namespace varnel {

namespace {

constexpr std::uint32_t kFirstQuestBase = 0x19435;
constexpr std::uint32_t kFirstQuestStride = 0xFC;
// The second quest's records follow no rule and lie out of level order in the file.
constexpr std::array<std::uint32_t, 9> kSecondQuestBases = {0x1817F, 0x181EF, 0x181B8, 0x18265, 0x1822C,
                                                            0x182A8, 0x18327, 0x182E8, 0x1836A};

void checkLevel(int quest, int level) {
    // Every function that turns a quest and level into an offset or a name passes through here, so
    // kSecondQuestBases is never indexed past its nine entries.
    if (quest < 1 || quest > 2 || level < 1 || level > 9) {
        throw std::out_of_range("there is no level " + std::to_string(level) + " in quest " +
                                std::to_string(quest));
    }
}

std::string levelRegion(int quest, int level) {
    return "the record of " + levelTitle(quest, level);
}

}  // namespace

bool roomSetHoldsLevel(int set, int level) {
    // Sets 2 and 4 hold levels 7 to 9; every other set holds 1 to 6, so set 3 holds levels 1 to 6
    // of the second quest.
    const bool laterLevels = set == 2 || set == 4;
    return laterLevels ? level >= 7 && level <= 9 : level >= 1 && level <= 6;
}

int questOfRoomSet(int set) {
    // Sets 1 and 2 belong to the first quest and any higher set to the second; no range check is
    // made here.
    return set <= 2 ? 1 : 2;
}

std::uint32_t levelRecordBase(int quest, int level) {
    checkLevel(quest, level);
    const auto index = static_cast<std::uint32_t>(level - 1);
    // First-quest records are evenly spaced, so level 3 is at 0x19435 + 2 * 0xFC = 0x1962D;
    // second-quest bases are looked up in the table.
    return quest == 1 ? kFirstQuestBase + kFirstQuestStride * index : kSecondQuestBases[index];
}

std::string levelName(int quest, int level) {
    checkLevel(quest, level);
    return "level " + std::to_string(level) + " of the " + (quest == 1 ? "first" : "second") + " quest";
}

std::string levelTitle(int quest, int level) {
    checkLevel(quest, level);
    // Gives, for example, "2nd Quest Level 4", which levelCaption extends with " Properties".
    return std::string(quest == 1 ? "1st" : "2nd") + " Quest Level " + std::to_string(level);
}

std::string levelCaption(int quest, int level) {
    return levelTitle(quest, level) + " Properties";
}

std::optional<LevelId> levelFromCaption(std::string_view caption) {
    for (int quest = 1; quest <= 2; ++quest) {
        for (int level = 1; level <= 9; ++level) {
            // Each of the 18 captions is built and compared in full, so only an exact caption
            // matches.
            if (caption == levelCaption(quest, level)) {
                return LevelId{quest, level};
            }
        }
    }
    return std::nullopt;
}

LevelRecord parseLevelRecord(std::span<const std::uint8_t, kLevelRecordSize> bytes) {
    LevelRecord r;
    std::copy_n(bytes.begin() + kItemTilesOffset, r.itemTiles.size(), r.itemTiles.begin());
    r.entrance = bytes[kEntranceOffset];
    r.compass = bytes[kCompassOffset];
    r.levelNumber = bytes[kLevelNumberOffset];
    std::copy_n(bytes.begin() + kStairsOffset, r.stairs.size(), r.stairs.begin());
    r.boss = bytes[kBossOffset];
    std::copy_n(bytes.begin() + kMapOffset, r.map.size(), r.map.begin());
    return r;
}

void storeLevelRecord(const LevelRecord& r, std::span<std::uint8_t, kLevelRecordSize> bytes) {
    std::copy(r.itemTiles.begin(), r.itemTiles.end(), bytes.begin() + kItemTilesOffset);
    bytes[kEntranceOffset] = r.entrance;
    bytes[kCompassOffset] = r.compass;
    bytes[kLevelNumberOffset] = r.levelNumber;
    std::copy(r.stairs.begin(), r.stairs.end(), bytes.begin() + kStairsOffset);
    bytes[kBossOffset] = r.boss;
    std::copy(r.map.begin(), r.map.end(), bytes.begin() + kMapOffset);
}

LevelRecord readLevelRecord(const std::filesystem::path& image, int quest, int level) {
    const std::uint32_t base = levelRecordBase(quest, level);
    ImageFile file = ImageFile::openForReading(image);
    if (file.size() < base + kLevelRecordSize) {  // the region's name is only wanted for the message
        file.requireSize(base + kLevelRecordSize, levelRegion(quest, level));
    }
    // Read as one run; the game's bytes 4, 5, 8 and 9 come along but are not kept.
    std::array<std::uint8_t, kLevelRecordSize> bytes{};
    file.read(base, bytes);
    return parseLevelRecord(bytes);
}

void writeLevelRecord(const std::filesystem::path& image, int quest, int level, const LevelRecord& record,
                      const LevelRecord& onDisk) {
    const std::uint32_t base = levelRecordBase(quest, level);
    std::array<std::uint8_t, kLevelRecordSize> bytes{};
    ImageFile file = ImageFile::openForWriting(image, base + kLevelRecordSize, levelRegion(quest, level));
    // The bytes the editor does not write (4, 5, 8, 9) are the game's, and whatever they hold now is kept:
    // only the record's own fields are compared with what the editor last read or wrote.
    file.read(base, bytes);
    // Throws before any byte is written, so a record changed elsewhere since the editor last read
    // or wrote it is left as it is.
    if (parseLevelRecord(bytes) != onDisk) {
        throw ImageError(image, image_messages::changedSinceRead(image, levelName(quest, level),
                                                                 image_messages::kSeeLevel));
    }
    // Only the record's own fields are overwritten in the copy; bytes 4, 5, 8 and 9 keep what was
    // read.
    storeLevelRecord(record, bytes);
    // Three runs around the bytes that are not the editor's: 0-3, 6-7 and 10-37.
    const std::span<const std::uint8_t> all(bytes);
    file.write(base, all.subspan(0, 4));
    file.write(base + kEntranceOffset, all.subspan(kEntranceOffset, 2));
    // With no length given, this run goes from the level number to the record's end.
    file.write(base + kLevelNumberOffset, all.subspan(kLevelNumberOffset));
    file.close();
}

MapCells decodeMapDisplay(const MapBytes& bytes) {
    MapCells cells{};
    for (int column = 0; column < kMapColumns; ++column) {
        for (int row = 0; row < kMapRows; ++row) {
            // Bit 7 of a column's byte is row 0, bit 6 is row 1, and so on: a byte of 0xA0 in
            // column 2 sets rows 0 and 2, which are cells 2 and 2 * kMapColumns + 2.
            const unsigned mask = 0x80U >> static_cast<unsigned>(row);
            cells[static_cast<std::size_t>(kMapColumns * row + column)] =
                (bytes[static_cast<std::size_t>(column)] & mask) != 0;
        }
    }
    return cells;
}

MapBytes encodeMapDisplay(const MapCells& cells) {
    MapBytes bytes{};
    for (int column = 0; column < kMapColumns; ++column) {
        unsigned value = 0;
        for (int row = 0; row < kMapRows; ++row) {
            if (cells[static_cast<std::size_t>(kMapColumns * row + column)]) {
                // The inverse of decodeMapDisplay: bits for rows at or past kMapRows are always
                // written as 0.
                value |= 0x80U >> static_cast<unsigned>(row);
            }
        }
        bytes[static_cast<std::size_t>(column)] = static_cast<std::uint8_t>(value);
    }
    return bytes;
}

}  // namespace varnel
