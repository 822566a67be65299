#include "levels/level_record.h"
#include "romdata/image_access.h"
#include "romdata/layout_table.h"
#include "romdata/room_set_cache.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::patternByte;
using test::readFile;
using test::TempDir;

TEST(ImageFile, ReadsSingleBytesAndRunsAtAbsoluteOffsets) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x100);
    ImageFile file = ImageFile::openForReading(image);
    EXPECT_EQ(file.size(), 0x100U);
    EXPECT_EQ(file.readByte(0), patternByte(0));
    EXPECT_EQ(file.readByte(0xFF), patternByte(0xFF));
    std::array<std::uint8_t, 3> run{};
    file.read(0x10, run);
    EXPECT_EQ(run[0], patternByte(0x10));
    EXPECT_EQ(run[2], patternByte(0x12));
}

TEST(ImageFile, ReadingPastTheEndFailsInsteadOfMakingUpBytes) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x100);
    ImageFile file = ImageFile::openForReading(image);
    EXPECT_THROW(file.readByte(0x100), ImageError);
    std::array<std::uint8_t, 2> run{};
    EXPECT_THROW(file.read(0xFF, run), ImageError);
}

TEST(ImageFile, ReadingWorksOnAReadOnlyFile) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x100);
    fs::permissions(image, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(ImageFile::openForReading(image).readByte(7), patternByte(7));
}

TEST(ImageFile, WritesOnlyInsideTheRangeItWasOpenedFor) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x100);
    const auto before = readFile(image);
    {
        ImageFile file = ImageFile::openForWriting(image, 0x20, "the test region");
        file.writeByte(0x1F, 0xAB);
        EXPECT_THROW(file.writeByte(0x20, 0xCD), std::logic_error);
        file.close();
    }
    const auto changes = test::changedBytes(before, readFile(image));
    EXPECT_EQ(changes, (std::map<std::size_t, std::uint8_t>{{0x1F, 0xAB}}));
    EXPECT_EQ(fs::file_size(image), 0x100U);
}

// Every operation that writes, paired with the end of the region it needs, so each failure below is checked
// against every writer.
struct Writer {
    const char* name;
    std::uint64_t needs;  // file size that is just enough
    std::function<void(const fs::path&)> run;
};

std::vector<Writer> writers() {
    return {
        {"SaveAllRooms of set 4", kRoomSetBlockEnd,
         [](const fs::path& p) {
             RoomSetCache cache;
             cache.setRoomSet(4);
             cache.SaveAllRooms(p);
         }},
        {"SaveAllRooms of set 1", kRoomSetBlockStart + kRoomSetSize,
         [](const fs::path& p) { RoomSetCache().SaveAllRooms(p); }},
        {"writeLevelRecord 1st quest level 9", levelRecordBase(1, 9) + kLevelRecordSize,
         [](const fs::path& p) { writeLevelRecord(p, 1, 9, LevelRecord{}); }},
        {"writeLevelRecord 2nd quest level 9", levelRecordBase(2, 9) + kLevelRecordSize,
         [](const fs::path& p) { writeLevelRecord(p, 2, 9, LevelRecord{}); }},
    };
}

TEST(ImageWriters, RefuseAMissingFileAndDoNotCreateIt) {
    TempDir dir;
    const fs::path image = dir / "missing.nes";
    for (const Writer& w : writers()) {
        try {
            w.run(image);
            ADD_FAILURE() << w.name << " wrote to a missing file";
        } catch (const ImageError& e) {
            EXPECT_NE(std::string(e.what()).find(image.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("does not exist"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(fs::exists(image)) << w.name;
    }
}

TEST(ImageWriters, RefuseAFolder) {
    TempDir dir;
    for (const Writer& w : writers()) {
        EXPECT_THROW(w.run(dir.path()), ImageError) << w.name;
    }
}

TEST(ImageWriters, RefuseAReadOnlyFileAndLeaveItUnchanged) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x20010);
    const auto before = readFile(image);
    fs::permissions(image, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (const Writer& w : writers()) {
        EXPECT_THROW(w.run(image), ImageError) << w.name;
        EXPECT_EQ(readFile(image), before) << w.name;
    }
}

TEST(ImageWriters, RefuseAFileOneByteTooShortAndNeitherWriteNorExtendIt) {
    TempDir dir;
    for (const Writer& w : writers()) {
        const fs::path image = test::writePatternImage(dir, w.needs - 1, "short.nes");
        const auto before = readFile(image);
        try {
            w.run(image);
            ADD_FAILURE() << w.name << " wrote to a file that is too short";
        } catch (const ImageError& e) {
            EXPECT_NE(std::string(e.what()).find("too short"), std::string::npos) << e.what();
        }
        EXPECT_EQ(readFile(image), before) << w.name;
    }
}

TEST(ImageWriters, AcceptAFileThatIsJustLongEnough) {
    TempDir dir;
    for (const Writer& w : writers()) {
        const fs::path image = test::writePatternImage(dir, w.needs, "exact.nes");
        EXPECT_NO_THROW(w.run(image)) << w.name;
        EXPECT_EQ(fs::file_size(image), w.needs) << w.name;
    }
}

TEST(ImageReaders, FailOnAFileShorterThanTheirRegionAndOnAMissingFile) {
    TempDir dir;
    struct Reader {
        const char* name;
        std::uint64_t needs;
        std::function<void(const fs::path&)> run;
    };
    const Reader readers[] = {
        {"load of set 4", kRoomSetBlockEnd,
         [](const fs::path& p) {
             RoomSetCache cache;
             cache.setRoomSet(4);
             cache.load(p);
         }},
        {"readLayout 29", kLayoutTableEnd, [](const fs::path& p) { LayoutReader().readLayout(p, "29"); }},
        {"readLayout 00", kLayoutTableEnd, [](const fs::path& p) { LayoutReader().readLayout(p, "00"); }},
        {"readLevelRecord 2nd quest 9", levelRecordBase(2, 9) + kLevelRecordSize,
         [](const fs::path& p) { readLevelRecord(p, 2, 9); }},
        {"readRoomAttribute of the last room of set 4", kRoomSetBlockEnd,
         [](const fs::path& p) { readRoomAttribute(p, 127, kRoomTableNames.back(), 4); }},
    };
    for (const Reader& r : readers) {
        EXPECT_THROW(r.run(dir / "missing.nes"), ImageError) << r.name;
        const fs::path shortImage = test::writePatternImage(dir, r.needs - 1, "short.nes");
        EXPECT_THROW(r.run(shortImage), ImageError) << r.name;
        const fs::path exact = test::writePatternImage(dir, r.needs, "exact.nes");
        EXPECT_NO_THROW(r.run(exact)) << r.name;
    }
    EXPECT_FALSE(fs::exists(dir / "missing.nes"));
}

}  // namespace
}  // namespace varnel
