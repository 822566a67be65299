// The pictures from the keyboard, as a user without a mouse works: the focus goes into the room grid, the
// level map, the room editor's doors and columns, the column editor's columns and the picker's slots; the
// arrow keys move it, Space acts as a click and Enter as a double-click.

#include "tests/gui/column_editor_fixture.h"
#include "tests/gui/room_editor_fixture.h"

#include "levels/level_dialog.h"
#include "roomdialogs/layout_dialog.h"

#include <QTabBar>

namespace varnel::test {
namespace {

// The control that has the keyboard focus: the application's, or that of a modal dialog, which the offscreen
// platform never makes the active window, although its controls take the focus a click gives them.
QWidget* focusIn(QWidget* dialog) {
    return dialog != nullptr ? dialog->focusWidget() : QApplication::focusWidget();
}

void key(int k, QWidget* dialog = nullptr, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = focusIn(dialog);
    ASSERT_NE(focus, nullptr) << "no control has the keyboard focus";
    QTest::keyClick(focus, static_cast<Qt::Key>(k), modifiers);
}

QString focusName(QWidget* dialog = nullptr) {
    const QWidget* focus = focusIn(dialog);
    return focus != nullptr ? focus->objectName() : QString("<none>");
}

// After a modal dialog, the frame takes the keyboard again.
void backToFrame(QWidget& frame) {
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return QApplication::focusWidget() != nullptr && QApplication::focusWidget()->window() == &frame;
    }));
}

class PictureKeysTest : public RoomEditorTest {
public:
    void SetUp() override {
        RoomEditorTest::SetUp();
        // Keys reach only the active window, as on a desktop.
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    }
};

TEST_F(PictureKeysTest, RoomGridCellsTakeTheFocusAndAnswerArrowsSpaceAndEnter) {
    openRom(image);
    QTest::mouseClick(grid().cell(0x22), Qt::LeftButton);
    ASSERT_EQ(focusName(), "Rm(34)") << "a click gives the cell the focus";

    key(Qt::Key_Right);
    EXPECT_EQ(focusName(), "Rm(35)");
    key(Qt::Key_Down);
    EXPECT_EQ(focusName(), "Rm(51)");
    key(Qt::Key_Left);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(focusName(), "Rm(18)");
    EXPECT_EQ(grid().selectedRoom(), 0x22) << "moving the focus selects nothing";

    key(Qt::Key_Space);
    EXPECT_EQ(grid().selectedRoom(), 0x12);
    EXPECT_EQ(grid().cell(0x12)->color(), kCellGreen);
    EXPECT_EQ(grid().cell(0x22)->color(), kCellBlue);

    // The grid is one stop of Tab: on to "Edit Room", and back to the cell last used.
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "EditRoomButton");
    key(Qt::Key_Backtab, nullptr, Qt::ShiftModifier);
    EXPECT_EQ(focusName(), "Rm(18)");

    key(Qt::Key_Return);
    ASSERT_TRUE(doc().openRoom().has_value());
    EXPECT_EQ(doc().openRoom()->room, 0x12);
    EXPECT_TRUE(editor().isVisible());
}

TEST_F(PictureKeysTest, TheEdgeOfTheGridKeepsTheFocus) {
    openRom(image);
    QTest::mouseClick(grid().cell(0x0F), Qt::LeftButton);
    key(Qt::Key_Right);
    key(Qt::Key_Up);
    EXPECT_EQ(focusName(), "Rm(15)");
}

TEST_F(PictureKeysTest, LevelMapCellsGoOnAndOffTheMapFromTheKeyboard) {
    openRom(image);
    bool seen = false;
    whenModal([&](QWidget* window) {
        auto* dialog = qobject_cast<LevelDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        seen = true;
        auto* tabs = dialog->findChild<QTabBar*>("TabStrip1");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        RoomCell* first = dialog->cell(0x10);
        const QColor before = dialog->cell(0x11)->color();
        QTest::mouseClick(first, Qt::LeftButton);
        EXPECT_EQ(focusName(dialog), "Rm(16)");
        key(Qt::Key_Right, dialog);
        EXPECT_EQ(focusName(dialog), "Rm(17)");
        key(Qt::Key_Space, dialog);
        EXPECT_NE(dialog->cell(0x11)->color(), before) << "Space draws as a click does";
        EXPECT_EQ(dialog->cell(0x11)->accessibleDescription().startsWith("On the level's map"),
                  dialog->cell(0x11)->color() == kCellGreen);
        key(Qt::Key_Return, dialog);
        EXPECT_EQ(dialog->cell(0x11)->color(), before) << "Enter draws as a double-click does";
        dialog->findChild<QPushButton*>("CancelButton")->click();
    });
    action("LP(1)")->trigger();
    EXPECT_TRUE(seen);
}

// The room editor's Tab order goes round the room as it is read; only the picture a side shows takes the
// focus, its door or else its wall.
TEST_F(PictureKeysTest, RoomEditorTabsRoundTheRoomAndArrowsMoveAmongItsPictures) {
    openRoom(1, 0x22);
    const auto sidePicture = [&](char side) {
        for (const char* kind : {"O", "SE", "B", "L", "SH"}) {
            const QString name = QString("D%1_%2").arg(side).arg(kind);
            if (find(editor(), name)->isVisible()) {
                return name;
            }
        }
        return QString("%1_Wall").arg(side);
    };
    QStringList expected = {"JumpButton", "North_Button", sidePicture('N'), "West_Button", sidePicture('W')};
    for (int k = 0; k < 12; ++k) {
        expected << QString("Column(%1)").arg(k);
    }
    expected << sidePicture('E') << "East_Button" << sidePicture('S') << "South_Button";

    QTest::mouseClick(find(editor(), "RoomNoText"), Qt::LeftButton);
    ASSERT_EQ(focusName(), "RoomNoText");
    QStringList order;
    for (int k = 0; k < expected.size(); ++k) {
        key(Qt::Key_Tab);
        order << focusName();
    }
    EXPECT_EQ(order, expected);

    // From the sixth column, left to the fifth, then up to the north side.
    find(editor(), "Column(5)")->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Left);
    EXPECT_EQ(focusName(), "Column(4)");
    key(Qt::Key_Up);
    EXPECT_EQ(focusName(), sidePicture('N'));

    // Enter on a side asks the door dialog, as a click does; afterwards the side keeps the focus.
    bool asked = false;
    whenModal([&](QWidget* dialog) {
        asked = dialog != nullptr && dialog->objectName() == "DoorSelect";
        // "OK" on the door the side has: nothing changes.
        dialog->findChild<QPushButton*>("okButton")->click();
    });
    key(Qt::Key_Return);
    EXPECT_TRUE(asked) << "no door dialog";
    backToFrame(frame());
    EXPECT_EQ(focusName(), sidePicture('N'));

    // Space on a column asks for the room's layout, as a click does.
    find(editor(), "Column(3)")->setFocus(Qt::TabFocusReason);
    bool layout = false;
    whenModal([&](QWidget* dialog) {
        layout = qobject_cast<LayoutDialog*>(dialog) != nullptr;
        dialog->findChild<QPushButton*>("Cancel_Button")->click();
    });
    key(Qt::Key_Space);
    EXPECT_TRUE(layout) << "no layout dialog";
    backToFrame(frame());
}

using ColumnKeysTest = ColumnEditorTest;

TEST_F(ColumnKeysTest, ColumnsAndSlotsAnswerArrowsSpaceAndEnter) {
    QTest::mouseClick(editor().picture(3), Qt::LeftButton);
    ASSERT_EQ(focusName(), "Picture3");
    key(Qt::Key_Right);
    EXPECT_EQ(focusName(), "Picture4");
    EXPECT_EQ(editor().selectedColumn(), 3) << "moving the focus selects nothing";
    key(Qt::Key_Space);
    EXPECT_EQ(editor().selectedColumn(), 4);
    EXPECT_TRUE(editor().picture(4)->isMarked());

    bool picked = false;
    whenModal([&](QWidget* window) {
        auto* picker = qobject_cast<ColumnPicker*>(window);
        ASSERT_NE(picker, nullptr) << "Enter opens the picker, as a double-click does";
        QTest::mouseClick(picker->slot(1), Qt::LeftButton);
        EXPECT_EQ(focusName(picker), "RealPic1");
        key(Qt::Key_Right, picker);
        EXPECT_EQ(focusName(picker), "RealPic2");
        key(Qt::Key_Space, picker);
        EXPECT_TRUE(picker->slot(2)->isMarked());
        EXPECT_EQ(picker->selectedCode(), ColumnPicker::codeAt(0, 2));
        picked = true;
        picker->findChild<QPushButton*>("CancelButton")->click();
    });
    key(Qt::Key_Return);
    EXPECT_TRUE(picked);
}

}  // namespace
}  // namespace varnel::test
