// Writers of many runs: the system calls they make do not grow with the runs beyond the writes themselves,
// and a failure part-way still names exactly the bytes that reached the file.

#include "romdata/image_access.h"
#include "romdata/image_data.h"
#include "romdata/patches/patch_files.h"
#include "romdata/room_set_cache.h"
#include "tests/support/faulty_disk.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test::Call;
using test::TempDir;

constexpr std::size_t kImageSize = 0x20010;

// `count` runs of one byte, four bytes apart, in the room sets: the most runs a room-set edit can have.
Bytes withRuns(Bytes image, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        image.at(kRoomSetBlockStart + 4 * (i * (kRoomSetCount * kRoomSetSize / 4) / count)) ^= 0x81;
    }
    return image;
}

// A writer of the runs in which `modified` differs from the image at `path`, having read the image first.
struct Writer {
    const char* name;
    std::function<std::function<void()>(const fs::path& image, const Bytes& modified)> prepare;
};

const Writer kWriters[] = {
    {"writePatchChanges",
     [](const fs::path& image, const Bytes& modified) {
         const PatchPlan plan =
             planPatch(image, makePatch(PatchFormat::Bps, test::readFile(image), modified), "p.bps");
         return std::function<void()>([image, plan] { writePatchChanges(image, plan); });
     }},
    {"writeImageData",
     [](const fs::path& image, const Bytes& modified) {
         const ImageData onDisk = readImageData(image);
         const ImageData data = imageDataOf(modified);
         return std::function<void()>([image, onDisk, data] { writeImageData(image, data, onDisk); });
     }},
};

TEST(ImageWrites, ManyRunsCostTheirWritesAndAFixedFewCallsBeside) {
    for (const Writer& w : kWriters) {
        for (const std::size_t runs : {1U, 2U, 264U, 735U, 768U}) {
            SCOPED_TRACE(std::string(w.name) + ", " + std::to_string(runs) + " runs");
            const TempDir dir;
            const fs::path image = test::writePatternImage(dir, kImageSize);
            const Bytes modified = withRuns(test::readFile(image), runs);
            const std::function<void()> write = w.prepare(image, modified);
            const test::FaultyDisk disk(image, test::Fault{});
            write();
            // The open's check, the one before the writes and the one after the sync; the header's read and
            // the compare's.
            const std::pair<Call, int> expected[] = {
                {Call::Open, 1},  {Call::Fstat, 3}, {Call::Fcntl, 1}, {Call::Pread, 2},
                {Call::Fsync, 1}, {Call::Stat, 1},  {Call::Close, 1}, {Call::Pwrite, static_cast<int>(runs)},
            };
            for (const auto& [call, count] : expected) {
                EXPECT_EQ(disk.count(call), count) << "call " << static_cast<int>(call);
            }
            EXPECT_EQ(test::readFile(image), modified);
        }
    }
}

// Bytes between the runs are read rather than a read made for each run, up to a gap where a read of its own
// costs less.
TEST(ImageWrites, TheCompareReadsRunsAFewKilobytesApartInOneRead) {
    const struct Case {
        const char* name;
        std::vector<std::size_t> offsets;
        int reads;  // besides the header's
    } cases[] = {
        {"one byte", {0x18710}, 1},
        {"the room sets' first and last bytes", {0x18710, 0x1930F}, 1},
        {"just within the gap", {0x100, 0x100 + 1 + ImageFile::kCompareGap}, 1},
        {"just beyond it", {0x100, 0x100 + 2 + ImageFile::kCompareGap}, 2},
        {"the first bytes after the header and the last of the file", {0x10, 0x11, kImageSize - 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const fs::path image = test::writePatternImage(dir, kImageSize);
        Bytes modified = test::readFile(image);
        for (const std::size_t offset : c.offsets) {
            modified.at(offset) ^= 0xFF;
        }
        const std::function<void()> write = kWriters[0].prepare(image, modified);
        const test::FaultyDisk disk(image, test::Fault{});
        write();
        EXPECT_EQ(disk.count(Call::Pread), 1 + c.reads);
        EXPECT_EQ(test::readFile(image), modified);
    }
}

// Whichever write fails, the message names every byte the disk took and none it did not.
TEST(ImageWrites, AWriteThatFailsPartWayNamesExactlyTheBytesOnTheDisk) {
    for (int failing = 0; failing < 6; ++failing) {
        SCOPED_TRACE("write " + std::to_string(failing) + " fails");
        const TempDir dir;
        const fs::path image = test::writePatternImage(dir, kImageSize);
        const Bytes before = test::readFile(image);
        const Bytes modified = withRuns(before, 6);
        const std::function<void()> write = kWriters[0].prepare(image, modified);
        std::string message;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> onDisk;
        {
            test::FaultyDisk disk(image, test::Fault{Call::Pwrite, failing, EIO, {}, false});
            try {
                write();
                ADD_FAILURE() << "saved";
            } catch (const ImageError& e) {
                message = e.what();
            }
            onDisk = disk.written();
        }
        ASSERT_EQ(onDisk.size(), static_cast<std::size_t>(failing));
        if (failing == 0) {
            EXPECT_NE(message.find("Nothing was written."), std::string::npos) << message;
        }
        Bytes expected = before;
        for (const auto& [first, end] : onDisk) {
            EXPECT_NE(message.find(offsetText(first)), std::string::npos) << message;
            expected.at(first) = modified.at(first);
        }
        for (std::size_t run = 0; run < 6; ++run) {
            const std::size_t offset =
                kRoomSetBlockStart + 4 * (run * (kRoomSetCount * kRoomSetSize / 4) / 6);
            const bool reached =
                std::any_of(onDisk.begin(), onDisk.end(), [&](const auto& r) { return r.first == offset; });
            EXPECT_EQ(message.find(offsetText(offset)) != std::string::npos, reached) << message;
        }
        EXPECT_EQ(test::readFile(image), expected);
    }
}

// Another program that takes no lock shortens the file while the runs are written. The run that reaches
// furthest is written first, so the later ones cannot make the file as long as it was, and the check after
// the sync sees it.
TEST(ImageWrites, AFileShortenedDuringTheWritesIsReportedEvenWhenARunEndsTheFile) {
    for (const int shortenedBefore : {1, 2, 3}) {
        SCOPED_TRACE("shortened before write " + std::to_string(shortenedBefore));
        const TempDir dir;
        const fs::path image = test::writePatternImage(dir, kImageSize);
        Bytes modified = test::readFile(image);
        for (const std::size_t offset : {0x100U, 0x18710U, 0x19000U, static_cast<unsigned>(kImageSize - 1)}) {
            modified.at(offset) ^= 0xFF;
        }
        const std::function<void()> write = kWriters[0].prepare(image, modified);
        test::Fault fault{Call::Pwrite, shortenedBefore, 0,
                          [](const fs::path& p) { fs::resize_file(p, 100); }, false};
        const test::FaultyDisk disk(image, fault);
        try {
            write();
            ADD_FAILURE() << "reported saved";
        } catch (const ImageError& e) {
            EXPECT_NE(std::string(e.what()).find("changed by another program"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("may be partly written"), std::string::npos) << e.what();
        }
        EXPECT_LT(fs::file_size(image), kImageSize);
    }
}

}  // namespace
}  // namespace varnel
