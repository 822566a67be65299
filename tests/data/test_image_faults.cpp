// Every operation of the data layer that reads or writes the image, against every way the file or the disk
// can let it down. Each operation is a row of one table (tests/support/image_operations.cpp) and each mishap
// a row of the table here; the test runs them all against each other, so a new operation is covered by adding
// its row.

#include "romdata/image_access.h"
#include "tests/support/faulty_disk.h"
#include "tests/support/image_fixture.h"
#include "tests/support/image_operations.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Call;
using test::Fault;
using test::FaultyDisk;
using test::Operation;
using test::TempDir;

constexpr std::size_t kImageSize = 0x20010;  // beyond every region the editor reads or writes
constexpr std::size_t kShortSize = 100;

// One run of an operation in one case, as the checks below see it.
struct Outcome {
    fs::path image;
    Bytes before;                // the file at the path before the run
    std::optional<Bytes> after;  // the regular file at the path afterwards, if there is one
    std::optional<std::string> error;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> written;   // what reached a file, as the disk saw it
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reported;  // what the error says reached the file
    std::map<std::size_t, std::uint8_t> cleanChanges;  // what the operation writes when all goes well
};

std::set<std::uint64_t> offsetsOf(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& runs) {
    std::set<std::uint64_t> offsets;
    for (const auto& [first, end] : runs) {
        for (std::uint64_t offset = first; offset < end; ++offset) {
            offsets.insert(offset);
        }
    }
    return offsets;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The file holds its old bytes except where the disk saw a write, and there the bytes of a good run: nothing
// reported as failed is on the disk. A write that failed part-way says which bytes it left behind.
void onlyWrittenBytesChanged(const Outcome& o) {
    ASSERT_TRUE(o.after);
    ASSERT_EQ(o.after->size(), o.before.size());
    Bytes expected = o.before;
    for (const auto& [first, end] : o.written) {
        for (auto good = o.cleanChanges.lower_bound(first); good != o.cleanChanges.end() && good->first < end;
             ++good) {
            expected.at(good->first) = good->second;
        }
    }
    const auto differ = std::mismatch(o.after->begin(), o.after->end(), expected.begin());
    ASSERT_TRUE(differ.first == o.after->end())
        << "at " << offsetText(static_cast<std::size_t>(differ.first - o.after->begin()));
    if (o.error && !o.written.empty()) {
        EXPECT_TRUE(contains(*o.error, "may be partly written")) << *o.error;
        EXPECT_TRUE(contains(*o.error, offsetText(o.written.front().first))) << *o.error;
    }
    if (!o.error) {
        EXPECT_EQ(test::changedBytes(o.before, *o.after), o.cleanChanges);
    }
}

void stillMissing(const Outcome& o) {
    EXPECT_FALSE(fs::exists(o.image));
}

void stillAFolder(const Outcome& o) {
    EXPECT_TRUE(fs::is_directory(o.image));
}

// Shortened by another program after the checks: refused, and left as short as it was made.
void keptShort(const Outcome& o) {
    ASSERT_TRUE(o.after);
    ASSERT_EQ(o.after->size(), kShortSize);
    EXPECT_EQ(*o.after, Bytes(o.before.begin(), o.before.begin() + kShortSize));
}

// Shortened during the writes themselves, which no check before them can cover: reported, never longer than
// before, and what is left of the file holds its old bytes but where the disk took a write of a good run.
void neverLonger(const Outcome& o) {
    ASSERT_TRUE(o.after);
    EXPECT_LE(o.after->size(), o.before.size());
    ASSERT_GE(o.after->size(), kShortSize);
    for (std::size_t i = 0; i < kShortSize; ++i) {
        const bool written = std::any_of(o.written.begin(), o.written.end(),
                                         [i](const auto& run) { return run.first <= i && i < run.second; });
        const auto good = o.cleanChanges.find(i);
        const std::uint8_t expected = written && good != o.cleanChanges.end() ? good->second : o.before[i];
        EXPECT_EQ(o.after->at(i), expected) << "at " << offsetText(i);
    }
}

const Bytes kReplacement(kShortSize, 0xEE);

void replacementUntouched(const Outcome& o) {
    EXPECT_EQ(o.after, kReplacement);
}

void pipeLeftAndImageUntouched(const Outcome& o) {
    EXPECT_TRUE(fs::is_fifo(o.image));
    EXPECT_EQ(test::readFile(o.image.string() + ".aside"), o.before);
}

fs::path patternImage(const TempDir& dir, const Operation&) {
    return test::writePatternImage(dir, kImageSize);
}

void shorten(const fs::path& image) {
    fs::resize_file(image, kShortSize);
}

void replaceWithShorterFile(const fs::path& image) {
    const fs::path other = image.string() + ".new";
    test::writeFile(other, kReplacement);
    fs::rename(other, image);
}

// Another program renames over the path an image with a trainer, otherwise the same: its records lie 512
// bytes later, but a reader finds the same bytes where it reads.
void renameTrainerImageOver(const fs::path& image) {
    Bytes bytes = test::readFile(image);
    bytes.at(6) |= 0x04;
    test::writeFile(image.string() + ".new", bytes);
    fs::rename(image.string() + ".new", image);
}

void trainerImageUntouched(const Outcome& o) {
    Bytes trainer = o.before;
    trainer.at(6) |= 0x04;
    EXPECT_EQ(o.after, trainer);
}

void swapForPipe(const fs::path& image) {
    fs::rename(image, image.string() + ".aside");
    ASSERT_EQ(mkfifo(image.c_str(), 0600), 0);
}

Fault failing(Call call, int nth, int error) {
    Fault fault;
    fault.call = call;
    fault.nth = nth;
    fault.error = error;
    return fault;
}

Fault acting(Call call, int nth, std::function<void(const fs::path&)> act, bool afterCall = false) {
    Fault fault;
    fault.call = call;
    fault.nth = nth;
    fault.act = std::move(act);
    fault.afterCall = afterCall;
    return fault;
}

struct Case {
    const char* name;
    std::function<fs::path(const TempDir&, const Operation&)> arrange;  // what lies at the path at the start
    Fault fault;
    std::vector<const char*> writersSay;  // empty: writers succeed
    std::vector<const char*> readersSay;  // empty: readers succeed
    std::function<void(const Outcome&)> check;
    std::size_t largestWrite = std::numeric_limits<std::size_t>::max();
};

const Case kCases[] = {
    {"a missing file",
     [](const TempDir& d, const Operation&) { return d / "missing.nes"; },
     {},
     {"does not exist"},
     {"does not exist"},
     stillMissing},
    {"a folder",
     [](const TempDir& d, const Operation&) {
         fs::create_directory(d / "folder.nes");
         return d / "folder.nes";
     },
     {},
     {"it is a folder"},
     {"it is a folder"},
     stillAFolder},
    {"a read-only file",
     [](const TempDir& d, const Operation& op) {
         const fs::path image = patternImage(d, op);
         fs::permissions(image, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return image;
     },
     {},
     {"the file is read-only", "Cannot write"},
     {},
     onlyWrittenBytesChanged},
    {"a file one byte too short",
     [](const TempDir& d, const Operation& op) { return test::writePatternImage(d, op.needs - 1); },
     {},
     {"is too short for ", " bytes, but "},
     {"is too short for ", " bytes, but "},
     onlyWrittenBytesChanged},
    {"a file just long enough",
     [](const TempDir& d, const Operation& op) { return test::writePatternImage(d, op.needs); },
     {},
     {},
     {},
     onlyWrittenBytesChanged},
    {"shortened by another program after the open",
     patternImage,
     acting(Call::Fstat, 0, shorten, true),
     {"changed by another program", "Nothing was written"},
     {"became shorter"},
     keptShort},
    {"shortened by another program during the write",
     patternImage,
     acting(Call::Pwrite, 0, shorten),
     {"changed by another program", "may be partly written"},
     {},
     neverLonger},
    {"replaced by a shorter file after the open",
     patternImage,
     acting(Call::Fstat, 0, replaceWithShorterFile, true),
     {"replaced or removed by another program"},
     {},
     replacementUntouched},
    {"an image with a trainer renamed over it before the open",
     patternImage,
     acting(Call::Open, 0, renameTrainerImageOver),
     {"holds a 512-byte trainer", "Nothing was saved."},
     {},
     trainerImageUntouched},
    // Another copy of the editor saving into the image holds its lock a moment; the writer waits for it.
    {"a lock held a moment", patternImage, failing(Call::Fcntl, 0, EAGAIN), {}, {}, onlyWrittenBytesChanged},
    // A file system that keeps no locks: the save goes on, guarded by its compare alone.
    {"no locks on this file system",
     patternImage,
     failing(Call::Fcntl, 0, ENOLCK),
     {},
     {},
     onlyWrittenBytesChanged},
    {"swapped for a pipe before the open",
     patternImage,
     acting(Call::Open, 0, swapForPipe),
     {"not a regular file"},
     {"not a regular file"},
     pipeLeftAndImageUntouched},
    {"EIO on the first write",
     patternImage,
     failing(Call::Pwrite, 0, EIO),
     {"Cannot write", "Input/output error", "Nothing was written"},
     {},
     onlyWrittenBytesChanged},
    {"EIO on a later write",
     patternImage,
     failing(Call::Pwrite, 1, EIO),
     {"Cannot write", "Input/output error", "may be partly written"},
     {},
     onlyWrittenBytesChanged,
     8},
    {"a full disk",
     patternImage,
     failing(Call::Pwrite, 0, ENOSPC),
     {"No space left on device"},
     {},
     onlyWrittenBytesChanged},
    {"EIO on the sync",
     patternImage,
     failing(Call::Fsync, 0, EIO),
     {"did not confirm the changes", "Input/output error", "may be partly written"},
     {},
     onlyWrittenBytesChanged},
    {"EIO on the close",
     patternImage,
     failing(Call::Close, 0, EIO),
     {"Input/output error", "may be partly written"},
     {},
     onlyWrittenBytesChanged},
    // A writer reads what it is about to write over, to compare it with what the editor last read there.
    {"EIO on the read",
     patternImage,
     failing(Call::Pread, 0, EIO),
     {"Cannot read", "Input/output error"},
     {"Cannot read", "Input/output error"},
     onlyWrittenBytesChanged},
};

struct CleanRun {
    std::map<std::size_t, std::uint8_t> changes;
    Bytes state;
};

CleanRun cleanRun(const std::function<Operation()>& make) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, kImageSize);
    const Bytes before = test::readFile(image);
    const Operation op = make();
    op.run(image);
    return {test::changedBytes(before, test::readFile(image)), op.state()};
}

// One operation in one case: the right outcome, the right message, the file as the case's check wants it.
void runCase(const std::function<Operation()>& make, const CleanRun& clean, const Case& c) {
    Operation op = make();
    SCOPED_TRACE(op.name + ", " + c.name);
    TempDir dir;
    Outcome o;
    o.image = c.arrange(dir, op);
    o.cleanChanges = clean.changes;
    if (fs::is_regular_file(o.image)) {
        o.before = test::readFile(o.image);
    }
    const Bytes stateBefore = op.state();
    bool fired = false;
    {
        FaultyDisk disk(o.image, c.fault, c.largestWrite);
        try {
            op.run(o.image);
        } catch (const ImageError& e) {
            o.error = e.what();
            o.reported = e.written();
        }
        fired = disk.fired();
        o.written = disk.written();
    }
    if (fs::is_regular_file(o.image)) {
        o.after = test::readFile(o.image);
    }
    const std::vector<const char*>& says = op.writes ? c.writersSay : c.readersSay;
    if (says.empty()) {
        ASSERT_FALSE(o.error) << *o.error;
        EXPECT_TRUE(c.fault.nth < 0 || fired || !op.writes) << "the writer never made the call that fails";
        EXPECT_EQ(op.state(), clean.state);
    } else {
        // Every writer makes each of the calls the cases break (open, write, sync, close), more than one
        // write when writes are cut short, and every reader reads: a case that did not happen is a call
        // skipped.
        EXPECT_TRUE(c.fault.nth < 0 || fired) << "the operation never made the call that fails";
        ASSERT_TRUE(o.error) << "reported success";
        EXPECT_TRUE(contains(*o.error, o.image.string())) << *o.error;
        for (const char* part : says) {
            EXPECT_TRUE(contains(*o.error, part)) << *o.error;
        }
        EXPECT_EQ(op.state(), stateBefore) << "the object in memory changed";
    }
    // A save tried again after a failure takes the bytes the error reports as the file's own: exactly those
    // the disk took, or none when the file at the path is no longer the one written.
    if (o.error && contains(*o.error, "replaced or removed")) {
        EXPECT_TRUE(o.reported.empty());
    } else if (o.error) {
        EXPECT_EQ(offsetsOf(o.reported), offsetsOf(o.written)) << *o.error;
    }
    c.check(o);
}

TEST(ImageOperations, FailCleanlyWhateverTheFileOrTheDiskDoes) {
    for (const auto& make : test::imageOperations()) {
        const CleanRun clean = cleanRun(make);
        for (const Case& c : kCases) {
            runCase(make, clean, c);
        }
    }
}

// Shortened by another program after the writer's last compare, right before its first write: no lock keeps
// out a program that takes none, so each write checks the size itself, and the file is not extended.
TEST(ImageOperations, AFileShortenedBetweenTheCompareAndTheWriteIsRefusedAndNotExtended) {
    for (const auto& make : test::imageOperations()) {
        if (!make().writes) {
            continue;
        }
        const CleanRun clean = cleanRun(make);
        int reads = 0;  // a writer reads only to compare, before it writes
        {
            TempDir dir;
            const fs::path image = test::writePatternImage(dir, kImageSize);
            const Operation op = make();
            const FaultyDisk disk(image, Fault{});
            op.run(image);
            reads = disk.count(Call::Pread);
        }
        ASSERT_GT(reads, 0);
        const Case afterTheCompare{"shortened after the compare",
                                   patternImage,
                                   acting(Call::Pread, reads - 1, shorten, true),
                                   {"changed by another program", "Nothing was written"},
                                   {},
                                   keptShort};
        runCase(make, clean, afterTheCompare);
    }
}

}  // namespace
}  // namespace varnel
