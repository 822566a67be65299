/*
 * Tests of ImageFile, which opens an image for reading or for writing within a range and reads or
 * writes at absolute offsets. Failures surface as ImageError, and writes outside the range as
 * std::logic_error. Each test writes a pattern image in a temporary folder and checks bytes
 * against patternByte or against a copy read before. FaultyDisk makes one system call fail, so the
 * tests can show that a failed read leaves the file usable. A failed write makes every later write
 * and close throw its first message, and a dropped writer still closes without throwing. The last
 * test fixes the wording of a too-short file's error.
 */
#include "romdata/image_access.h"
#include "romdata/room_set_cache.h"
#include "tests/support/faulty_disk.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <limits>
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

// Opened for 0x20 bytes, the writer accepts offsets up to 0x1F: 0x1F is written and 0x20 throws.
// Afterwards exactly one byte differs and the size is unchanged.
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

// Near the top of the 64-bit range, offset plus length would wrap: top - 1 with two bytes wraps to
// 0. Each such call must still throw, and the file must stay byte for byte as it was.
TEST(ImageFile, RangeChecksDoNotWrapAround) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x100);
    const auto before = readFile(image);
    ImageFile reader = ImageFile::openForReading(image);
    std::array<std::uint8_t, 2> run{};
    const std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    EXPECT_THROW(reader.read(top, run), ImageError);
    EXPECT_THROW(reader.read(top - 1, run), ImageError);
    EXPECT_THROW(reader.readByte(top), ImageError);

    ImageFile writer = ImageFile::openForWriting(image, 0x20, "the test region");
    EXPECT_THROW(writer.write(top - 1, run), std::logic_error);
    EXPECT_THROW(writer.writeByte(top, 1), std::logic_error);
    writer.close();
    EXPECT_EQ(readFile(image), before);
}

// Only the first pread is made to fail. The third read succeeding shows that the failure leaves no
// state behind.
TEST(ImageFile, AFailedReadLeavesTheFileUsable) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x100);
    test::FaultyDisk disk(image, test::Fault{test::Call::Pread, 0, EIO, {}, false});
    ImageFile file = ImageFile::openForReading(image);
    EXPECT_THROW(file.readByte(0x10), ImageError);
    EXPECT_THROW(file.readByte(0x100), ImageError);
    EXPECT_EQ(file.readByte(0x10), patternByte(0x10));
}

// The first error carries the text of ENOSPC. A later write and two closes must each throw that
// same message, and the file must keep its old bytes.
TEST(ImageFile, AfterAFailedWriteNothingMoreIsWrittenAndCloseFailsToo) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x100);
    const auto before = readFile(image);
    test::FaultyDisk disk(image, test::Fault{test::Call::Pwrite, 0, ENOSPC, {}, false});
    ImageFile file = ImageFile::openForWriting(image, 0x20, "the test region");
    std::string first;
    try {
        file.writeByte(0x10, 0xAB);
    } catch (const ImageError& e) {
        first = e.what();
    }
    EXPECT_NE(first.find("No space left on device"), std::string::npos) << first;
    for (const auto& again :
         {std::function<void()>([&] { file.writeByte(0x11, 0xCD); }),
          std::function<void()>([&] { file.close(); }), std::function<void()>([&] { file.close(); })}) {
        try {
            again();
            ADD_FAILURE() << "a file that failed a write went on as if nothing happened";
        } catch (const ImageError& e) {
            EXPECT_EQ(e.what(), first);
        }
    }
    EXPECT_EQ(readFile(image), before);
}

// The sync fails, so the close made when the writer is destroyed meets an error and must not throw
// out of the scope. The write before it must still reach the file.
TEST(ImageFile, AWriterDroppedWithoutCloseStillClosesQuietly) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x100);
    {
        test::FaultyDisk disk(image, test::Fault{test::Call::Fsync, 0, EIO, {}, false});
        ImageFile file = ImageFile::openForWriting(image, 0x20, "the test region");
        file.writeByte(0x1F, 0xAB);
        ImageFile moved = std::move(file);  // the moved-from object must not close the file a second time
        EXPECT_THROW(file.readByte(0), std::logic_error);
    }
    EXPECT_EQ(readFile(image).at(0x1F), 0xAB);
}

// 102400 bytes is 0x19000, short of the room sets, which reach 0x1930F. Messages name the last
// offset needed: requireSize(0x20000) reports 0x1FFFF, the size minus one.
TEST(ImageFile, TooShortReadsAsASentence) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 102400);
    RoomSetCache cache;
    cache.setRoomSet(4);
    try {
        cache.load(image);
        ADD_FAILURE() << "loaded a room set the file does not hold";
    } catch (const ImageError& e) {
        EXPECT_EQ(e.what(),
                  image.string() +
                      " is too short for the room sets: it has 102400 bytes, but the room sets reach "
                      "offset 0x1930F");
    }
    const ImageFile file = ImageFile::openForReading(image);
    try {
        file.requireSize(0x20000, "the layout table");
        ADD_FAILURE() << "a short file passed";
    } catch (const ImageError& e) {
        EXPECT_EQ(e.what(),
                  image.string() +
                      " is too short for the layout table: it has 102400 bytes, but the layout table "
                      "reaches offset 0x1FFFF");
    }
}

}  // namespace
}  // namespace varnel
