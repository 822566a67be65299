/*
 * Checks where each room set lies in the image and how RoomSetCache moves it. load copies the six
 * 128-byte tables of the set chosen by setRoomSet into cells 0-127. resetRoom edits a cell in
 * memory, and SaveAllRooms writes cells 0-127 back over the same set, with spare cell 128 skipped
 * by both. readRoomAttribute and writeRoomRecord reach single rooms without the cache. Pattern
 * images make every expected byte computable from its offset.
 */
#include "romdata/image_access.h"
#include "romdata/room_set_cache.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::patternByte;
using test::readFile;
using test::TempDir;

// Covers all four sets, which end at 0x19290 + 0x80 = 0x19310.
constexpr std::size_t kImageSize = 0x20010;
// The special byte's table, the last of a set.
constexpr std::string_view kLastTable = kRoomTableNames.back();

// For set 2, table 1, room 0 this is 0x18710 + 0x300 + 0x80 = 0x18A90.
std::uint32_t offsetOf(int set, int table, int room) {
    return kRoomSetBlockStart + kRoomSetSize * static_cast<std::uint32_t>(set - 1) +
           kRoomTableSize * static_cast<std::uint32_t>(table) + static_cast<std::uint32_t>(room);
}

// Tables run NS, EW, MON, ROOM, OBJ, special, each 0x80 bytes, and sets lie 0x300 apart. Set 3's
// ROOM table is therefore 0x18710 + 2 × 0x300 + 3 × 0x80 = 0x18E90. Names are case-sensitive, and
// only sets 1-4 have a start.
TEST(RoomTables, StartOffsetsFollowTheFileOrder) {
    EXPECT_EQ(roomTableStart(1, "NS"), 0x18710U);
    EXPECT_EQ(roomTableStart(2, "EW"), 0x18A90U);
    EXPECT_EQ(roomTableStart(3, "ROOM"), 0x18E90U);
    EXPECT_EQ(roomTableStart(4, kLastTable), 0x19290U);
    EXPECT_EQ(roomTableStart(4, "OBJ"), 0x19210U);
    EXPECT_EQ(roomTableStart(1, "ns"), std::nullopt);
    EXPECT_EQ(roomTableStart(5, "NS"), std::nullopt);
    EXPECT_EQ(roomTableStart(0, "NS"), std::nullopt);
}

TEST(RoomRecordBytes, FollowTheTableOrder) {
    const RoomRecord record{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(recordBytes(record), (RoomRecordBytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(recordFromBytes(recordBytes(record)), record);
}

TEST(ReadRoomAttribute, ReadsTheByteOfTheRoomInTheNamedTable) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, kImageSize);
    EXPECT_EQ(readRoomAttribute(image, 0, "NS", 1), patternByte(0x18710));
    EXPECT_EQ(readRoomAttribute(image, 127, kLastTable, 4), patternByte(0x19290 + 0x7F));
    EXPECT_EQ(readRoomAttribute(image, 0x2B, "MON", 3), patternByte(0x18E10 + 0x2B));
    // Room 128 is not checked: it reads the first byte of whatever follows the table.
    EXPECT_EQ(readRoomAttribute(image, 128, "NS", 1), patternByte(0x18790));
    EXPECT_EQ(readRoomAttribute(image, 128, kLastTable, 4), patternByte(0x19290 + 0x80));
    // An unknown table name or set reads as 0, not an error.
    EXPECT_EQ(readRoomAttribute(image, 5, "ns", 1), 0);
    EXPECT_EQ(readRoomAttribute(image, 5, "NS", 5), 0);
}

TEST(ReadRoomAttribute, ReadsTheFileTheCurrentPathNames) {
    TempDir dir;
    const fs::path first = test::writePatternImage(dir, kImageSize, "first.nes");
    auto other = readFile(first);
    // The files differ only at set 1's NS room 0, so each read shows which file was opened.
    other[0x18710] = static_cast<std::uint8_t>(other[0x18710] + 1);
    test::writeFile(dir / "second.nes", other);
    EXPECT_EQ(readRoomAttribute(first, 0, "NS", 1), patternByte(0x18710));
    EXPECT_EQ(readRoomAttribute(dir / "second.nes", 0, "NS", 1), other[0x18710]);
}

TEST(RoomSetCache, LoadHoldsTheSixTablesOfTheActiveSet) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, kImageSize);
    RoomSetCache cache;
    EXPECT_EQ(cache.roomSet(), 1);
    for (std::int16_t set = 1; set <= 4; ++set) {
        cache.setRoomSet(set);
        cache.load(image);
        for (const std::int16_t room : std::initializer_list<std::int16_t>{0, 1, 0x3A, 127}) {
            EXPECT_EQ(cache.getRmNS(room), patternByte(offsetOf(set, 0, room)));
            EXPECT_EQ(cache.getRmEW(room), patternByte(offsetOf(set, 1, room)));
            EXPECT_EQ(cache.getRmMon(room), patternByte(offsetOf(set, 2, room)));
            EXPECT_EQ(cache.getRmLayout(room), patternByte(offsetOf(set, 3, room)));
            EXPECT_EQ(cache.getRmItem(room), patternByte(offsetOf(set, 4, room)));
            EXPECT_EQ(cache.getRmSpec(room), patternByte(offsetOf(set, 5, room)));
        }
        // Cell 128 has no table byte, so a fresh cache reads 0 there.
        EXPECT_EQ(cache.getRmNS(128), 0) << "cell 128 is never loaded";
    }
}

TEST(RoomSetCache, LoadThenSaveLeavesTheImageUnchanged) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, kImageSize);
    const auto before = readFile(image);
    RoomSetCache cache;
    cache.setRoomSet(3);
    cache.load(image);
    EXPECT_TRUE(cache.SaveAllRooms(image));
    EXPECT_EQ(readFile(image), before);
}

TEST(RoomSetCache, SaveWritesExactlyTheActiveSetsTablesAndNeverCell128) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, kImageSize);
    const auto before = readFile(image);
    RoomSetCache cache;
    cache.setRoomSet(2);
    cache.load(image);
    // Table t gets room ^ (0x11 × t) for every cell 0-128. Cell 128 written past NS would land on
    // EW room 0, which must read 0x11, not 0x80.
    for (std::int16_t room = 0; room <= 128; ++room) {
        const auto v = static_cast<std::uint8_t>(room);
        cache.resetRoom(room, v, static_cast<std::uint8_t>(v ^ 0x11), static_cast<std::uint8_t>(v ^ 0x22),
                        static_cast<std::uint8_t>(v ^ 0x33), static_cast<std::uint8_t>(v ^ 0x44),
                        static_cast<std::uint8_t>(v ^ 0x55));
    }
    ASSERT_TRUE(cache.SaveAllRooms(image));
    const auto after = readFile(image);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t offset = 0; offset < after.size(); ++offset) {
        if (offset >= 0x18A10 && offset <= 0x18C90 + 0x7F) {
            const std::size_t table = (offset - 0x18A10) / 0x80;
            const std::size_t room = (offset - 0x18A10) % 0x80;
            // Offset 0x18B15, for example, is table 2, room 5, so 5 ^ 0x22 = 0x27.
            ASSERT_EQ(after[offset], static_cast<std::uint8_t>(room ^ (0x11 * table))) << std::hex << offset;
        } else {
            ASSERT_EQ(after[offset], before[offset])
                << "byte outside set 2 changed at 0x" << std::hex << offset;
        }
    }
}

TEST(RoomSetCache, ResetRoomChangesTheCacheButNotTheImage) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, kImageSize);
    const auto before = readFile(image);
    RoomSetCache cache;
    cache.load(image);
    // The six bytes follow RoomRecord's order, NS through special.
    cache.resetRoom(5, 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(cache.room(5), (RoomRecord{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(cache.getRmSpec(5), 6);
    EXPECT_EQ(cache.getRmNS(4), patternByte(offsetOf(1, 0, 4)));
    EXPECT_EQ(readFile(image), before);
    // Reloading replaces the edited cell 5 with the image's bytes because nothing was saved.
    cache.setRoomSet(1);
    cache.load(image);
    EXPECT_EQ(cache.getRmNS(5), patternByte(offsetOf(1, 0, 5)));
    EXPECT_EQ(cache.getRmSpec(5), patternByte(offsetOf(1, 5, 5)));
}

TEST(RoomSetCache, Cell128IsASpareThatOnlyResetRoomFills) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, kImageSize);
    RoomSetCache cache;
    cache.load(image);
    EXPECT_EQ(cache.getRmNS(128), 0);
    cache.resetRoom(128, 0x9A, 0, 0, 0, 0, 0);
    EXPECT_EQ(cache.getRmNS(128), 0x9A);
    cache.load(image);
    EXPECT_EQ(cache.getRmNS(128), 0x9A) << "load leaves cell 128 alone";
}

TEST(RoomSetCache, RefusesRoomIndexesOutside0To128) {
    RoomSetCache cache;
    // Checked across the int16 range; 128 stays accepted as the spare.
    for (const std::int16_t room : std::initializer_list<std::int16_t>{-1, 129, 32767, -32768}) {
        EXPECT_THROW(cache.getRmNS(room), std::out_of_range) << room;
        EXPECT_THROW(cache.getRmSpec(room), std::out_of_range) << room;
        EXPECT_THROW(cache.room(room), std::out_of_range) << room;
        EXPECT_THROW(cache.resetRoom(room, 1, 1, 1, 1, 1, 1), std::out_of_range) << room;
    }
}

TEST(RoomSetCache, ASetOutside1To4LoadsZerosAndSavesNothing) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, kImageSize);
    const auto before = readFile(image);
    RoomSetCache cache;
    cache.load(image);
    // After a set 1 load, set 5 clears every cell to zero instead of keeping set 1's bytes.
    cache.setRoomSet(5);
    cache.load(image);
    EXPECT_EQ(cache.room(0), RoomRecord{});
    EXPECT_EQ(cache.room(127), RoomRecord{});
    cache.resetRoom(3, 9, 9, 9, 9, 9, 9);
    EXPECT_FALSE(cache.SaveAllRooms(image));
    EXPECT_EQ(readFile(image), before);
}

TEST(RoomSetCache, AFailedLoadKeepsWhatTheCacheHeld) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, kImageSize);
    // The short file ends one byte before the block's end. Failed loads must keep the edited cell
    // 7 and set 4's bytes.
    const fs::path shortImage = test::writePatternImage(dir, kRoomSetBlockEnd - 1, "short.nes");
    RoomSetCache cache;
    cache.setRoomSet(4);
    cache.load(image);
    cache.resetRoom(7, 1, 2, 3, 4, 5, 6);
    EXPECT_THROW(cache.load(shortImage), ImageError);
    EXPECT_THROW(cache.load(dir / "missing.nes"), ImageError);
    EXPECT_EQ(cache.room(7), (RoomRecord{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(cache.getRmNS(127), patternByte(offsetOf(4, 0, 127)));
}

// The whole-file diff of one room's save: exactly its six bytes, one in each table of its own set.
TEST(WriteRoomRecord, WritesTheSixBytesOfTheRoomInItsOwnSetAndNothingElse) {
    struct Case {
        int set;
        std::int16_t room;
        std::array<std::uint32_t, 6> offsets;
    };
    // Each offset is set base + table × 0x80 + room. Set 4, room 0x7F gives 0x1908F for NS and
    // 0x1930F, the block's last byte, for special.
    const Case cases[] = {
        {1, 0x05, {0x18715, 0x18795, 0x18815, 0x18895, 0x18915, 0x18995}},
        {4, 0x05, {0x19015, 0x19095, 0x19115, 0x19195, 0x19215, 0x19295}},
        {4, 0x7F, {0x1908F, 0x1910F, 0x1918F, 0x1920F, 0x1928F, 0x1930F}},
        {2, 0x00, {0x18A10, 0x18A90, 0x18B10, 0x18B90, 0x18C10, 0x18C90}},
    };
    const RoomRecord written{0xA6, 0x80, 0x86, 0xD2, 0xE3, 0x25};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set * 1000 + c.room);
        TempDir dir;
        const fs::path image = test::writePatternImage(dir, kImageSize);
        const auto before = readFile(image);
        RoomSetCache read;
        read.setRoomSet(static_cast<std::int16_t>(c.set));
        read.load(image);
        // The loaded cache only supplies roomOnDisk; the write goes to the file.
        writeRoomRecord(image, c.set, c.room, written, read.roomOnDisk(c.room));
        const auto after = readFile(image);
        ASSERT_EQ(after.size(), before.size());
        const RoomRecordBytes values = recordBytes(written);
        std::map<std::size_t, std::uint8_t> expected;
        for (std::size_t t = 0; t < 6; ++t) {
            expected[c.offsets[t]] = values[t];
        }
        // changedBytes must match exactly, so any write beyond the six offsets fails.
        EXPECT_EQ(test::changedBytes(before, after), expected);
    }
}

TEST(WriteRoomRecord, RefusesBeforeWritingAnything) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, kImageSize);
    const fs::path shortImage = test::writePatternImage(dir, kRoomSetBlockStart + 0x2FF, "short.nes");
    const fs::path readOnly = test::writePatternImage(dir, kImageSize, "read-only.nes");
    fs::permissions(readOnly, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::create_directory(dir / "folder.nes");
    const RoomRecord record{1, 2, 3, 4, 5, 6};

    // Unlike the cache, the writer refuses room 128.
    for (const auto& [set, room] : {std::pair{0, 5}, {5, 5}, {1, -1}, {1, 128}}) {
        EXPECT_THROW(writeRoomRecord(image, set, static_cast<std::int16_t>(room), record, record),
                     std::out_of_range)
            << set << " " << room;
    }
    // Room 0 of set 1 would fit in the short file; the whole set would not.
    for (const fs::path& bad : {shortImage, readOnly, dir / "folder.nes", dir / "missing.nes"}) {
        SCOPED_TRACE(bad.filename().string());
        const auto before = fs::is_regular_file(bad) ? readFile(bad) : std::vector<std::uint8_t>{};
        try {
            writeRoomRecord(bad, 1, 0, record, RoomRecord{});
            ADD_FAILURE() << "written";
        } catch (const ImageError& error) {
            EXPECT_NE(std::string(error.what()).find(bad.string()), std::string::npos) << error.what();
        }
        // The folder and missing name get no content check, but the missing name must stay
        // uncreated and the good image must equal a fresh pattern image.
        if (fs::is_regular_file(bad)) {
            EXPECT_EQ(readFile(bad), before);
        }
    }
    EXPECT_FALSE(fs::exists(dir / "missing.nes"));
    EXPECT_EQ(readFile(image), readFile(test::writePatternImage(dir, kImageSize, "fresh.nes")));
}

}  // namespace
}  // namespace varnel
