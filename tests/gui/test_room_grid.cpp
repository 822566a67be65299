/*
 * Tests the dungeon room selector grid through its real window. The fixture adds three helpers on
 * top of EditorTest: finding a cell by room number, listing the green cells, and making a
 * double-click. The tests check the grid's fixed layout of 128 cells with row and column headings.
 * They check that clicks select a room only once an image is open, and that the selection and the
 * grid object outlive a change of room set and a close of the window.
 */
#include "tests/gui/editor_fixture.h"

#include "widgets/room_cell.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace varnel::test {
namespace {

class RoomGridTest : public EditorTest {
protected:
    // The object name uses the decimal room number, so room 0x3A is found as "Rm(58)".
    RoomCell* cell(int room) {
        auto* found = grid().findChild<RoomCell*>(QString("Rm(%1)").arg(room));
        EXPECT_NE(found, nullptr) << room;
        return found;
    }

    // Which cells are green, as room numbers.
    std::vector<int> greenCells() {
        std::vector<int> green;
        for (int room = 0; room < 128; ++room) {
            const QColor color = cell(room)->color();
            // Every cell must be blue or green. Any other colour fails the test and is not counted
            // as green.
            EXPECT_TRUE(color == kCellBlue || color == kCellGreen) << room;
            if (color == kCellGreen) {
                green.push_back(room);
            }
        }
        return green;
    }

    // What the user does for a double-click: the first press is a click of its own.
    void doubleClick(int room) {
        QTest::mouseClick(cell(room), Qt::LeftButton);
        QTest::mouseDClick(cell(room), Qt::LeftButton);
    }
};

TEST_F(RoomGridTest, CellsHeadingsAndButtonAreLaidOutAsAGrid) {
    EXPECT_EQ(grid().objectName(), "editorMain");
    EXPECT_EQ(grid().windowTitle(), "Dungeon Room Selector");
    EXPECT_EQ(grid().size(), QSize(454, 280));
    EXPECT_EQ(gridFrame()->minimumSize(), gridFrame()->maximumSize());
    EXPECT_FALSE(gridFrame()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(gridFrame()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    for (int room = 0; room < 128; ++room) {
        // Sixteen cells per row: room 0x3A (58) is column 10, row 3, so its cell sits at x = 40 +
        // 24·10 = 280 and y = 32 + 24·3 = 104.
        const int column = room % 16;
        const int row = room / 16;
        RoomCell* c = cell(room);
        EXPECT_EQ(c->geometry(), QRect(40 + 24 * column, 32 + 24 * row, 17, 17)) << room;
        EXPECT_EQ(c->color(), kCellBlue) << room;
        // The row digit comes first, then the column digit in upper-case hex. Row 3, column 10
        // gives "3A". Rows only go up to 7, so the row is always one digit.
        const QString number = QString("%1%2").arg(row).arg(column, 0, 16).toUpper();
        EXPECT_EQ(c->toolTip(), number);
        EXPECT_EQ(c->accessibleName(), "Room " + number);
    }
    EXPECT_EQ(cell(0x7F)->toolTip(), "7F");
    EXPECT_EQ(cell(0x3A)->accessibleName(), "Room 3A");

    const QString digits = "0123456789ABCDEF";
    // Headings 0–15 run across the top above the columns. Headings 16–23 run down the left side
    // and label rows 0–7.
    for (int i = 0; i < 24; ++i) {
        auto* heading = grid().findChild<QLabel*>(QString("Label(%1)").arg(i));
        ASSERT_NE(heading, nullptr) << i;
        const bool columnHeading = i < 16;
        EXPECT_EQ(heading->text(), QString(digits[columnHeading ? i : i - 16]));
        EXPECT_EQ(heading->geometry(),
                  columnHeading ? QRect(40 + 24 * i, 8, 17, 17) : QRect(16, 32 + 24 * (i - 16), 17, 17));
        EXPECT_TRUE(heading->font().bold());
        EXPECT_EQ(heading->font().pointSize(), 12);
    }

    QPushButton* edit = grid().editRoomButton();
    EXPECT_EQ(edit->objectName(), "EditRoomButton");
    EXPECT_EQ(edit->text(), "Edit Room");
    EXPECT_EQ(edit->geometry(), QRect(192, 240, 65, 25));
    EXPECT_FALSE(edit->isEnabled());
    // A selected room of -1 means no room is selected. Room set 1 is chosen before any image is
    // opened.
    EXPECT_EQ(grid().selectedRoom(), -1);
    EXPECT_EQ(doc().roomSet().roomSet(), 1);
}

TEST_F(RoomGridTest, ClicksBeforeAnImageIsOpenAreIgnored) {
    QTest::mouseClick(cell(0x3A), Qt::LeftButton);
    // Neither a click nor a double-click selects a room until an image is open, and neither raises
    // a message.
    doubleClick(0x12);
    EXPECT_EQ(grid().selectedRoom(), -1);
    EXPECT_TRUE(greenCells().empty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(RoomGridTest, ClickSelectsOneRoomAtATime) {
    openRom(makeImage("rom.nes"));
    QTest::mouseClick(cell(0x3A), Qt::LeftButton);
    EXPECT_EQ(greenCells(), std::vector<int>{0x3A});
    EXPECT_EQ(grid().selectedRoom(), 0x3A);

    QTest::mouseClick(cell(0x3B), Qt::LeftButton);
    EXPECT_EQ(greenCells(), std::vector<int>{0x3B});
    EXPECT_EQ(grid().selectedRoom(), 0x3B);

    // Only the left button selects.
    QTest::mouseClick(cell(0x00), Qt::RightButton);
    EXPECT_EQ(grid().selectedRoom(), 0x3B);

    // A double-click selects just like a click: it replaces the selection and opens no room and no
    // message.
    doubleClick(0x12);
    EXPECT_EQ(greenCells(), std::vector<int>{0x12});
    EXPECT_EQ(grid().selectedRoom(), 0x12);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(RoomGridTest, EditRoomWithoutASelectionSaysSo) {
    openRom(makeImage("rom.nes"));
    ASSERT_TRUE(grid().editRoomButton()->isEnabled());
    QTest::mouseClick(grid().editRoomButton(), Qt::LeftButton);
    EXPECT_EQ(messages, QStringList({"No room has been selected"}));
    EXPECT_EQ(grid().selectedRoom(), -1);
    EXPECT_TRUE(greenCells().empty());

    QTest::mouseClick(cell(0x05), Qt::LeftButton);
    // Once room 0x05 is selected, pressing the button adds no further message, so the count stays
    // at the first one.
    QTest::mouseClick(grid().editRoomButton(), Qt::LeftButton);
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(RoomGridTest, ChoosingARoomSetKeepsTheGridAsItIs) {
    openRom(makeImage("rom.nes"));
    QTest::mouseClick(cell(0x12), Qt::LeftButton);
    // Choosing another room set keeps both the selection and the cell colours.
    action("D2_2")->trigger();
    EXPECT_EQ(greenCells(), std::vector<int>{0x12});
    EXPECT_EQ(grid().selectedRoom(), 0x12);
    EXPECT_EQ(cell(0x12)->toolTip(), "12");
}

TEST_F(RoomGridTest, CloseBoxHidesTheGridUntilTheMenuNeedsItAgain) {
    const auto image = makeImage("rom.nes");
    openRom(image);
    QTest::mouseClick(cell(0x21), Qt::LeftButton);
    RoomGrid* before = &grid();

    gridFrame()->close();
    EXPECT_FALSE(gridFrame()->isVisible());
    EXPECT_TRUE(frame().isVisible());

    action("D1_2")->trigger();
    EXPECT_TRUE(gridFrame()->isVisible());
    // The close box only hides the grid. The same object comes back with its selection, and room
    // set 2 is loaded from the image.
    EXPECT_EQ(&grid(), before);
    EXPECT_EQ(grid().selectedRoom(), 0x21);
    EXPECT_TRUE(cacheHolds(doc().roomSet(), image, 2));

    gridFrame()->close();
    // Opening the image again brings the hidden grid back and keeps room set 2 both checked and
    // current.
    openRom(image);
    EXPECT_TRUE(gridFrame()->isVisible());
    EXPECT_TRUE(action("D1_2")->isChecked());
    EXPECT_EQ(doc().roomSet().roomSet(), 2);
}

}  // namespace
}  // namespace varnel::test
