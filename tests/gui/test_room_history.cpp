// The room's history through the real windows: every kind of edit is one step that "Undo" names and takes
// back and "Redo" makes again; the typing in one box is one step; the history starts afresh where the room is
// opened afresh; a save leaves it, and the caption says whether the room differs from the file. "Copy Room"
// and "Paste Room" carry the six bytes.

#include "tests/gui/room_save_fixture.h"

#include "document/record_clipboard.h"
#include "shell/main_window.h"

#include <QMdiArea>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <functional>

namespace varnel::test {
namespace {

class RoomHistoryTest : public RoomSaveTest {
protected:
    void SetUp() override {
        RoomSaveTest::SetUp();
        // Keys reach only the active window, as on a desktop.
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    }

    QAction* undo() { return action("Undo_Menu"); }
    QAction* redo() { return action("Redo_Menu"); }

    // The room editor is the active window, as after a click on it.
    void activateEditor() {
        app.showChild(&editor());
        ASSERT_EQ(frame().workspace()->activeSubWindow(), editorFrame());
    }
};

// Each kind of edit, made as the user makes it; "Undo" names it and puts the whole room back as it was,
// every control with it; "Redo" makes it again.
TEST_F(RoomHistoryTest, EveryKindOfEditIsOneStepThatUndoNamesAndTakesBack) {
    struct Case {
        const char* name;
        std::function<void(RoomHistoryTest&)> edit;
    };
    const Case cases[] = {
        {"North Door: Locked", [](RoomHistoryTest& t) { t.chooseDoor(Side::North, "DL"); }},
        {"West Door: Fake Wall", [](RoomHistoryTest& t) { t.chooseDoor(Side::West, "DF", true); }},
        {"Enemies", [](RoomHistoryTest& t) { t.choose("Monster_Combo", 70); }},
        {"Enemy Quantity", [](RoomHistoryTest& t) { t.choose("Monster_Quantity_Combo", 3); }},
        {"Item", [](RoomHistoryTest& t) { t.choose("ItemList", 9); }},
        {"Item Position", [](RoomHistoryTest& t) { t.choose("ItemDropAtCombo", 3); }},
        {"Special Properties", [](RoomHistoryTest& t) { t.choose("SpecCombo", 6); }},
        {"Roar", [](RoomHistoryTest& t) { t.choose("RoarCombo", 2); }},
        {"Dark Room", [](RoomHistoryTest& t) { t.check("DarkRoom", !t.shownRoom().darkRoom); }},
        {"Pushable Block", [](RoomHistoryTest& t) { t.check("PushBlock", !t.shownRoom().pushableBlock); }},
        {"Outside Color",
         [](RoomHistoryTest& t) { t.typeInto("Ocolor", t.shownRoom().outerColour == 3 ? "1" : "3"); }},
        {"Layout 12", [](RoomHistoryTest& t) { t.chooseLayout("12"); }},
    };
    openRoom(1, 0x05);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RoomRecord before = shownRecord();
        c.edit(*this);
        const RoomRecord after = shownRecord();
        ASSERT_NE(after, before) << "the edit changed nothing";
        activateEditor();
        EXPECT_TRUE(undo()->isEnabled());
        EXPECT_EQ(shownText(undo()), QString("Undo %1").arg(c.name));
        undo()->trigger();
        EXPECT_EQ(shownRecord(), before);
        EXPECT_TRUE(controlsShow(before));
        EXPECT_EQ(shownText(redo()), QString("Redo %1").arg(c.name));
        redo()->trigger();
        EXPECT_EQ(shownRecord(), after);
        EXPECT_TRUE(controlsShow(after));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// What is typed into one box in a row is one step: the colour typed three times over, an exit typed and
// left. The keys work as the menu does, in whichever room window is active.
TEST_F(RoomHistoryTest, TypingInOneBoxIsOneStepAndTheKeysUndoIt) {
    openRoom(demo::kTunnelRoom);
    const RoomRecord before = shownRecord();
    typeExit("Tunnel_Exit1", "12");
    typeExit("Tunnel_Exit1", "13");
    EXPECT_EQ(shownRecord().roomNS, 0x13);
    EXPECT_EQ(shownText(undo()), "Undo Tunnel Exit 1");
    choose("ItemList", 4);

    activateEditor();
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownRecord().roomNS, 0x13) << "the item, the last step, is undone first";
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownRecord(), before) << "both exits typed are one step";
    EXPECT_EQ(inProperties<QLineEdit>("Tunnel_Exit1")->text(),
              QString::fromStdString(byteToHex(before.roomNS)));
    QTest::keyClick(&editor(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(shownRecord().roomNS, 0x13);
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shownRecord().roomItems & 0x1F, 4);

    openRoom(1, 0x05);
    const std::uint8_t outer = shownRoom().outerColour;
    for (const char* colour : {"1", "2", "3"}) {
        typeInto("Ocolor", colour);
    }
    EXPECT_EQ(shownRoom().outerColour, 3);
    app.showChild(&properties());
    // Ctrl+Z in the colour box itself undoes the step, not just the box's text.
    QTest::keyClick(inProperties("Ocolor"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownRoom().outerColour, outer);
    EXPECT_EQ(inProperties<QLineEdit>("Ocolor")->text(), QString::number(outer));
    EXPECT_FALSE(undo()->isEnabled());
}

// A save leaves the history: undoing past it makes the room differ from the file again, which the captions
// show, and a save then writes the room as it was.
TEST_F(RoomHistoryTest, UndoingPastASaveMakesTheRoomDifferFromTheFileAgain) {
    openRoom(1, 0x05);
    const std::vector<std::uint8_t> original = readFile(image);
    EXPECT_FALSE(caption(editor()).endsWith('*'));
    choose("ItemList", 9);
    EXPECT_EQ(caption(editor()), "Room Editor: 1st Quest, Dungeon 1-6, Room 05*");
    EXPECT_EQ(caption(properties()), "Room Properties*");
    save();
    EXPECT_FALSE(caption(editor()).endsWith('*'));
    EXPECT_FALSE(caption(properties()).endsWith('*'));
    EXPECT_TRUE(undo()->isEnabled()) << "a save does not clear the history";

    activateEditor();
    undo()->trigger();
    EXPECT_TRUE(caption(editor()).endsWith('*'));
    redo()->trigger();
    EXPECT_FALSE(caption(editor()).endsWith('*')) << "back at the saved state";
    undo()->trigger();
    save();
    EXPECT_EQ(readFile(image), original);
    EXPECT_FALSE(caption(editor()).endsWith('*'));
    EXPECT_EQ(messages, QStringList({kRoomSaved, kRoomSaved}));
}

// Where the room is opened afresh its edits are discarded, and so is its history.
TEST_F(RoomHistoryTest, HistoryStartsAfreshWhereTheRoomIsOpenedAfresh) {
    struct Case {
        const char* how;
        std::function<void(RoomHistoryTest&)> reopen;
    };
    const Case cases[] = {
        {"moved away and back",
         [](RoomHistoryTest& t) {
             QTest::mouseClick(t.inEditor<QPushButton>("East_Button"), Qt::LeftButton);
             QTest::mouseClick(t.inEditor<QPushButton>("West_Button"), Qt::LeftButton);
         }},
        {"opened again from the grid", [](RoomHistoryTest& t) { t.openRoom(1, 0x05); }},
        {"its set chosen again", [](RoomHistoryTest& t) { t.action("D1_1")->trigger(); }},
        {"the image opened again", [](RoomHistoryTest& t) { t.openRom(t.image); }},
        {"the windows closed and the room opened again",
         [](RoomHistoryTest& t) {
             t.editorFrame()->close();
             t.openRoom(1, 0x05);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        openRoom(1, 0x05);
        const RoomRecord loaded = shownRecord();
        choose("ItemList", 9);
        ASSERT_TRUE(undo()->isEnabled());
        c.reopen(*this);
        activateEditor();
        EXPECT_EQ(shownRecord(), loaded);
        EXPECT_FALSE(undo()->isEnabled());
        EXPECT_FALSE(redo()->isEnabled());
        EXPECT_FALSE(caption(editor()).endsWith('*'));
    }
}

// "Copy Room" puts the room's six bytes, as a save would write them, on the clipboard, in the editor's own
// type and as text; "Paste Room" makes them the room on screen as one step, written only by a save.
TEST_F(RoomHistoryTest, CopyAndPasteCarryTheSixBytes) {
    openRoom(1, 0x05);
    choose("ItemList", 9);
    const RoomRecord copied = shownRecord();
    activateEditor();
    QTest::keyClick(&editor(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(kRoomMimeType));
    const RoomRecordBytes bytes = recordBytes(copied);
    EXPECT_EQ(data->text(), bytesText(bytes.data(), bytes.size()));

    openRoom(2, 0x40);
    const std::vector<std::uint8_t> before = readFile(image);
    const RoomRecord target = shownRecord();
    activateEditor();
    QTest::keyClick(&editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shownRecord(), copied);
    EXPECT_TRUE(controlsShow(copied));
    EXPECT_EQ(shownText(undo()), "Undo Paste Room");
    EXPECT_EQ(readFile(image), before) << "pasted, not saved";
    undo()->trigger();
    EXPECT_EQ(shownRecord(), target);
    redo()->trigger();
    save();
    EXPECT_EQ(changedBytes(before, readFile(image)), expectedChanges(before, 2, 0x40, copied));

    // Six bytes as text from anywhere paste too; anything else is refused and changes nothing.
    QGuiApplication::clipboard()->setText("3f, 3f 6a 3F 05 20");
    action("Paste_Room_Menu")->trigger();
    EXPECT_EQ(shownRecord(), (RoomRecord{0x3F, 0x3F, 0x6A, 0x3F, 0x05, 0x20}));
    QGuiApplication::clipboard()->setText("3F 3F 6A 3F 05");
    messages.clear();
    action("Paste_Room_Menu")->trigger();
    EXPECT_EQ(messages, QStringList{kNoRoomToPaste});
    EXPECT_EQ(shownRecord(), (RoomRecord{0x3F, 0x3F, 0x6A, 0x3F, 0x05, 0x20}));
}

// The room's items of "Edit" belong to the room windows: elsewhere they rest, and Ctrl+C and Ctrl+V are left
// to whatever has the keyboard.
TEST_F(RoomHistoryTest, RoomItemsWorkOnlyWhileARoomWindowIsActive) {
    openRoom(1, 0x05);
    activateEditor();
    EXPECT_TRUE(action("Copy_Room_Menu")->isEnabled());
    EXPECT_EQ(action("Copy_Room_Menu")->shortcut(), QKeySequence::Copy);
    EXPECT_FALSE(action("Copy_Layout_Menu")->isEnabled());
    app.showChild(&grid());
    EXPECT_FALSE(action("Copy_Room_Menu")->isEnabled());
    EXPECT_FALSE(action("Paste_Room_Menu")->isEnabled());
    EXPECT_TRUE(action("Copy_Room_Menu")->shortcut().isEmpty());
    EXPECT_FALSE(undo()->isEnabled()) << "the grid has no history";
}

}  // namespace
}  // namespace varnel::test
