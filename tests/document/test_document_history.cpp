// The room the room editor has open: what becomes a step of its history, what merges, what undo brings back,
// when the history starts afresh, and what a save writes. Rooms of the demo image, so that tunnels and item
// stashes are real.

#include "document/image_document.h"
#include "tests/support/image_fixture.h"
#include "tools/demo_image.h"

#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// Sets are 0x300 bytes from 0x18710, each of six tables 0x80 bytes; roomOffset(2, 5, 0x3A) =
// 0x18710 + 0x300 + 0x280 + 0x3A = 0x18C8A.
std::size_t roomOffset(int set, int table, int room) {
    return 0x18710 + 0x300 * static_cast<std::size_t>(set - 1) + 0x80 * static_cast<std::size_t>(table) +
           static_cast<std::size_t>(room);
}

// Offset-to-byte map a save of this record should produce, matching test::changedBytes only when
// every byte differs from the file's, as the tests that use it arrange.
std::map<std::size_t, std::uint8_t> roomChanges(int set, int room, const RoomRecord& r) {
    std::map<std::size_t, std::uint8_t> changes;
    const RoomRecordBytes bytes = recordBytes(r);
    for (std::size_t table = 0; table < bytes.size(); ++table) {
        changes[roomOffset(set, static_cast<int>(table), room)] = bytes[table];
    }
    return changes;
}

constexpr std::int16_t kLevelRoom = demo::kDoorExamples[0].at.room;  // room 01 of level 1, with doors
constexpr std::int16_t kTunnel = demo::kTunnelRoom.room;
constexpr std::int16_t kStash = demo::kItemStashRoom.room;

class RoomHistory : public ::testing::Test {
protected:
    RoomHistory() {
        const auto note = [this](const char* name, int a, int b) {
            seen.push_back(std::string(name) + " " + std::to_string(a) + " " + std::to_string(b));
        };
        // `context` is the receiver, so the connections end when the fixture is destroyed;
        // roomSetLoaded has no room, and is noted with 0.
        QObject::connect(&doc, &ImageDocument::roomSetLoaded, &context, [=](int s) { note("set", s, 0); });
        QObject::connect(&doc, &ImageDocument::roomOpened, &context,
                         [=](int s, int r) { note("opened", s, r); });
        QObject::connect(&doc, &ImageDocument::roomChanged, &context,
                         [=](int s, int r) { note("changed", s, r); });
    }

    // Opened after the constructor's connections, so any signals from opening also land in `seen`.
    void SetUp() override { doc.open(image); }

    // The room signals since the last call.
    Lines emitted() { return std::exchange(seen, {}); }

    // Puts bytes of our own into the image, then opens it again.
    void reopenWith(const std::map<std::size_t, std::uint8_t>& changes) {
        Bytes bytes = test::readFile(image);
        for (const auto& [offset, value] : changes) {
            bytes[offset] = value;
        }
        test::writeFile(image, bytes);
        doc.open(image);
    }

    // Order matters: `image` is initialised from `dir`, so `dir` must be declared first.
    TempDir dir;
    fs::path image = test::writeDemoImage(dir);
    ImageDocument doc;
    QObject context;
    Lines seen;
};

TEST_F(RoomHistory, EditsAreStepsThatUndoAndRedoTheWholeRecord) {
    // With no room open the edit makes no history step.
    doc.editRoom({1, 2, 3, 4, 5, 6}, "Nothing open");
    EXPECT_EQ(doc.roomHistory().count(), 0);
    doc.openRoom(kLevelRoom);
    const RoomRecord start = doc.openRoom()->record;
    RoomRecord edited = start;
    edited.roomNS ^= 0xE0;
    edited.roomSpecial ^= 0x07;
    emitted();

    doc.editRoom(edited, "North Door: Locked");
    EXPECT_EQ(doc.openRoom()->record, edited);
    EXPECT_EQ(doc.roomHistory().count(), 1);
    EXPECT_EQ(doc.roomHistory().undoText(), "North Door: Locked");
    EXPECT_TRUE(doc.roomModified());
    doc.roomHistory().undo();
    EXPECT_EQ(doc.openRoom()->record, start);
    EXPECT_FALSE(doc.roomModified());
    doc.roomHistory().redo();
    EXPECT_EQ(doc.openRoom()->record, edited);
    // The edit, the undo and the redo each emit one change for room 1 of set 1.
    EXPECT_EQ(emitted(), Lines(3, "changed 1 1"));

    // Room 128 is out of range: it throws and leaves the open room and its history as they were.
    EXPECT_THROW(doc.openRoom(128), std::out_of_range);
    EXPECT_EQ(doc.openRoom()->record, edited);
    EXPECT_EQ(doc.roomHistory().count(), 1);
}

TEST_F(RoomHistory, EditsOfOneBoxInARowMergeIntoOneStep) {
    struct Edit {
        std::uint8_t flip;  // of the start's item code
        MergeKey key;
    };
    constexpr MergeKey kA = MergeKey::OuterColour;
    constexpr MergeKey kB = MergeKey::InnerColour;
    constexpr MergeKey kNone = MergeKey::None;
    const struct Case {
        const char* name;
        std::vector<Edit> edits;
        int steps;
    } cases[] = {
        {"typing in one box", {{1, kA}, {2, kA}, {3, kA}}, 1},
        {"typed back to the start", {{1, kA}, {0, kA}}, 0},
        {"back to the start, then on", {{1, kA}, {0, kA}, {2, kA}}, 1},
        {"another box between", {{1, kA}, {2, kB}, {3, kA}}, 3},
        {"no key never merges", {{1, kNone}, {2, kNone}}, 2},
        {"an edit that changes nothing", {{0, kNone}}, 0},
    };
    doc.openRoom(kLevelRoom);
    const RoomFields start = doc.openRoom()->fields;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.openRoom(kLevelRoom);
        RoomFields fields = start;
        for (const Edit& e : c.edits) {
            // Each flip is applied to the start value, so a flip of 0 puts the item code back to
            // the start.
            fields.itemCode = static_cast<std::uint8_t>(start.itemCode ^ e.flip);
            doc.editRoomFields(fields, "Item", e.key);
        }
        EXPECT_EQ(doc.roomHistory().count(), c.steps);
        EXPECT_EQ(doc.openRoom()->fields, fields);
        // Undoing every step must reach the start and redoing every step the last value, however
        // the edits merged.
        while (doc.roomHistory().canUndo()) {
            doc.roomHistory().undo();
        }
        EXPECT_EQ(doc.openRoom()->fields, start);
        while (doc.roomHistory().canRedo()) {
            doc.roomHistory().redo();
        }
        EXPECT_EQ(doc.openRoom()->fields, fields);
    }
}

// A save ends the step being typed: "Outside Color" 1, 2, save, 3, undo comes back to the 2 the file holds.
TEST_F(RoomHistory, ASaveEndsTheStepBeingTyped) {
    const struct Case {
        const char* name;
        std::function<void(ImageDocument&)> save;
    } cases[] = {
        {"the room", [](ImageDocument& d) { d.saveRoom(); }},
        {"the room set", [](ImageDocument& d) { ASSERT_TRUE(d.saveRoomSet()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.openRoom(kLevelRoom);
        RoomFields fields = doc.openRoom()->fields;
        const auto type = [&](std::uint8_t colour) {
            fields.outerColour = colour;
            doc.editRoomFields(fields, "Outside Color", MergeKey::OuterColour);
        };
        // With a start of 3, this types 0, `saved` becomes 1, and after the save 2 is typed.
        type(static_cast<std::uint8_t>((fields.outerColour + 1) % 4));
        const std::uint8_t saved = static_cast<std::uint8_t>((fields.outerColour + 1) % 4);
        type(saved);
        c.save(doc);
        type(static_cast<std::uint8_t>((saved + 1) % 4));
        // Two steps: 1 and 2 merged into one, then 3 alone, because the save ended the merge.
        EXPECT_EQ(doc.roomHistory().count(), 2);
        doc.roomHistory().undo();
        EXPECT_EQ(doc.openRoom()->fields.outerColour, saved);
        // The file holds `saved`, so undoing back to it leaves the room unmodified.
        EXPECT_FALSE(doc.roomModified());
    }
}

TEST_F(RoomHistory, ChangingTheLayoutReadsItsColumnsAndGivesTheRoomItsSides) {
    // The stash holds bytes no window shows, as images do and the demo does not: a second exit byte other
    // than its exit, and an enemy byte other than the usual one. Layout 05 gets codes of its own.
    std::map<std::size_t, std::uint8_t> ours{{roomOffset(1, 1, kStash), 0x44},
                                             {roomOffset(1, 2, kStash), 0x12}};
    for (std::size_t i = 0; i < 12; ++i) {
        ours[0x160EE + 12 * 5 + i] = static_cast<std::uint8_t>(0xC0 + i);
    }
    const struct Case {
        const char* name;
        std::int16_t room;
        std::uint8_t layout;
        const char* step;
        std::optional<int> ns, we, monster;  // none: as before
    } cases[] = {
        {"normal to normal keeps the doors", kLevelRoom, 0x05, "Layout 05", {}, {}, {}},
        {"tunnel to normal gives walls", kTunnel, 0x05, "Layout 05", 0x24, 0x24, {}},
        {"normal to tunnel gives exits 00", kLevelRoom, 0x3E, "Layout: Tunnel", 0x00, 0x00, 0x6A},
        {"normal to item stash gives exit 00", kLevelRoom, 0x3F, "Layout: Item Stash", 0x00, 0x00, 0x6A},
        {"item stash to tunnel keeps its second exit", kStash, 0x3E, "Layout: Tunnel", {}, 0x44, 0x12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopenWith(ours);
        doc.openRoom(c.room);
        const RoomRecord before = doc.openRoom()->record;
        // Layouts are compared as the low six bits of roomLayout; each case must really change the
        // layout.
        ASSERT_NE(before.roomLayout & 0x3F, c.layout);
        // After opening, the document does not yet hold layout 05 as the image has it; changing to
        // 05 must read it.
        ASSERT_NE(doc.layoutColumns(5), readLayoutRecord(image, 5));
        doc.changeRoomLayout(c.layout);
        const RoomRecord after = doc.openRoom()->record;
        EXPECT_EQ(doc.roomHistory().count(), 1);
        EXPECT_EQ(doc.roomHistory().undoText().toStdString(), c.step);
        EXPECT_EQ(after.roomNS, c.ns.value_or(before.roomNS));
        EXPECT_EQ(after.roomWE, c.we.value_or(before.roomWE));
        EXPECT_EQ(after.roomMonster, c.monster.value_or(before.roomMonster));
        EXPECT_EQ(after.roomLayout & 0x3F, c.layout);
        if (c.layout == 0x05) {
            EXPECT_EQ(doc.layoutColumns(5), readLayoutRecord(image, 5));
        }
        // One undo restores the whole record, sides and enemy included.
        doc.roomHistory().undo();
        EXPECT_EQ(doc.openRoom()->record, before);
    }
}

// The save keeps an item stash's second exit byte, shown nowhere, as the image holds it; choosing the tunnel
// and then the item stash again must not lose it either.
TEST_F(RoomHistory, AnItemStashChangedToATunnelAndBackKeepsItsUnshownByte) {
    reopenWith({{roomOffset(1, 1, kStash), 0x44}});
    doc.openRoom(kStash);
    const RoomRecord loaded = doc.openRoom()->record;
    ASSERT_EQ(loaded.roomWE, 0x44);
    // Through the tunnel and back to the item stash, the record must equal what was loaded, 0x44
    // included.
    doc.changeRoomLayout(kTunnelLayout);
    doc.changeRoomLayout(kItemStashLayout);
    EXPECT_EQ(doc.openRoom()->record, loaded);
    EXPECT_FALSE(doc.roomModified());
}

TEST_F(RoomHistory, PasteIsOneStepThatReadsThePastedLayout) {
    doc.openRoom(kLevelRoom);
    const RoomRecord start = doc.openRoom()->record;
    const RoomRecord pasted{0x24, 0x25, 0x05, 0x81, 0x23, 0x12};
    ASSERT_NE(start, pasted);
    // The pasted record's layout, 0x01, has not been read before the paste; the paste must read
    // it.
    ASSERT_NE(doc.layoutColumns(0x01), readLayoutRecord(image, 0x01));
    doc.pasteRoom(pasted);
    EXPECT_EQ(doc.openRoom()->record, pasted);
    EXPECT_EQ(doc.roomHistory().count(), 1);
    EXPECT_EQ(doc.roomHistory().undoText(), "Paste Room");
    EXPECT_EQ(doc.layoutColumns(0x01), readLayoutRecord(image, 0x01));
    doc.roomHistory().undo();
    EXPECT_EQ(doc.openRoom()->record, start);
}

// The room's own save, or storing it in the cache (memory only) and saving the set: either way exactly the
// room's six bytes change, and the other save then has nothing left to write.
TEST_F(RoomHistory, SavingWritesExactlyTheSixBytesOfTheRoomAndTellsTheCache) {
    const struct {
        int set;
        std::int16_t room;
        bool viaTheSet;
    } cases[] = {{1, 0x00, false}, {2, 0x3A, true}, {3, 0x41, false}, {4, 0x7F, true}};
    for (const auto& [set, room, viaTheSet] : cases) {
        SCOPED_TRACE(testing::Message() << "set " << set << " room " << room << " via the set " << viaTheSet);
        doc.closeRoom();
        // Closing first makes storing in the cache a no-op that returns false.
        EXPECT_FALSE(doc.storeOpenRoomInCache()) << "no room is open";
        doc.chooseRoomSet(set);
        doc.openRoom(room);
        const Bytes before = test::readFile(image);
        RoomRecordBytes read{};
        // The six bytes are read straight from the file to check the open room was loaded from
        // them.
        for (std::size_t table = 0; table < read.size(); ++table) {
            read[table] = before[roomOffset(set, static_cast<int>(table), room)];
        }
        ASSERT_EQ(doc.openRoom()->record, recordFromBytes(read));
        // Inverting every byte makes all six differ, so each shows in the diff.
        for (std::uint8_t& b : read) {
            b = static_cast<std::uint8_t>(b ^ 0xFF);
        }
        const RoomRecord record = recordFromBytes(read);
        doc.editRoom(record, "Everything");
        emitted();
        if (viaTheSet) {
            EXPECT_TRUE(doc.storeOpenRoomInCache());
            // Storing in the cache is memory only: the file is unchanged.
            EXPECT_EQ(test::readFile(image), before);
            EXPECT_EQ(doc.roomSet().room(room), record);
            EXPECT_TRUE(doc.roomModified()) << "the image does not hold it yet";
            EXPECT_TRUE(doc.saveRoomSet());
        } else {
            EXPECT_TRUE(doc.roomModified());
            doc.saveRoom();
        }
        const Bytes saved = test::readFile(image);
        EXPECT_EQ(test::changedBytes(before, saved), roomChanges(set, room, record));
        EXPECT_FALSE(doc.roomModified());
        EXPECT_EQ(doc.roomSet().room(room), record);
        EXPECT_EQ(doc.roomSet().roomOnDisk(room), record);
        const std::string changed = "changed " + std::to_string(set) + " " + std::to_string(room);
        // The set path emits twice, once on store and once on save; the direct save emits once.
        EXPECT_EQ(emitted(), Lines(viaTheSet ? 2 : 1, changed));
        // The other save must find nothing left to write: the file stays as saved.
        if (viaTheSet) {
            doc.saveRoom();
        } else {
            EXPECT_TRUE(doc.saveRoomSet());
        }
        EXPECT_EQ(test::readFile(image), saved);
    }
}

TEST_F(RoomHistory, UndoingPastASaveMakesTheRoomModifiedAndSavingWritesTheOldBytesBack) {
    doc.openRoom(kLevelRoom);
    const RoomRecord start = doc.openRoom()->record;
    RoomRecord edited = start;
    edited.roomMonster ^= 0x3F;
    edited.roomItems ^= 0x1F;
    const Bytes original = test::readFile(image);
    doc.editRoom(edited, "Enemy");
    doc.saveRoom();
    // Only tables 2 and 4 change, since only the enemy and item bytes were edited.
    EXPECT_EQ(test::changedBytes(original, test::readFile(image)),
              (std::map<std::size_t, std::uint8_t>{{roomOffset(1, 2, kLevelRoom), edited.roomMonster},
                                                   {roomOffset(1, 4, kLevelRoom), edited.roomItems}}));
    EXPECT_FALSE(doc.roomModified());
    EXPECT_EQ(doc.roomHistory().count(), 1) << "a save keeps the history";

    doc.roomHistory().undo();
    EXPECT_EQ(doc.openRoom()->record, start);
    // After undo the room differs from what the file holds, so it is modified again.
    EXPECT_TRUE(doc.roomModified());
    doc.saveRoom();
    EXPECT_FALSE(doc.roomModified());
    EXPECT_EQ(test::readFile(image), original);
    // The room save already restored the file, so the set save writes nothing more.
    EXPECT_TRUE(doc.saveRoomSet());
    EXPECT_EQ(test::readFile(image), original);
    doc.roomHistory().redo();
    EXPECT_TRUE(doc.roomModified());
}

TEST_F(RoomHistory, OpeningAnotherRoomOrSetOrClosingStartsAfresh) {
    const struct Case {
        const char* name;
        Lines emits;
        int set;  // of the room open after, 0 for none
        std::int16_t room;
        std::function<void(ImageDocument&)> act;
    } cases[] = {
        {"another room", {"changed 1 1", "opened 1 2", "changed 1 2"}, 1, 2, [](auto& d) { d.openRoom(2); }},
        {"the same room again", {"opened 1 1", "changed 1 1"}, 1, 1, [](auto& d) { d.openRoom(kLevelRoom); }},
        {"another set", {"set 3 0", "opened 3 1", "changed 3 1"}, 3, 1, [](auto& d) { d.chooseRoomSet(3); }},
        {"closing", {"changed 1 1"}, 0, 0, [](auto& d) { d.closeRoom(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from set 1, since the set case leaves set 3 chosen.
        doc.chooseRoomSet(1);
        doc.openRoom(kLevelRoom);
        RoomRecord edited = doc.openRoom()->record;
        edited.roomItems ^= 0x01;
        doc.editRoom(edited, "Item");
        emitted();
        c.act(doc);
        EXPECT_EQ(doc.roomHistory().count(), 0);
        EXPECT_EQ(emitted(), c.emits);
        if (c.set == 0) {
            EXPECT_FALSE(doc.openRoom());
            // With nothing open, the edit makes no step.
            doc.editRoom(edited, "Item");
            EXPECT_EQ(doc.roomHistory().count(), 0);
            continue;
        }
        ASSERT_TRUE(doc.openRoom());
        EXPECT_EQ(doc.openRoom()->set, c.set);
        EXPECT_EQ(doc.openRoom()->room, c.room);
        EXPECT_FALSE(doc.roomModified()) << "the edit is discarded";
        // The discarded edit is gone: the open room equals the cache's copy.
        EXPECT_EQ(doc.openRoom()->record, doc.roomSet().room(c.room));
    }
}

}  // namespace
}  // namespace varnel
