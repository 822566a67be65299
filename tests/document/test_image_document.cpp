// The document and the image file: what open() takes from a file and what it refuses, and that a save whose
// bytes another program changed writes nothing and leaves the document as it was.

#include "document/image_document.h"
#include "romdata/image_access.h"
#include "tests/document/flipped_records.h"
#include "tests/support/faulty_disk.h"
#include "tests/support/image_fixture.h"

#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::flipped;
using test::TempDir;
using Bytes = std::vector<std::uint8_t>;
using Changes = std::map<std::size_t, std::uint8_t>;
using Lines = std::vector<std::string>;

// Written out rather than taken from the data layer, so that a wrong constant there shows here.
std::size_t roomOffset(int set, int table, int room) {
    // Set 1's six tables start at 0x18710, each 0x80 rooms long, so a set spans 0x300 bytes; for
    // example set 2, table 2, room 0x3A is 0x18710 + 0x300 + 0x100 + 0x3A = 0x18B4A, and the four
    // sets end at 0x19310.
    return 0x18710 + 0x300 * static_cast<std::size_t>(set - 1) + 0x80 * static_cast<std::size_t>(table) +
           static_cast<std::size_t>(room);
}

// The pattern image behind an iNES header without a trainer: every byte differs from its neighbours, so a
// read or write at a wrong offset shows.
fs::path patternImage(const TempDir& dir, const char* name = "pattern.nes") {
    const fs::path image = test::writePatternImage(dir, 0x20010, name);
    Bytes bytes = test::readFile(image);
    // Only the four signature characters are copied, not the literal's closing NUL, and byte 6 is
    // cleared so the trainer flag (0x04, the bit the trainer cases set) is off;
    // writePatternImage's own bytes in those positions would otherwise decide whether the image
    // opens.
    std::copy_n("NES\x1A", 4, bytes.begin());
    bytes[6] = 0;
    test::writeFile(image, bytes);
    return image;
}

// Builds the record the pattern image holds for a room by taking patternByte at the room's offset
// in each table, in table order, so it can be compared with what the document read.
RoomRecord patternRoom(int set, int room) {
    RoomRecordBytes bytes{};
    for (std::size_t table = 0; table < bytes.size(); ++table) {
        bytes[table] = test::patternByte(roomOffset(set, static_cast<int>(table), room));
    }
    return recordFromBytes(bytes);
}

// Maps each table's offset for the room to the byte r has there: the exact bytes a save of r into
// that room should change.
Changes roomChanges(int set, int room, const RoomRecord& r) {
    Changes changes;
    const RoomRecordBytes bytes = recordBytes(r);
    for (std::size_t table = 0; table < bytes.size(); ++table) {
        changes[roomOffset(set, static_cast<int>(table), room)] = bytes[table];
    }
    return changes;
}

// Every signal of the document, in order, with its arguments.
struct SignalLog {
    // Every connection uses context as its receiver, so destroying the log disconnects them all.
    // Single-argument signals pass no b, so for example roomOpened for room 0x21 of set 1 logs
    // "roomOpened 1 33" and layoutChanged logs "layoutChanged 3".
    explicit SignalLog(ImageDocument& doc) {
        const auto note = [this](const std::string& name, int a, int b = -1) {
            seen.push_back(name + " " + std::to_string(a) + (b < 0 ? "" : " " + std::to_string(b)));
        };
        QObject::connect(&doc, &ImageDocument::imageOpened, &context, [this](const QString& path) {
            seen.push_back("imageOpened " + path.toStdString());
        });
        QObject::connect(&doc, &ImageDocument::roomSetLoaded, &context,
                         [=](int s) { note("roomSetLoaded", s); });
        QObject::connect(&doc, &ImageDocument::roomOpened, &context,
                         [=](int s, int r) { note("roomOpened", s, r); });
        QObject::connect(&doc, &ImageDocument::roomChanged, &context,
                         [=](int s, int r) { note("roomChanged", s, r); });
        QObject::connect(&doc, &ImageDocument::layoutChanged, &context,
                         [=](int l) { note("layoutChanged", l); });
        QObject::connect(&doc, &ImageDocument::levelChanged, &context,
                         [=](int q, int l) { note("levelChanged", q, l); });
    }
    // The receiver object of all the log's connections; its lifetime bounds theirs.
    QObject context;
    Lines seen;
};

// Writes each byte as an int, because a std::uint8_t sent to a stream prints as a character.
template <typename Range>
void put(std::ostream& out, const char* name, const Range& bytes) {
    out << name;
    for (const auto b : bytes) {
        out << ' ' << static_cast<int>(b);
    }
    out << '\n';
}

// Everything the document holds, a line each, for checking that a refused command changed none of it.
std::string documentState(ImageDocument& doc) {
    std::ostringstream out;
    out << doc.isOpen() << ' ' << doc.path() << " set " << doc.activeSet() << ' ' << doc.holdsRoomSet()
        << '\n';
    // Both the cached and the on-disk copy of all 128 rooms are listed, so a refused command that
    // touched only one of them still changes the string.
    for (std::int16_t room = 0; room < 128; ++room) {
        put(out, "cache", recordBytes(doc.roomSet().room(room)));
        put(out, "cache on disk", recordBytes(doc.roomSet().roomOnDisk(room)));
    }
    if (const auto& r = doc.openRoom()) {
        out << "room " << r->set << ' ' << r->room << '\n';
        put(out, "record", recordBytes(r->record));
        put(out, "on disk", recordBytes(r->onDisk));
    }
    if (const auto& l = doc.openLevel()) {
        out << "level " << l->id.quest << ' ' << l->id.level << '\n';
        put(out, "map", l->record.map);
        put(out, "map on disk", l->onDisk.map);
    }
    if (const auto& l = doc.openLayout()) {
        out << "layout " << l->current.value_or(-1) << ' ' << l->shown << ' ' << l->image << '\n';
        put(out, "codes", l->codes);
        put(out, "codes on disk", l->onDisk);
    }
    // The columns drawn for each of the layout numbers 0 to 0x3F, which come from the image's
    // saved codes rather than from an unsaved edit.
    for (int layout = 0; layout < 0x40; ++layout) {
        put(out, "drawn", doc.layoutColumns(static_cast<std::uint8_t>(layout)));
    }
    // Count and index together show both an added or dropped command and an undo or redo.
    for (QUndoStack* history : {&doc.roomHistory(), &doc.levelHistory(), &doc.layoutHistory()}) {
        out << "history " << history->count() << ' ' << history->index() << '\n';
    }
    return out.str();
}

// An image open with something unsaved in every window: a room, a level and the column editor's layout.
void openWithEdits(ImageDocument& doc, const fs::path& image) {
    // Leaves one unsaved edit in each of the three histories, so a check that a refused open
    // changed nothing also covers the room, level and layout state, not only an empty document.
    doc.open(image);
    doc.openRoom(0x21);
    doc.editRoom(flipped(doc.openRoom()->record), "Paste Room");
    doc.openLevel(2);
    doc.editLevel(flipped(doc.openLevel()->record), "Boss");
    doc.loadLayout(7, LayoutLoad::MakeCurrent);
    doc.editLayout(flipped(doc.openLayout()->codes), "Column 1");
}

TEST(OpenImage, RefusesAFileItCannotEditAndChangesNothing) {
    // 0x19310 is where the fourth room set ends (0x18710 + 4 × 0x300), so the short case cuts off
    // the last room byte; a null spoil leaves bad.nes unwritten.
    const struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;  // none: there is no file at all
    } cases[] = {
        {"no iNES header", [](Bytes& b) { b[3] = 0x1B; }},
        {"a trainer", [](Bytes& b) { b[6] |= 0x04; }},
        {"one byte short of the room sets", [](Bytes& b) { b.resize(0x19310 - 1); }},
        {"nothing but the header's first bytes", [](Bytes& b) { b.resize(4); }},
        {"empty", [](Bytes& b) { b.clear(); }},
        {"missing", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path good = patternImage(dir);
        const fs::path bad = dir / "bad.nes";
        if (c.spoil) {
            Bytes bytes = test::readFile(good);
            c.spoil(bytes);
            test::writeFile(bad, bytes);
        }
        // A document that never opened an image, holding only a default path, checks that a
        // refused first open does not half-open it.
        ImageDocument fresh;
        fresh.setDefaultPath(dir / "beside.nes");
        const std::string freshBefore = documentState(fresh);
        ImageDocument doc;
        openWithEdits(doc, good);
        const std::string before = documentState(doc);
        // The logs connect only after both snapshots, so they record just what the refused opens
        // emit; every case expects them to stay empty.
        SignalLog freshLog(fresh);
        SignalLog log(doc);

        EXPECT_THROW(fresh.open(bad), ImageError);
        EXPECT_THROW(doc.open(bad), ImageError);
        EXPECT_EQ(documentState(fresh), freshBefore);
        EXPECT_EQ(documentState(doc), before);
        EXPECT_TRUE(freshLog.seen.empty());
        EXPECT_TRUE(log.seen.empty());
    }
}

TEST(OpenImage, ReadsTheOpenRoomAndLayoutAgainFromTheNewImage) {
    TempDir dir;
    const fs::path first = patternImage(dir, "first.nes");
    Bytes bytes = test::readFile(first);
    // In the second image room 21 has layout 07; the codes of layouts 07 and 03 differ from the first's.
    const RoomRecord room{0x24, 0x28, 0x01, 0x07, 0x02, 0x10};
    for (const auto& [offset, value] : roomChanges(1, 0x21, room)) {
        bytes[offset] = value;
    }
    // Layout n's twelve codes start at 0x160EE + 12 × n, so layout 7 covers 0x16142 to 0x1614D and
    // layout 3 covers 0x16112 to 0x1611D.
    for (std::size_t i = 0; i < 12; ++i) {
        bytes[0x160EE + 12 * 7 + i] = static_cast<std::uint8_t>(0x10 + i);
        bytes[0x160EE + 12 * 3 + i] = static_cast<std::uint8_t>(0x30 + i);
    }
    const fs::path second = dir / "second.nes";
    test::writeFile(second, bytes);

    ImageDocument doc;
    doc.open(first);
    doc.openRoom(0x21);
    doc.editRoom(flipped(doc.openRoom()->record), "Paste Room");
    doc.loadLayout(3, LayoutLoad::MakeCurrent);
    doc.editLayout(flipped(doc.openLayout()->codes), "Column 1");
    // Without this difference, the check after the reopen that layout 7 matches the second image
    // could pass on the first image's codes.
    ASSERT_NE(doc.layoutColumns(7), readLayoutRecord(second, 7));
    SignalLog log(doc);
    // The room and layout edits are still unsaved here; the open drops them and their histories
    // and reads room 0x21 and the current layout 3 again from the new file.
    doc.open(second);

    EXPECT_EQ(doc.path().string(), second.string());
    ASSERT_TRUE(doc.openRoom());
    EXPECT_EQ(doc.openRoom()->record, room);
    EXPECT_FALSE(doc.roomModified());
    EXPECT_EQ(doc.roomHistory().count(), 0);
    EXPECT_EQ(doc.layoutColumns(7), readLayoutRecord(second, 7));
    ASSERT_TRUE(doc.openLayout());
    EXPECT_EQ(doc.openLayout()->shown, 3);
    EXPECT_EQ(doc.openLayout()->current, 3);
    EXPECT_EQ(doc.openLayout()->codes, readLayoutRecord(second, 3));
    EXPECT_FALSE(doc.layoutModified());
    EXPECT_EQ(doc.layoutHistory().count(), 0);
    // No levelChanged is expected because no level was open; 33 is room 0x21 in decimal.
    EXPECT_EQ(log.seen, (Lines{"imageOpened " + second.string(), "roomSetLoaded 1", "roomOpened 1 33",
                               "roomChanged 1 33", "layoutChanged 3"}));

    // Both saves now compare with, and write into, the second image only.
    const Bytes firstBytes = test::readFile(first);
    doc.editRoom(flipped(room), "Paste Room");
    doc.saveRoom();
    LayoutColumns codes = doc.openLayout()->codes;
    codes[11] = 0xAB;
    doc.editLayout(codes, "Column 12");
    EXPECT_TRUE(doc.saveLayout());
    // The expected diff is the flipped room's six bytes plus code 11 of layout 3 at 0x160EE + 36 +
    // 11, measured against the second image's bytes as written.
    Changes expected = roomChanges(1, 0x21, flipped(room));
    expected[0x160EE + 12 * 3 + 11] = 0xAB;
    EXPECT_EQ(test::changedBytes(bytes, test::readFile(second)), expected);
    EXPECT_EQ(test::readFile(first), firstBytes);
}

// Before any image is open, choosing a set only records it and signals once: nothing can be saved
// or opened, and the refused set 5 emits nothing.
TEST(OpenImage, BeforeTheFirstImageOnlyTheSetIsChosen) {
    TempDir dir;
    const fs::path image = patternImage(dir);
    ImageDocument doc;
    SignalLog log(doc);
    doc.chooseRoomSet(3);
    EXPECT_EQ(doc.activeSet(), 3);
    EXPECT_FALSE(doc.holdsRoomSet());
    EXPECT_FALSE(doc.saveRoomSet());
    EXPECT_FALSE(doc.saveLayout());
    EXPECT_THROW(doc.openRoom(0), std::logic_error);
    EXPECT_THROW(doc.chooseRoomSet(5), std::out_of_range);
    EXPECT_EQ(log.seen, (Lines{"roomSetLoaded 3"}));

    // Opening keeps the set chosen earlier and loads that set, 3, rather than set 1.
    doc.open(image);
    EXPECT_EQ(doc.activeSet(), 3);
    EXPECT_EQ(doc.roomSet().room(0x45), patternRoom(3, 0x45));
    doc.setDefaultPath(dir / "beside.nes");
    EXPECT_EQ(doc.path().string(), image.string()) << "an open image keeps its path";
}

// A save with an unsaved edit, a byte the save compares before writing, and a byte beside it that it
// leaves alone.
struct Saver {
    const char* name;
    std::function<void(ImageDocument&)> edit;
    std::function<void(ImageDocument&)> save;
    // For the room saver, inside is table 2 of room 0x3A and beside is the same table's room 0x3B.
    std::size_t inside;
    std::size_t beside;
};

void editRoom3A(ImageDocument& doc) {
    doc.chooseRoomSet(2);
    doc.openRoom(0x3A);
    doc.editRoom(flipped(doc.openRoom()->record), "Paste Room");
}

std::vector<Saver> savers() {
    // Quest 1 level records lie 0xFC apart from 0x19435, so level 3 starts at 0x19435 + 0x1F8; its
    // byte 4 is one a level save leaves as it was, and byte 22 one it compares.
    const std::size_t level3 = 0x19435 + 0xFC * 2;
    // 0x160EE + 12 × 0x29 = 0x162DA; offset 11 is layout 0x29's last code and offset 12 is the
    // first code of layout 0x2A.
    const std::size_t layout29 = 0x160EE + 12 * 0x29;
    return {
        {"room", editRoom3A, [](ImageDocument& doc) { doc.saveRoom(); }, roomOffset(2, 2, 0x3A),
         roomOffset(2, 2, 0x3B)},
        {"room set",
         [](ImageDocument& doc) {
             editRoom3A(doc);
             // Puts the edited room into the cached set so that saveRoomSet has something unsaved
             // to write; inside is the last table of set 2 and beside the first byte of set 3.
             doc.storeOpenRoomInCache();
         },
         [](ImageDocument& doc) { EXPECT_TRUE(doc.saveRoomSet()); }, roomOffset(2, 5, 0x00),
         roomOffset(3, 0, 0x00)},
        {"level",
         [](ImageDocument& doc) {
             doc.openLevel(3);
             doc.editLevel(flipped(doc.openLevel()->record), "Boss");
         },
         [](ImageDocument& doc) { doc.saveLevel(); }, level3 + 22, level3 + 4},
        {"layout",
         [](ImageDocument& doc) {
             doc.loadLayout(0x29, LayoutLoad::MakeCurrent);
             doc.editLayout(flipped(doc.openLayout()->codes), "Column 1");
         },
         [](ImageDocument& doc) { EXPECT_TRUE(doc.saveLayout()); }, layout29 + 11, layout29 + 12},
    };
}

TEST(SaveGuard, AChangeByAnotherProgramWhereTheSaveWritesIsRefusedAndOneBesideItKept) {
    // Nowhere must come first: its run records intended, which the Beside run's write is then
    // compared against.
    enum Where { Nowhere, Inside, Beside };
    for (const Saver& s : savers()) {
        Changes intended;  // what the save writes when no other program changed anything
        for (const Where where : {Nowhere, Inside, Beside}) {
            SCOPED_TRACE(testing::Message() << s.name << ", other program's change " << where);
            TempDir dir;
            const fs::path image = patternImage(dir);
            ImageDocument doc;
            doc.open(image);
            s.edit(doc);
            Bytes theirs = test::readFile(image);
            if (where != Nowhere) {
                // Flipping the lowest bit always yields a different value from the one the editor
                // read.
                theirs.at(where == Inside ? s.inside : s.beside) ^= 0x01;
                test::writeFile(image, theirs);
            }
            const std::string before = documentState(doc);
            if (where != Inside) {
                s.save(doc);
                // Diffing against theirs, which already holds the other program's change, means an
                // overwrite of the beside byte would appear in written and differ from intended.
                const Changes written = test::changedBytes(theirs, test::readFile(image));
                if (where == Nowhere) {
                    intended = written;
                }
                // An empty intended would let the Beside run pass even if the save wrote nothing.
                EXPECT_FALSE(intended.empty());
                EXPECT_EQ(written, intended);
                continue;
            }
            try {
                s.save(doc);
                ADD_FAILURE() << "saved over another program's change";
            } catch (const ImageError& error) {
                EXPECT_NE(std::string(error.what()).find("was changed by another program"), std::string::npos)
                    << error.what();
            }
            // On refusal both the file and everything the document holds, histories included, must
            // be exactly as before the save.
            EXPECT_EQ(test::readFile(image), theirs);
            EXPECT_EQ(documentState(doc), before);
        }
    }
}

// Another program renames an image over the path after the editor read it, one whose rooms, levels and
// layouts lie elsewhere (behind a trainer) or that is no iNES image: its bytes where the save compares are
// still those the editor read, but every save refuses it, and neither file changes.
TEST(SaveGuard, AnImageRenamedOverThePathThatCannotBeEditedIsRefusedByEverySave) {
    const struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
        const char* reason;
    } cases[] = {
        {"a trainer", [](Bytes& b) { b[6] |= 0x04; }, "holds a 512-byte trainer"},
        {"no iNES header", [](Bytes& b) { b[0] = 'n'; }, "is not an iNES image"},
    };
    for (const Saver& s : savers()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(s.name) + ", " + c.name);
            TempDir dir;
            const fs::path image = patternImage(dir);
            ImageDocument doc;
            doc.open(image);
            s.edit(doc);
            const Bytes opened = test::readFile(image);
            // The hard link still names the original file after the rename replaces the path, so
            // it shows that the file the editor read was not written to either.
            fs::create_hard_link(image, dir / "opened.nes");  // the file the editor read, kept to compare
            Bytes replacement = opened;
            // Only byte 0 or byte 6 changes, so every byte the save compares still matches; only a
            // fresh header check can refuse the file.
            c.spoil(replacement);
            test::writeFile(dir / "replacement.nes", replacement);
            fs::rename(dir / "replacement.nes", image);
            const std::string before = documentState(doc);
            try {
                s.save(doc);
                ADD_FAILURE() << "saved into a file it cannot edit";
            } catch (const ImageError& error) {
                const std::string message = error.what();
                // A position of zero means the message starts with the path followed by the
                // reason.
                EXPECT_EQ(message.find(image.string() + " " + c.reason), 0U) << message;
                EXPECT_TRUE(message.ends_with(
                    ", so its rooms, levels and layouts do not lie where the editor reads and writes them. "
                    "Nothing was saved."))
                    << message;
            }
            EXPECT_EQ(test::readFile(image), replacement);
            EXPECT_EQ(test::readFile(dir / "opened.nes"), opened);
            EXPECT_EQ(documentState(doc), before);
        }
    }
}

// The header is checked, the room set loaded and the layouts shown read in the open that checked it: an image
// with a trainer renamed over the path right after that open changes nothing of what the document holds.
TEST(OpenImage, ChecksTheHeaderAndReadsEverythingInOneOpen) {
    TempDir dir;
    const fs::path image = patternImage(dir);
    Bytes opened = test::readFile(image);
    opened.at(roomOffset(1, 3, 0x21)) = 0x05;  // room 21 shows layout 05
    test::writeFile(image, opened);
    // The trainer image has every byte inverted apart from a valid header with the trainer flag
    // set; any room, layout or header read taken from it after the rename would differ from
    // opened.
    Bytes trainer = opened;
    for (std::uint8_t& b : trainer) {
        b ^= 0xFF;
    }
    std::copy_n("NES\x1A", 4, trainer.begin());
    trainer[6] = 0x04;
    ImageDocument doc;
    // First opening another image, with room 0x21 open and layout 7 current, makes the open under
    // test read that room and those layouts again from the new file.
    doc.open(patternImage(dir, "first.nes"));
    doc.openRoom(0x21);
    doc.loadLayout(7, LayoutLoad::MakeCurrent);

    test::Fault renameTrainerOver;
    renameTrainerOver.call = test::Call::Open;
    // The action fires after the first open of the path has returned, so only a second open, or a
    // read through the path rather than that handle, would see the trainer image.
    renameTrainerOver.nth = 0;
    renameTrainerOver.afterCall = true;
    renameTrainerOver.act = [&](const fs::path& path) {
        test::writeFile(dir / "trainer.nes", trainer);
        fs::rename(dir / "trainer.nes", path);
    };
    {
        test::FaultyDisk disk(image, renameTrainerOver);
        doc.open(image);
        EXPECT_TRUE(disk.fired());
        // A single open shows that the header check, the room set and the layouts all came through
        // one handle.
        EXPECT_EQ(disk.count(test::Call::Open), 1);
    }
    const auto codesAt = [&](int layout) {
        LayoutColumns codes{};
        std::copy_n(opened.begin() + 0x160EE + 12 * layout, 12, codes.begin());
        return codes;
    };
    for (std::int16_t room = 0; room < 128; ++room) {
        RoomRecordBytes bytes{};
        for (std::size_t table = 0; table < bytes.size(); ++table) {
            bytes[table] = opened.at(roomOffset(1, static_cast<int>(table), room));
        }
        ASSERT_EQ(doc.roomSet().room(room), recordFromBytes(bytes)) << "room " << room;
    }
    EXPECT_EQ(doc.openRoom()->record.roomLayout, 0x05);
    EXPECT_EQ(doc.layoutColumns(0x05), codesAt(0x05));
    // Layout 7 stays shown and current, its codes read from the original bytes.
    EXPECT_EQ(doc.openLayout()->codes, codesAt(7));
}

}  // namespace
}  // namespace varnel
