// Two saves into one image at once: the lock a writer holds from its open to its close keeps a second writer
// out (another copy of the editor takes it the same way), however the two are placed, even in one process.

#include "romdata/image_access.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::patternByte;
using test::readFile;
using test::TempDir;
using Changes = std::map<std::size_t, std::uint8_t>;

constexpr std::uint64_t kEnd = 0x20;
constexpr const char* kRegion = "the test region";

TEST(ImageLock, ASecondWriterIsRefusedWhileTheFirstHoldsItAndReadersAreNot) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x100);
    const auto before = readFile(image);
    ImageFile first = ImageFile::openForWriting(image, kEnd, kRegion);
    try {
        ImageFile second = ImageFile::openForWriting(image, kEnd, kRegion);
        second.writeByte(0x11, 0xCD);
        second.close();
        ADD_FAILURE() << "two writers at once";
    } catch (const ImageError& e) {
        EXPECT_EQ(e.what(), "Cannot write " + image.string() +
                                ": another program (another copy of this editor, perhaps) is saving into it "
                                "and still held its lock on the file after 2 seconds. Nothing was written. "
                                "Try again once it is done.");
    }
    EXPECT_EQ(ImageFile::openForReading(image).readByte(0x10), patternByte(0x10));
    first.writeByte(0x10, 0xAB);
    first.close();

    ImageFile third = ImageFile::openForWriting(image, kEnd, kRegion);  // the close released the lock
    third.close();
    EXPECT_EQ(test::changedBytes(before, readFile(image)), (Changes{{0x10, 0xAB}}));
}

TEST(ImageLock, AWaitingWriterGoesOnOnceTheFirstHasClosedAndComparesWithWhatItWrote) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x100);
    const auto before = readFile(image);
    ImageFile first = ImageFile::openForWriting(image, kEnd, kRegion);
    std::atomic<bool> firstDone = false;
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        first.writeByte(0x10, 0xAB);
        firstDone = true;  // before the close that lets the second writer in
        first.close();
    });
    ImageFile second = ImageFile::openForWriting(image, kEnd, kRegion);
    const bool waited = firstDone;
    closer.join();
    EXPECT_TRUE(waited) << "the second writer did not wait for the first";
    const std::uint8_t firstWrote[] = {0xAB};
    EXPECT_NO_THROW(second.requireBytes(0x10, firstWrote, "byte 10", ""))
        << "the first writer's byte is there";
    second.writeByte(0x11, 0xCD);
    second.close();
    EXPECT_EQ(test::changedBytes(before, readFile(image)), (Changes{{0x10, 0xAB}, {0x11, 0xCD}}));
}

}  // namespace
}  // namespace varnel
