// Every writer compares, within its one open, the bytes where it will write with those the editor last read
// or wrote there: exactly those bytes, no fewer (a change there is refused, nothing written) and no more (a
// change next to them is kept).

#include "romdata/image_access.h"
#include "romdata/image_data.h"
#include "romdata/image_header.h"
#include "romdata/image_messages.h"
#include "romdata/layout_table.h"
#include "romdata/level_record.h"
#include "romdata/patches/patch_files.h"
#include "romdata/room_set_cache.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Size of each pattern image the writers are tried on; every offset the writers below write or
// have tried, up to 0x1FF00 and one past it, lies inside it.
constexpr std::size_t kImageSize = 0x20010;

// One save path under test: the record name its refusal message must start with, the exact offsets
// it writes, and how to read, then later save.
struct Writer {
    const char* name;
    const char* record;  // as the refusal names it
    // Exactly the offsets this save writes: a foreign change at any of them must be refused, and
    // one at a neighbouring offset outside the set must survive the save.
    std::set<std::size_t> written;
    // Reads what the editor would have read from `image`, then (after the file has been changed) saves.
    std::function<std::function<void()>(const fs::path& image)> readThenSave;
};

// Returns {first, ..., first + count - 1}, empty when count is 0; range(0x162DA, 12), for example,
// is 0x162DA through 0x162E5.
std::set<std::size_t> range(std::size_t first, std::size_t count) {
    std::set<std::size_t> offsets;
    for (std::size_t i = 0; i < count; ++i) {
        offsets.insert(first + i);
    }
    return offsets;
}

// Builds a BPS patch that inverts exactly the bytes in `patched` and plans it against the image as
// read now; the returned closure only applies that plan. XOR with 0xFF makes every patched byte
// differ from the original, so the patch changes those offsets and no others.
std::function<std::function<void()>(const fs::path& image)> patchWriter(
    const std::set<std::size_t>& patched) {
    return [patched](const fs::path& image) {
        const std::vector<std::uint8_t> original = test::readFile(image);
        std::vector<std::uint8_t> modified = original;
        for (const std::size_t offset : patched) {
            modified.at(offset) ^= 0xFF;
        }
        // The plan is made at read time, before the file is changed, so what it holds as the
        // expected bytes is the unchanged image.
        const PatchPlan plan = planPatch(image, makePatch(PatchFormat::Bps, original, modified), "edit.bps");
        return [plan, image] { writePatchChanges(image, plan); };
    };
}

std::vector<Writer> writers() {
    std::set<std::size_t> room;
    // Room 3A's byte in each of set 2's six tables, which lie 0x80 apart from 0x18A10; table 5,
    // for instance, gives 0x18A10 + 0x280 + 0x3A = 0x18C8A.
    for (std::size_t table = 0; table < 6; ++table) {
        room.insert(0x18A10 + 0x80 * table + 0x3A);  // room 3A of set 2
    }
    std::set<std::size_t> level = range(0x181EF, kLevelRecordSize);  // second quest, level 2
    // Offsets 4, 5, 8 and 9 of the record are left out, so the test expects writeLevelRecord
    // neither to write them nor to refuse a change there.
    for (const std::size_t gameOwn : {4U, 5U, 8U, 9U}) {
        level.erase(0x181EF + gameOwn);
    }
    // Runs of a patch, one unchanged byte apart and far apart.
    std::set<std::size_t> patched = range(0x18720, 5);
    // 0x18725 stays unchanged between the two runs, so it is tried as a neighbour and must be
    // kept.
    patched.insert(0x18726);
    // A 128-byte run: with more than 64 written offsets, only every 17th offset and the run ends
    // are tried inside it.
    patched.merge(range(0x19000, 0x80));
    std::set<std::size_t> farApart = range(0x20, 3);
    // The first run ends at 0x22, so the gap to the second run is wider than kCompareGap.
    farApart.merge(range(0x20 + ImageFile::kCompareGap + 0x10, 2));
    farApart.merge(range(0x1FF00, 1));
    return {
        {"SaveAllRooms", "Room set 2", range(0x18A10, 0x300),
         [](const fs::path& image) {
             // Held by shared_ptr so the returned closure keeps the loaded cache alive after this
             // lambda returns; the written set is all 0x300 bytes of set 2, since the set is
             // written whole.
             auto cache = std::make_shared<RoomSetCache>();
             cache->setRoomSet(2);
             cache->load(image);
             // Changes a room in memory only, before the file is changed by the test.
             cache->resetRoom(7, 1, 2, 3, 4, 5, 6);
             return [cache, image] { cache->SaveAllRooms(image); };
         }},
        {"writeRoomRecord", "Room 3A of room set 2", room,
         [](const fs::path& image) {
             RoomSetCache cache;
             cache.setRoomSet(2);
             cache.load(image);
             // The six bytes as read at load time, handed to writeRoomRecord as what the editor
             // last saw.
             const RoomRecord onDisk = cache.roomOnDisk(0x3A);
             return [onDisk, image] { writeRoomRecord(image, 2, 0x3A, {1, 2, 3, 4, 5, 6}, onDisk); };
         }},
        {"writeLevelRecord", "Level 2 of the second quest", level,
         [](const fs::path& image) {
             const LevelRecord onDisk = readLevelRecord(image, 2, 2);
             LevelRecord edited = onDisk;
             // Flipping the boss makes the edited record differ from what was read.
             edited.boss ^= 0xFF;
             return [onDisk, edited, image] { writeLevelRecord(image, 2, 2, edited, onDisk); };
         }},
        {"writeImageData",
         "Level 2 of the second quest",
         {0x181EF + 6, 0x181EF + 21},
         [](const fs::path& image) {
             const ImageData onDisk = readImageData(image);
             ImageData edited = onDisk;
             edited.levels[1][1].entrance ^= 0xFF;
             edited.levels[1][1].boss ^= 0xFF;
             return [onDisk, edited, image] { writeImageData(image, edited, onDisk); };
         }},
        {"writeLayoutRecord", "Layout 29", range(0x162DA, 12),
         [](const fs::path& image) {
             // Layout records are 12 bytes from 0x160EE, so layout 0x29 starts at 0x160EE + 12 *
             // 0x29 = 0x162DA.
             const LayoutColumns onDisk = readLayoutRecord(image, 0x29);
             LayoutColumns edited = onDisk;
             edited[0] ^= 0xFF;
             return [onDisk, edited, image] { writeLayoutRecord(image, 0x29, edited, onDisk); };
         }},
        {"writePatchChanges", "A byte the patch changes", patched, patchWriter(patched)},
        // Runs too far apart for one read of the compare: each is compared by a read of its own.
        {"writePatchChanges, runs far apart", "A byte the patch changes", farApart, patchWriter(farApart)},
    };
}

TEST(SaveChecks, AChangeWhereTheSaveWritesIsRefusedAndOneBesideItIsKept) {
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        // The bytes just before and after each run the save writes, and the bytes it writes (every 17th of a
        // whole room set, which is written as one run).
        std::set<std::size_t> tried;
        for (const std::size_t offset : w.written) {
            // Small sets try every offset; large ones try every 17th offset and each offset with a
            // missing neighbour, so for set 2 both 0x18A10 and 0x18D0F are tried.
            if (w.written.size() < 64 || offset % 17 == 0 || !w.written.contains(offset - 1) ||
                !w.written.contains(offset + 1)) {
                tried.insert(offset);
            }
            // Neighbours are always tried; one that belongs to another run is still judged by
            // `inside` below.
            tried.insert(offset - 1);
            tried.insert(offset + 1);
        }
        for (const std::size_t offset : tried) {
            TempDir dir;
            // A fresh image per offset, so each trial meets one foreign change only.
            const fs::path image = test::writePatternImage(dir, kImageSize);
            // The read happens here, before the foreign change; the save runs afterwards.
            const std::function<void()> save = w.readThenSave(image);
            std::vector<std::uint8_t> theirs = test::readFile(image);
            // XOR with 0x01 guarantees the byte differs from what was read.
            theirs.at(offset) ^= 0x01;  // another program's change
            test::writeFile(image, theirs);
            const bool inside = w.written.contains(offset);
            try {
                save();
                // A save that succeeded must not have been expected to refuse, and the foreign
                // byte must be left as the other program wrote it.
                EXPECT_FALSE(inside) << "a change at " << offset << " was written over";
                EXPECT_EQ(test::readFile(image).at(offset), theirs.at(offset)) << "lost at " << offset;
            } catch (const ImageError& error) {
                EXPECT_TRUE(inside) << "refused for a change at " << offset << ": " << error.what();
                // A refusal writes nothing: the whole file still equals the other program's
                // version.
                EXPECT_EQ(test::readFile(image), theirs);
                const std::string expected = std::string(w.record) + " in " + image.string() +
                                             " was changed by another program since the editor last read or "
                                             "saved it. Nothing was saved. To see what the file holds now, ";
                // Only the fixed start of the message is compared; the text after it is not
                // checked.
                EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected);
            }
        }
    }
}

// A cache that has written its set knows the file holds what it wrote; one that never read a set writes
// nothing at all.
TEST(SaveChecks, RoomSetCacheKnowsWhatItWroteAndWritesNothingUnread) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, kImageSize);
    RoomSetCache cache;
    cache.setRoomSet(1);
    // Before load the cache holds no set, and SaveAllRooms returns false rather than writing.
    EXPECT_FALSE(cache.holdsRoomSet());
    EXPECT_FALSE(cache.SaveAllRooms(image));
    cache.load(image);
    EXPECT_TRUE(cache.holdsRoomSet());
    cache.resetRoom(3, 9, 9, 9, 9, 9, 9);
    EXPECT_TRUE(cache.SaveAllRooms(image));
    cache.resetRoom(3, 8, 8, 8, 8, 8, 8);
    // The second save compares against the bytes its first save wrote, not those it loaded.
    EXPECT_TRUE(cache.SaveAllRooms(image)) << "its own earlier save is not another program's change";
    // Told before the write below that room 4 now holds 7s, so the cache's expected bytes match
    // the file afterwards.
    cache.roomSaved(4, {7, 7, 7, 7, 7, 7});
    using test::patternByte;
    // Room 4 of set 1 sits at 0x18714 and then every 0x80; the onDisk record is what the pattern
    // image holds there.
    writeRoomRecord(image, 1, 4, {7, 7, 7, 7, 7, 7},
                    {patternByte(0x18714), patternByte(0x18794), patternByte(0x18814), patternByte(0x18894),
                     patternByte(0x18914), patternByte(0x18994)});
    EXPECT_TRUE(cache.SaveAllRooms(image)) << "a room save it was told of";
    EXPECT_EQ(cache.roomOnDisk(4), (RoomRecord{7, 7, 7, 7, 7, 7}));
}

// Valid UTF-8 is kept as text; any byte not part of a valid sequence is shown as \x followed by
// two upper-case hex digits.
TEST(DisplayPath, NamesThatAreNotTextShowTheirBytes) {
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/tmp/plain.nes", "/tmp/plain.nes"},
        {"/tmp/d\xC3\xA9j\xC3\xA0.nes", "/tmp/d\xC3\xA9j\xC3\xA0.nes"},  // UTF-8 stays text
        {"/tmp/\xFF\xFE"
         "a.nes",
         "/tmp/\\xFF\\xFEa.nes"},
        {"/tmp/\xC3(.nes", "/tmp/\\xC3(.nes"},                  // a lead byte without its follower
        {"/tmp/\xC0\xAF.nes", "/tmp/\\xC0\\xAF.nes"},           // an overlong "/"
        {"/tmp/\xED\xA0\x80.nes", "/tmp/\\xED\\xA0\\x80.nes"},  // a surrogate
        {"/tmp/\xF0\x9F\x8E\xAE.nes", "/tmp/\xF0\x9F\x8E\xAE.nes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(image_messages::displayPath(c.path), c.shown);
    }
}

TEST(ImageHeader, OnlyTheMagicAndTheTrainerFlagDecide) {
    TempDir dir;
    const struct {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> change;
        const char* refusal;  // empty: accepted
    } cases[] = {
        {"iNES", [](std::vector<std::uint8_t>&) {}, ""},
        {"text in the spare bytes",
         [](std::vector<std::uint8_t>& b) { std::fill(b.begin() + 7, b.begin() + 16, 'x'); }, ""},
        {"every flag but the trainer", [](std::vector<std::uint8_t>& b) { b[6] = 0xFB; }, ""},
        {"a trainer", [](std::vector<std::uint8_t>& b) { b[6] |= 0x04; }, "trainer"},
        {"no magic", [](std::vector<std::uint8_t>& b) { b[3] = 0x1B; }, "is not an iNES image"},
        {"lower case", [](std::vector<std::uint8_t>& b) { b[0] = 'n'; }, "is not an iNES image"},
        {"shorter than a header", [](std::vector<std::uint8_t>& b) { b.resize(10); }, "is not an iNES image"},
        {"too short for the rooms", [](std::vector<std::uint8_t>& b) { b.resize(0x19000); }, "too short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path image = test::writeDemoImage(dir);
        std::vector<std::uint8_t> bytes = test::readFile(image);
        c.change(bytes);
        test::writeFile(image, bytes);
        // An empty refusal means the image must be accepted.
        if (std::string_view(c.refusal).empty()) {
            EXPECT_NO_THROW(checkImageForEditing(image));
            continue;
        }
        try {
            checkImageForEditing(image);
            ADD_FAILURE() << "accepted";
        } catch (const ImageError& error) {
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(image.string()), std::string::npos) << error.what();
        }
        // Whether accepted or refused, the check leaves the file exactly as the test wrote it.
        EXPECT_EQ(test::readFile(image), bytes);
    }
}

}  // namespace
}  // namespace varnel
