// What a save may write over. Each save compares the bytes in the file where it writes with the bytes the
// editor last read or wrote there: another program's changes are reported, never silently undone. And no
// save writes bytes the editor holds for another image, or holds for no image at all.

#include "tests/gui/room_save_fixture.h"

#include "columns/column_editor.h"
#include "levels/level_dialog.h"
#include "romdata/image_messages.h"
#include "tests/support/faulty_disk.h"

#include <QLineEdit>
#include <QPushButton>

#include <cerrno>

namespace varnel::test {
namespace {

namespace fs = std::filesystem;

const QString kSaved = QString::fromUtf8(kRoomSaved);

class SaveGuardTest : public RoomSaveTest {
protected:
    // Another program changes one byte of the image.
    void changeElsewhere(std::size_t offset) {
        std::vector<std::uint8_t> bytes = readFile(image);
        bytes.at(offset) ^= 0x5A;
        writeFile(image, bytes);
    }

    // The refusal of a save of `record`, naming the file, the record and how to see the file's contents.
    ::testing::AssertionResult refused(const char* record, std::string_view howToSee) {
        if (messages.size() != 1) {
            return ::testing::AssertionFailure()
                   << messages.size() << " messages: " << messages.join("|").toStdString();
        }
        const QString expected =
            QString(
                "%1 in %2 was changed by another program since the editor last read "
                "or saved it. Nothing was saved. %3")
                .arg(record, pathText(image),
                     QString::fromUtf8(howToSee.data(), static_cast<qsizetype>(howToSee.size())));
        if (messages.front() != expected) {
            return ::testing::AssertionFailure() << messages.front().toStdString();
        }
        return ::testing::AssertionSuccess();
    }

    ColumnEditor& columnEditor() { return app.window<ColumnEditor>(); }
    void goToLayout(const QString& number) {
        columnEditor().findChild<QLineEdit*>("RoomNumber")->setText(number);
        QTest::mouseClick(columnEditor().findChild<QPushButton*>("goButton"), Qt::LeftButton);
    }
    void saveLayout() {
        QTest::mouseClick(columnEditor().findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    }
};

TEST_F(SaveGuardTest, RoomChangedByAnotherProgramIsNotWrittenOver) {
    openRoom(2, 0x3A);
    choose("ItemList", 9);
    changeElsewhere(roomByteOffset(2, 2, 0x3A));  // its enemy byte, say by an emulator's debugger
    const std::vector<std::uint8_t> theirs = readFile(image);
    const RoomRecord cached = doc().roomSet().room(0x3A);
    messages.clear();

    save();

    EXPECT_TRUE(refused("Room 3A of room set 2", image_messages::kSeeRoom));
    EXPECT_EQ(readFile(image), theirs);
    EXPECT_EQ(doc().roomSet().room(0x3A), cached);

    // As the message says, choosing the set again shows the room as the file holds it; then it saves.
    action("D1_2")->trigger();
    EXPECT_TRUE(controlsShow(roomOnDisk(2, 0x3A)));
    choose("ItemList", 9);
    messages.clear();
    save();
    EXPECT_EQ(messages, QStringList{kSaved});
    EXPECT_EQ(roomOnDisk(2, 0x3A).roomMonster, theirs.at(roomByteOffset(2, 2, 0x3A)));
}

// Only the bytes a save writes are compared: another program's change elsewhere is no reason to refuse,
// and is kept.
TEST_F(SaveGuardTest, ChangesWhereASaveDoesNotWriteAreKept) {
    openRoom(1, 0x05);
    choose("ItemList", 9);
    changeElsewhere(roomByteOffset(1, 2, 0x06));
    changeElsewhere(0x8000);
    const std::vector<std::uint8_t> theirs = readFile(image);
    messages.clear();
    save();
    EXPECT_EQ(messages, QStringList{kSaved});
    const auto changes = changedBytes(theirs, readFile(image));
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes.begin()->first, roomByteOffset(1, 4, 0x05));
}

TEST_F(SaveGuardTest, RoomSetChangedByAnotherProgramIsNotWrittenOver) {
    openRom(image);
    action("D2_2")->trigger();
    changeElsewhere(roomByteOffset(4, 5, 0x7F));  // the set's very last byte
    const std::vector<std::uint8_t> theirs = readFile(image);
    messages.clear();
    action("Save_Menu")->trigger();
    EXPECT_TRUE(refused("Room set 4", image_messages::kSeeRoomSet));
    EXPECT_EQ(readFile(image), theirs);

    // Read again, the set is saved, another set's change no reason to refuse.
    action("D2_2")->trigger();
    changeElsewhere(roomByteOffset(3, 0, 0x00));
    messages.clear();
    action("Save_Menu")->trigger();
    EXPECT_EQ(messages, QStringList{kRoomSetSaved});
}

// What this editor wrote itself is what it last wrote there: a room saved, then its set, then the room
// again, all pass.
TEST_F(SaveGuardTest, TheEditorsOwnSavesAreNotAnotherProgramsChanges) {
    openRoom(1, 0x21);
    choose("ItemList", 4);
    save();
    action("Save_Menu")->trigger();
    choose("ItemList", 5);
    save();
    action("Save_Menu")->trigger();
    EXPECT_EQ(messages, QStringList({kSaved, kRoomSetSaved, kSaved, kRoomSetSaved}));
    EXPECT_EQ(roomOnDisk(1, 0x21).roomItems & 0x1F, 5);
}

// A second editor's save, or a patcher that renames its output over the image, is another program too.
TEST_F(SaveGuardTest, ImageReplacedByAnotherFileIsNotWrittenOver) {
    openRoom(1, 0x05);
    const fs::path patched = dir / "patched.nes";
    std::vector<std::uint8_t> bytes = readFile(image);
    bytes.at(roomByteOffset(1, 0, 0x05)) ^= 0x01;
    writeFile(patched, bytes);
    fs::rename(patched, image);
    messages.clear();
    action("Save_Menu")->trigger();
    save();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith("Room set 1 in ")) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith("Room 05 of room set 1 in ")) << messages[1].toStdString();
    EXPECT_EQ(readFile(image), bytes);
}

TEST_F(SaveGuardTest, LevelChangedByAnotherProgramIsNotWrittenOver) {
    openRom(image);
    action("D1_1")->trigger();
    const std::size_t base = 0x19729;  // first quest, level 4
    std::vector<std::uint8_t> theirs;
    bool stayedOpen = false;
    whenModal([&](QWidget* dialog) {
        changeElsewhere(base + 4);  // a byte of the game's that the editor never writes: no reason to refuse
        changeElsewhere(base + 21);
        theirs = readFile(image);
        QTest::mouseClick(dialog->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        stayedOpen = dialog->isVisible();
        QTest::mouseClick(dialog->findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
    });
    frame().levelItem(4)->trigger();
    EXPECT_TRUE(refused("Level 4 of the first quest", image_messages::kSeeLevel));
    EXPECT_TRUE(stayedOpen) << "the edits stay in the dialog";
    EXPECT_EQ(readFile(image), theirs);

    messages.clear();
    whenModal([](QWidget* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    frame().levelItem(4)->trigger();
    EXPECT_EQ(messages, QStringList{kLevelSaved});
    EXPECT_EQ(readFile(image), theirs);
}

TEST_F(SaveGuardTest, LayoutChangedByAnotherProgramIsNotWrittenOver) {
    openRom(image);
    action("Column_Editor_Menu")->trigger();
    goToLayout("0A");
    changeElsewhere(0x16166 + 11);
    const std::vector<std::uint8_t> theirs = readFile(image);
    messages.clear();
    saveLayout();
    EXPECT_TRUE(refused("Layout 0A", image_messages::kSeeLayout));
    EXPECT_EQ(readFile(image), theirs);

    goToLayout("0A");
    messages.clear();
    saveLayout();
    EXPECT_EQ(messages, QStringList{kLayoutSaved});
    EXPECT_EQ(readFile(image), theirs);
}

// The first image's room set could not be read (a read error right after the file was opened): the image is
// not opened at all, so there is nothing to save and no room to open, and nothing is written.
TEST_F(SaveGuardTest, ImageWhoseRoomSetCannotBeReadIsNotOpened) {
    {
        Fault fault;
        fault.call = Call::Pread;
        fault.nth = 1;  // the header is read first, then the room set
        fault.error = EIO;
        FaultyDisk disk(image, fault);
        openRom(image);
        ASSERT_TRUE(disk.fired());
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("Input/output error")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(pathText(image))) << messages[0].toStdString();
    EXPECT_FALSE(doc().isOpen());
    EXPECT_FALSE(action("Editor_Menu")->isEnabled());
    const std::vector<std::uint8_t> before = readFile(image);
    messages.clear();

    action("Save_Menu")->trigger();
    EXPECT_EQ(messages, QStringList{kNoImageOpen});
    EXPECT_EQ(readFile(image), before);

    messages.clear();
    QTest::mouseClick(grid().cell(0x12), Qt::LeftButton);
    QTest::mouseDClick(grid().cell(0x12), Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty()) << "the grid waits for an image";
    EXPECT_FALSE(doc().openRoom());

    // Opened again once the disk reads, the set is there.
    openRom(image);
    messages.clear();
    action("Save_Menu")->trigger();
    EXPECT_EQ(messages, QStringList{kRoomSetSaved});
    EXPECT_EQ(readFile(image), before);
}

// The column editor shows the layout of the image open now: another image opened shows the same layout
// number read from it, unsaved edits gone; an image whose layout cannot be read is not opened, and the column
// editor's codes stay those of the image still open, where a save writes them.
TEST_F(SaveGuardTest, ColumnEditorFollowsTheOpenImageAndNeverSavesAnothersLayout) {
    openRom(image);
    action("Column_Editor_Menu")->trigger();
    goToLayout("0A");
    const fs::path other = makeImage("other.nes", 2);
    {
        std::vector<std::uint8_t> bytes = readFile(other);
        for (std::size_t k = 0; k < 12; ++k) {
            bytes.at(0x16166 + k) = static_cast<std::uint8_t>(0x80 + k);
        }
        writeFile(other, bytes);
    }
    openRom(other);
    const auto& open = doc().openLayout();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->current, 0x0A);
    EXPECT_EQ(open->codes,
              (LayoutColumns{0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B}));

    const fs::path third = makeImage("third.nes", 3);
    {
        Fault fault;
        fault.call = Call::Pread;
        fault.nth = 2;  // the header, the room set, then the column editor's layout
        fault.error = EIO;
        FaultyDisk disk(third, fault);
        openRom(third);
        ASSERT_TRUE(disk.fired());
    }
    EXPECT_EQ(doc().path(), other);
    const std::vector<std::uint8_t> thirdBefore = readFile(third);
    const std::vector<std::uint8_t> otherBefore = readFile(other);
    messages.clear();
    saveLayout();
    EXPECT_EQ(messages, QStringList{kLayoutSaved});
    EXPECT_EQ(readFile(third), thirdBefore);
    EXPECT_EQ(readFile(other), otherBefore);
}

}  // namespace
}  // namespace varnel::test
