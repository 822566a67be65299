/*
 * Checks where each quest's level records lie in the image, how their fields are read and written,
 * and how the 16-byte map display packs into 128 cells. Quest 1 records are evenly spaced, while
 * quest 2's bases are not in level order, so one test sorts all eighteen spans to show that none
 * overlap. Reads and writes use pattern images so each field can be matched to its offset. Each
 * write takes the new record together with the record as read beforehand.
 */
#include "romdata/image_access.h"
#include "romdata/level_record.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::patternByte;
using test::readFile;
using test::TempDir;

TEST(LevelRecordBase, FirstQuestIsRegularSecondQuestIsTabled) {
    // Quest 1 steps by 0xFC: level 2 is 0x19435 + 0xFC = 0x19531, and level 9 is 0x19435 + 8 *
    // 0xFC = 0x19C15.
    EXPECT_EQ(levelRecordBase(1, 1), 0x19435U);
    EXPECT_EQ(levelRecordBase(1, 2), 0x19531U);
    EXPECT_EQ(levelRecordBase(1, 9), 0x19C15U);
    // Quest 2 bases are not ordered by level: level 3 at 0x181B8 lies between level 1 and level 2.
    EXPECT_EQ(levelRecordBase(2, 1), 0x1817FU);
    EXPECT_EQ(levelRecordBase(2, 2), 0x181EFU);
    EXPECT_EQ(levelRecordBase(2, 3), 0x181B8U);
    EXPECT_EQ(levelRecordBase(2, 7), 0x18327U);
    EXPECT_EQ(levelRecordBase(2, 8), 0x182E8U);
    EXPECT_EQ(levelRecordBase(2, 9), 0x1836AU);
    // Each pair falls outside quests 1 to 2 or levels 1 to 9.
    for (const auto& [quest, level] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 10}, {2, -1}}) {
        EXPECT_THROW(levelRecordBase(quest, level), std::out_of_range) << quest << "/" << level;
    }
}

TEST(LevelRecordBase, NoTwoRecordsOverlap) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
    for (int quest = 1; quest <= 2; ++quest) {
        for (int level = 1; level <= 9; ++level) {
            const std::uint32_t base = levelRecordBase(quest, level);
            spans.emplace_back(base, base + static_cast<std::uint32_t>(kLevelRecordSize));
        }
    }
    // Sorting by start means each span only needs comparing with the next one. Ends that touch are
    // allowed.
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i) {
        EXPECT_LE(spans[i - 1].second, spans[i].first);
    }
}

TEST(LevelCaption, NamesEachLevelAndReadsBack) {
    EXPECT_EQ(levelCaption(1, 1), "1st Quest Level 1 Properties");
    EXPECT_EQ(levelCaption(2, 9), "2nd Quest Level 9 Properties");
    for (int quest = 1; quest <= 2; ++quest) {
        for (int level = 1; level <= 9; ++level) {
            EXPECT_EQ(levelFromCaption(levelCaption(quest, level)), (LevelId{quest, level}));
        }
    }
    // Matching is exact: different case, a trailing space, level 10, quest 3 and empty text are
    // all refused.
    for (const char* other :
         {"Level Properties", "1st Quest Level 10 Properties", "1st quest Level 1 Properties",
          "1st Quest Level 1 Properties ", "3rd Quest Level 1 Properties", ""}) {
        EXPECT_EQ(levelFromCaption(other), std::nullopt) << other;
    }
}

TEST(ReadLevelRecord, TakesEachFieldFromItsOffset) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x20010);
    for (const auto& [quest, level] : {std::pair{2, 3}, {1, 9}}) {
        const std::uint32_t base = levelRecordBase(quest, level);
        const LevelRecord r = readLevelRecord(image, quest, level);
        // Offsets 4, 5, 8 and 9 belong to none of the checked fields. Stairs run from 11 to 20 and
        // the map from 22 to 37.
        EXPECT_EQ(r.itemTiles[0], patternByte(base));
        EXPECT_EQ(r.itemTiles[3], patternByte(base + 3));
        EXPECT_EQ(r.entrance, patternByte(base + 6));
        EXPECT_EQ(r.compass, patternByte(base + 7));
        EXPECT_EQ(r.levelNumber, patternByte(base + 10));
        EXPECT_EQ(r.stairs[0], patternByte(base + 11));
        EXPECT_EQ(r.stairs[9], patternByte(base + 20));
        EXPECT_EQ(r.boss, patternByte(base + 21));
        EXPECT_EQ(r.map[0], patternByte(base + 22));
        EXPECT_EQ(r.map[15], patternByte(base + 37));
    }
}

TEST(WriteLevelRecord, WritesTheEditorsBytesOfThatRecordOnly) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x20010);
    const auto before = readFile(image);
    // Each field gets values from its own range (A0, B6, C0, D5, E0), so a byte landing at a wrong
    // offset shows up.
    LevelRecord r;
    r.itemTiles = {0xA0, 0xA1, 0xA2, 0xA3};
    r.entrance = 0xB6;
    r.compass = 0xB7;
    r.levelNumber = 0xBA;
    for (std::size_t i = 0; i < r.stairs.size(); ++i) {
        r.stairs[i] = static_cast<std::uint8_t>(0xC0 + i);
    }
    r.boss = 0xD5;
    for (std::size_t i = 0; i < r.map.size(); ++i) {
        r.map[i] = static_cast<std::uint8_t>(0xE0 + i);
    }
    writeLevelRecord(image, 2, 2, r, readLevelRecord(image, 2, 2));

    std::map<std::size_t, std::uint8_t> expected;
    // This is levelRecordBase(2, 2).
    const std::size_t base = 0x181EF;
    for (std::size_t i = 0; i < 4; ++i) {
        expected[base + i] = r.itemTiles[i];
    }
    // Offsets 4, 5, 8 and 9 are left out of the expected map, so the write must leave those bytes
    // unchanged.
    expected[base + 6] = 0xB6;
    expected[base + 7] = 0xB7;
    expected[base + 10] = 0xBA;
    for (std::size_t i = 0; i < 10; ++i) {
        expected[base + 11 + i] = r.stairs[i];
    }
    expected[base + 21] = 0xD5;
    for (std::size_t i = 0; i < 16; ++i) {
        expected[base + 22 + i] = r.map[i];
    }
    EXPECT_EQ(test::changedBytes(before, readFile(image)), expected);
}

TEST(WriteLevelRecord, WritingBackWhatWasReadChangesNothing) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x20010);
    const auto before = readFile(image);
    for (int quest = 1; quest <= 2; ++quest) {
        for (int level = 1; level <= 9; ++level) {
            const LevelRecord read = readLevelRecord(image, quest, level);
            // Passing the same record as both new and previous must leave all eighteen records
            // unchanged.
            writeLevelRecord(image, quest, level, read, read);
        }
    }
    EXPECT_EQ(readFile(image), before);
}

TEST(MapDisplay, BitSevenIsTheTopRow) {
    MapBytes corners{};
    // Byte i is column i and bit 7 is row 0. So 0x80 in byte 0 lights cell 0, and 0x01 in byte 15
    // lights row 7, column 15, which is cell 16 * 7 + 15 = 127.
    corners[0] = 0x80;
    corners[15] = 0x01;
    const MapCells cells = decodeMapDisplay(corners);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), true), 2);
    EXPECT_TRUE(cells[0]);
    EXPECT_TRUE(cells[127]);

    MapBytes column{};
    // 0xFF in byte 5 lights column 5 in all eight rows: cells 5, 21 and so on up to 117.
    column[5] = 0xFF;
    const MapCells full = decodeMapDisplay(column);
    for (int row = 0; row < kMapRows; ++row) {
        EXPECT_TRUE(full[static_cast<std::size_t>(16 * row + 5)]) << row;
    }
    EXPECT_EQ(std::count(full.begin(), full.end(), true), 8);

    MapCells bottomRight{};
    bottomRight[127] = true;
    MapBytes expected{};
    expected[15] = 0x01;
    // Encoding maps cell 127 back to bit 0 of byte 15, the reverse of the first check.
    EXPECT_EQ(encodeMapDisplay(bottomRight), expected);
}

TEST(MapDisplay, EncodeIsTheExactInverseOfDecode) {
    // A fixed seed makes the 200 random byte sets the same on every run.
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round) {
        MapBytes bytes{};
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(random());
        }
        ASSERT_EQ(encodeMapDisplay(decodeMapDisplay(bytes)), bytes);
    }
}

}  // namespace
}  // namespace varnel
