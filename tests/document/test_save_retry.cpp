// A save that fails part-way, as on a full disk, and is tried again once there is room: the bytes it wrote
// before the failure are the editor's own, so the retry writes the rest and the file ends as one save that
// never failed would have left it.

#include "document/image_document.h"
#include "romdata/image_access.h"
#include "tests/document/flipped_records.h"
#include "tests/support/faulty_disk.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::flipped;
using test::TempDir;
using Bytes = std::vector<std::uint8_t>;

// The pattern image behind an iNES header: every byte differs from its neighbours, so a byte written twice or
// to the wrong place shows.
fs::path patternImage(const TempDir& dir, const char* name) {
    return test::writePatternImage(dir, 0x20010, name);
}

// An edit in one record, its save, and the largest write the disk takes at once, chosen so that the save
// makes at least six writes: the fault can hit each of them.
struct Saver {
    const char* name;
    std::function<void(ImageDocument&)> edit;
    std::function<void(ImageDocument&)> save;
    std::function<bool(const ImageDocument&)> modified;
    std::size_t largestWrite;
};

std::vector<Saver> savers() {
    return {
        {"room",  // six single bytes, one in each table
         [](ImageDocument& doc) {
             doc.chooseRoomSet(3);
             doc.openRoom(0x3A);
             doc.editRoom(flipped(doc.openRoom()->record), "Paste Room");
         },
         [](ImageDocument& doc) { doc.saveRoom(); },
         [](const ImageDocument& doc) { return doc.roomModified(); }, 64},
        {"room set",  // 768 bytes in runs of 128
         [](ImageDocument& doc) {
             doc.chooseRoomSet(2);
             doc.openRoom(0x05);
             doc.editRoom(flipped(doc.openRoom()->record), "Paste Room");
         },
         [](ImageDocument& doc) { ASSERT_TRUE(doc.saveRoomSet()); },
         [](const ImageDocument& doc) { return doc.roomModified(); }, 128},
        {"level",  // 4, 2 and 28 bytes, in runs of 8
         [](ImageDocument& doc) {
             doc.openLevel(5);
             doc.editLevel(flipped(doc.openLevel()->record), "Boss Room");
         },
         [](ImageDocument& doc) { doc.saveLevel(); },
         [](const ImageDocument& doc) { return doc.levelModified(); }, 8},
        {"layout",  // 12 bytes in runs of 2
         [](ImageDocument& doc) {
             doc.loadLayout(0x0A, LayoutLoad::MakeCurrent);
             doc.editLayout(flipped(doc.openLayout()->codes), "Column 5");
         },
         [](ImageDocument& doc) { ASSERT_TRUE(doc.saveLayout()); },
         [](const ImageDocument& doc) { return doc.layoutModified(); }, 2},
    };
}

// What the save writes when nothing fails, found on a copy of the image.
std::map<std::size_t, std::uint8_t> intendedChanges(const Saver& s, const TempDir& dir) {
    const fs::path twin = patternImage(dir, "twin.nes");
    const Bytes before = test::readFile(twin);
    ImageDocument doc;
    doc.open(twin);
    s.edit(doc);
    s.save(doc);
    return test::changedBytes(before, test::readFile(twin));
}

TEST(SaveRetry, AfterTheKthWriteFailedTheSameSaveWritesTheRest) {
    for (const Saver& s : savers()) {
        for (int k = 1; k <= 6; ++k) {
            SCOPED_TRACE(testing::Message() << s.name << ", write " << k << " fails");
            TempDir dir;
            const auto intended = intendedChanges(s, dir);
            ASSERT_FALSE(intended.empty());
            const fs::path image = patternImage(dir, "image.nes");
            const Bytes original = test::readFile(image);
            ImageDocument doc;
            doc.open(image);
            s.edit(doc);

            test::Fault full;
            full.call = test::Call::Pwrite;
            full.nth = k - 1;
            full.error = ENOSPC;
            {
                test::FaultyDisk disk(image, full, s.largestWrite);
                try {
                    s.save(doc);
                    ADD_FAILURE() << "the save did not fail";
                } catch (const ImageError& error) {
                    const std::string message = error.what();
                    EXPECT_NE(
                        message.find(k == 1 ? "Nothing was written." : "were written before the failure"),
                        std::string::npos)
                        << message;
                }
                ASSERT_TRUE(disk.fired());
            }
            // Part of the save is in the file, each byte with its intended value, and the record is still
            // unsaved.
            const auto partial = test::changedBytes(original, test::readFile(image));
            EXPECT_LT(partial.size(), intended.size());
            for (const auto& [offset, value] : partial) {
                ASSERT_TRUE(intended.contains(offset)) << "offset " << offset;
                EXPECT_EQ(intended.at(offset), value) << "offset " << offset;
            }
            EXPECT_TRUE(s.modified(doc));

            s.save(doc);
            EXPECT_EQ(test::changedBytes(original, test::readFile(image)), intended);
            EXPECT_FALSE(s.modified(doc));
        }
    }
}

// The bytes the failed save wrote are its own; another program's change elsewhere in the record is still
// refused by the retry, with nothing more written.
TEST(SaveRetry, ARetryStillRefusesAnotherProgramsChange) {
    TempDir dir;
    const fs::path image = patternImage(dir, "image.nes");
    ImageDocument doc;
    doc.open(image);
    savers().front().edit(doc);
    test::Fault full;
    full.call = test::Call::Pwrite;
    full.nth = 2;
    full.error = ENOSPC;
    {
        test::FaultyDisk disk(image, full);
        EXPECT_THROW(doc.saveRoom(), ImageError);
    }
    // Room 3A of set 3: the fifth and sixth tables were not written; another program changes the sixth.
    Bytes theirs = test::readFile(image);
    theirs.at(0x18D10 + 5 * 0x80 + 0x3A) ^= 0x01;
    test::writeFile(image, theirs);
    try {
        doc.saveRoom();
        ADD_FAILURE() << "saved over another program's change";
    } catch (const ImageError& error) {
        EXPECT_NE(std::string(error.what()).find("was changed by another program"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(test::readFile(image), theirs);
    EXPECT_TRUE(doc.roomModified());
}

}  // namespace
}  // namespace varnel
