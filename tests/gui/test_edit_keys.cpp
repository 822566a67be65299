// The Edit keys as a user presses them: each key goes to the control that has the keyboard focus after the
// clicks the user made, never straight to a window. In a text box Ctrl+Z first takes back what is typed and
// not sent yet, then the window's steps; Ctrl+C copies the box's selection, else the record; in the boxes
// that only lead somewhere, Ctrl+V pastes the record. A click on a picture leaves the keys with the window,
// a save ends the step being typed, and a screen reader hears the modified mark.

#include "tests/gui/room_save_fixture.h"

#include "document/record_clipboard.h"
#include "roomeditor/room_editor.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMimeData>

namespace varnel::test {
namespace {

class EditKeysTest : public RoomSaveTest {
protected:
    void SetUp() override {
        RoomSaveTest::SetUp();
        // Keys reach only the active window, as on a desktop.
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    }

    // A key where the user's key goes: to the control that has the keyboard focus.
    static void press(const QKeySequence& key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no control has the keyboard focus";
        QTest::keySequence(focus, key);
        QApplication::processEvents();
    }
    static void type(const QString& text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, text);
    }
    template <typename Widget>
    static void clickInto(Widget* control) {
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(4, control->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), control) << control->objectName().toStdString();
    }
    static QKeySequence keys(QKeyCombination combination) { return QKeySequence(combination); }
    static std::optional<RoomRecord> roomOnClipboard() {
        return roomFromMimeData(QGuiApplication::clipboard()->mimeData());
    }
};

const QKeySequence kUndo(Qt::CTRL | Qt::Key_Z);
const QKeySequence kRedo(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
const QKeySequence kRedoY(Qt::CTRL | Qt::Key_Y);
const QKeySequence kCopy(Qt::CTRL | Qt::Key_C);
const QKeySequence kPaste(Qt::CTRL | Qt::Key_V);
const QKeySequence kSave(Qt::CTRL | Qt::Key_S);

// After a door change made by a click, in the window and then in "Jump to room", every Edit key acts on the
// room; typing in the box is taken back first.
TEST_F(EditKeysTest, TheJumpBoxLeavesTheEditKeysToTheRoom) {
    openRoom(1, 0x22);
    const RoomRecord start = shownRecord();
    chooseDoor(Side::North, shownRoom().northDoor == highDoorValue(DoorType::Locked) ? "DB" : "DL");
    const RoomRecord locked = shownRecord();
    ASSERT_NE(locked, start);
    // The door dialog has gone, and the frame is the active window again, as the desktop makes it.
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return QApplication::focusWidget() != nullptr && QApplication::focusWidget()->window() == &frame();
    }));
    ASSERT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        << "a click on a picture leaves the keys with the window";
    press(kUndo);
    EXPECT_EQ(shownRecord(), start);
    press(kRedoY);
    EXPECT_EQ(shownRecord(), locked);

    auto* jump = inEditor<QLineEdit>("RoomNoText");
    clickInto(jump);
    press(kUndo);
    EXPECT_EQ(shownRecord(), start);
    press(kRedo);
    EXPECT_EQ(shownRecord(), locked);
    press(kCopy);
    EXPECT_EQ(roomOnClipboard(), locked);

    jump->selectAll();
    press(kCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "22") << "a selection is the box's to copy";

    const RoomRecord pasted{0x24, 0x25, 0x05, 0x81, 0x23, 0x12};
    QGuiApplication::clipboard()->setMimeData(roomMimeData(pasted));
    press(kPaste);
    EXPECT_EQ(shownRecord(), pasted);
    EXPECT_EQ(jump->text(), "22");

    type("3");
    press(kUndo);
    EXPECT_EQ(jump->text(), "22") << "the typing first";
    EXPECT_EQ(shownRecord(), pasted);
    press(kUndo);
    EXPECT_EQ(shownRecord(), locked) << "then the paste";
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// An exit typed and not yet sent is taken back by Ctrl+Z before any step of the room; leaving the box then
// sends nothing, and the room's own steps stay to be redone.
TEST_F(EditKeysTest, CtrlZTakesBackAnExitBeingTypedBeforeTheRoomsSteps) {
    openRoom(demo::kTunnelRoom);
    const RoomRecord start = shownRecord();
    choose("ItemList", (shownRoom().itemCode + 1) % 32);
    const RoomRecord withItem = shownRecord();
    auto* exit = inProperties<QLineEdit>("Tunnel_Exit1");
    const QString exitText = exit->text();
    ASSERT_NE(exitText, "12");
    clickInto(exit);
    exit->selectAll();
    type("12");
    press(kUndo);
    EXPECT_EQ(exit->text(), exitText);
    EXPECT_EQ(shownRecord(), withItem) << "the item change is not undone";
    press(kUndo);
    EXPECT_EQ(shownRecord(), start);
    inProperties("ItemList")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(shownRecord(), start) << "leaving the box sends nothing";
    press(kRedo);
    EXPECT_EQ(shownRecord(), withItem);
}

// An edit of the room, typing in a box, then Ctrl+Z twice takes back the typing and then the edit; a redo
// makes again what was taken back last first: the edit, and only then the typing.
TEST_F(EditKeysTest, RedoMakesAgainFirstWhatWasTakenBackLast) {
    const struct Case {
        const char* name;
        demo::DemoRoom room;
        bool inEditor;  // the box is the room editor's, else the room properties'
        const char* box;
        const char* typed;
        QKeySequence redo;
    } cases[] = {
        {"Jump to room, Ctrl+Y", {1, 0x22}, true, "RoomNoText", "4", kRedoY},
        {"Jump to room, Ctrl+Shift+Z", {1, 0x22}, true, "RoomNoText", "4", kRedo},
        {"a tunnel exit, Ctrl+Y", demo::kTunnelRoom, false, "Tunnel_Exit1", "12", kRedoY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openRoom(c.room);
        const RoomRecord start = shownRecord();
        if (c.inEditor) {
            chooseDoor(Side::North, shownRoom().northDoor == highDoorValue(DoorType::Locked) ? "DB" : "DL");
        } else {
            choose("ItemList", (shownRoom().itemCode + 1) % 32);
        }
        const RoomRecord edited = shownRecord();
        ASSERT_NE(edited, start);
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return QApplication::focusWidget() != nullptr &&
                   QApplication::focusWidget()->window() == &frame();
        }));
        auto* box = c.inEditor ? inEditor<QLineEdit>(c.box) : inProperties<QLineEdit>(c.box);
        const QString shown = box->text();
        clickInto(box);
        box->selectAll();
        type(c.typed);

        press(kUndo);
        EXPECT_EQ(box->text(), shown) << "the typing is taken back first";
        EXPECT_EQ(shownRecord(), edited);
        press(kUndo);
        EXPECT_EQ(shownRecord(), start) << "then the edit";
        press(c.redo);
        EXPECT_EQ(shownRecord(), edited) << "the edit, taken back last, comes back first";
        EXPECT_EQ(box->text(), shown);
        press(c.redo);
        EXPECT_EQ(box->text(), c.typed) << "then the typing";
        EXPECT_EQ(shownRecord(), edited);
        EXPECT_EQ(shownRoomNumber(), c.room.room);
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    }
}

// "Outside Color" 1 -> 2, Ctrl+S, 3, Ctrl+Z: the colour saved, 2, is one undo away, and the caption has no
// mark, for the room is as the file holds it.
TEST_F(EditKeysTest, ASaveEndsTheStepBeingTyped) {
    RoomRecord room{0x3D, 0x1D, 0x3D, 0x0F, 0x3A, 0x31};
    patchRoom(1, 0x22, room);
    openRoom(1, 0x22);
    ASSERT_EQ(shownRoom().outerColour, 1);
    auto* colour = inProperties<QLineEdit>("Ocolor");
    clickInto(colour);
    colour->selectAll();
    type("2");
    press(kSave);
    EXPECT_EQ(messages, QStringList({kRoomSaved}));
    EXPECT_EQ(roomOnDisk(1, 0x22).roomNS & 3, 2);
    colour->selectAll();
    type("3");
    press(kUndo);
    EXPECT_EQ(shownRoom().outerColour, 2);
    EXPECT_EQ(colour->text(), "2");
    EXPECT_FALSE(caption(editor()).endsWith('*'));
    EXPECT_FALSE(caption(properties()).endsWith('*'));
    press(kUndo);
    EXPECT_EQ(shownRoom().outerColour, 1);
}

// A screen reader hears the same mark the caption shows, on the frames of the workspace.
TEST_F(EditKeysTest, TheModifiedMarkIsInTheAccessibleNames) {
    openRoom(1, 0x22);
    const QString clean = RoomEditor::caption(1, 0x22);
    EXPECT_EQ(spokenName(editorFrame()), clean);
    EXPECT_EQ(spokenName(propertiesFrame()), "Room Properties");
    choose("Monster_Combo", (shownRoom().enemyListIndex + 1) % 128);
    EXPECT_EQ(spokenName(editorFrame()), clean + "*");
    EXPECT_EQ(spokenName(propertiesFrame()), "Room Properties*");
    action("Undo_Menu")->trigger();
    EXPECT_EQ(spokenName(editorFrame()), clean);
    EXPECT_EQ(spokenName(propertiesFrame()), "Room Properties");
}

}  // namespace
}  // namespace varnel::test
