// Where the keyboard focus is in the room editor after the room is drawn anew: Ctrl+Z and Ctrl+Y change a
// side or the whole room under the picture that has the focus, and the focus must stay with what that part
// of the room shows now. Were it to fall through to a direction button, the next Space would leave the room
// and throw its edits away.

#include "tests/gui/layout_dialog_fixture.h"

#include <QRadioButton>

#include <functional>

namespace varnel::test {
namespace {

constexpr int kRoom = 0x22;
// North a locked door, the other sides walls; layout 05.
constexpr RoomRecord kLockedNorth{0xA4, 0x24, 0x01, 0x05, 0x00, 0x00};
// Walls all round.
constexpr RoomRecord kWalledIn{0x24, 0x24, 0x01, 0x05, 0x00, 0x00};

QString focusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString("<none>");
}

void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no control has the keyboard focus";
    QTest::keyClick(focus, static_cast<Qt::Key>(k), modifiers);
}

class RoomFocusTest : public LayoutDialogTest {
public:
    void SetUp() override {
        LayoutDialogTest::SetUp();
        // Keys reach only the active window, as on a desktop.
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    }

    // After a modal dialog, the frame takes the keyboard again.
    void backToFrame() {
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return QApplication::focusWidget() != nullptr &&
                   QApplication::focusWidget()->window() == &frame();
        }));
    }

    // A click on a side's picture, and in the door dialog `option` with "OK".
    void chooseDoorBy(const char* picture, const char* option) {
        whenModal([&](QWidget* modal) {
            ASSERT_EQ(modal, &doors());
            QTest::mouseClick(modal->findChild<QRadioButton*>(option), Qt::LeftButton, {}, QPoint(8, 8));
            QTest::mouseClick(modal->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        });
        clickRoomAt(inEditor(picture)->geometry().center());
        backToFrame();
    }

    // A click on a picture of the room, and in the layout dialog `option`, a layout number for "Normal", and
    // "Select".
    void chooseLayoutBy(const char* picture, const char* option) {
        ASSERT_TRUE(inLayoutDialog(picture, [&](LayoutDialog& dialog) {
            press(dialog, option);
            if (QString(option) == "NormalOption") {
                typeNumber(dialog, "07");
            }
            press(dialog, "okButton");
        }));
        backToFrame();
    }
};

// Every way a side can change under the focus, undone and done again from the keyboard.
TEST_F(RoomFocusTest, UndoAndRedoKeepTheFocusOnWhatTheChangedPartShowsNow) {
    const struct Case {
        const char* name;
        demo::DemoRoom room;
        const RoomRecord* patched;  // written into the room first, or none
        std::function<void(RoomFocusTest&)> edit;
        const char* afterEdit;  // the picture with the focus after the edit, and again after Ctrl+Y
        const char* afterUndo;  // after Ctrl+Z
        const char* spaceOpens;
    } cases[] = {
        {"door to wall",
         {1, kRoom},
         &kLockedNorth,
         [](RoomFocusTest& t) { t.chooseDoorBy("DN_L", "DW"); },
         "N_Wall",
         "DN_L",
         "DoorSelect"},
        {"wall to door",
         {1, kRoom},
         &kWalledIn,
         [](RoomFocusTest& t) { t.chooseDoorBy("N_Wall", "DL"); },
         "DN_L",
         "N_Wall",
         "DoorSelect"},
        {"door to another door",
         {1, kRoom},
         &kLockedNorth,
         [](RoomFocusTest& t) { t.chooseDoorBy("DN_L", "DB"); },
         "DN_B",
         "DN_L",
         "DoorSelect"},
        {"normal to tunnel",
         {1, kRoom},
         &kWalledIn,
         [](RoomFocusTest& t) { t.chooseLayoutBy("Column(3)", "TunnelOption"); },
         "TunnelPic",
         "Column(3)",
         "RoomSelect"},
        {"normal to item stash",
         {1, kRoom},
         &kLockedNorth,
         [](RoomFocusTest& t) { t.chooseLayoutBy("Column(9)", "ItemStashOption"); },
         "ItemStashPic",
         "Column(9)",
         "RoomSelect"},
        {"tunnel to normal", demo::kTunnelRoom, nullptr,
         [](RoomFocusTest& t) { t.chooseLayoutBy("TunnelPic", "NormalOption"); }, "Column(0)", "TunnelPic",
         "RoomSelect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.patched != nullptr) {
            patchRoom(c.room.set, c.room.room, *c.patched);
            openRom(image);
        }
        openRoom(c.room);
        const int room = shownRoomNumber();
        c.edit(*this);
        ASSERT_EQ(focusName(), c.afterEdit) << "after the edit";
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(focusName(), c.afterUndo) << "after Ctrl+Z";
        key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(focusName(), c.afterEdit) << "after Ctrl+Y";
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(focusName(), c.afterUndo) << "after Ctrl+Z again";

        QString asked = "<none>";
        whenModal([&](QWidget* modal) {
            asked = modal != nullptr ? modal->objectName() : asked;
            // "OK" on the side's own door, or "Cancel": nothing changes.
            const char* leave = modal == &doors() ? "okButton" : "Cancel_Button";
            if (modal != nullptr) {
                modal->findChild<QPushButton*>(leave)->click();
            }
        });
        const RoomRecord before = shownRecord();
        key(Qt::Key_Space);
        EXPECT_EQ(asked, c.spaceOpens) << "Space acts on the picture with the focus";
        EXPECT_EQ(shownRoomNumber(), room) << "Space left the room";
        EXPECT_EQ(shownRecord(), before);
        backToFrame();
        EXPECT_EQ(focusName(), c.afterUndo);
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    }
}

// An undo made while the user works in the room properties leaves the focus there.
TEST_F(RoomFocusTest, UndoInTheRoomPropertiesLeavesTheFocusThere) {
    patchRoom(1, kRoom, kLockedNorth);
    openRoom(1, kRoom);
    chooseDoorBy("DN_L", "DW");
    ASSERT_EQ(focusName(), "N_Wall");
    auto* items = inProperties("ItemList");
    QTest::mouseClick(items, Qt::LeftButton);
    QApplication::processEvents();
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    ASSERT_EQ(focusName(), "ItemList");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc().openRoom()->fields.door(Side::North), doorValue(DoorType::Locked, Side::North));
    EXPECT_EQ(focusName(), "ItemList");
}

}  // namespace
}  // namespace varnel::test
