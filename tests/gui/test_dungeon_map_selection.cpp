// Selecting rooms on the dungeon map as a user does: clicks with and without Shift and Ctrl, Ctrl+A, a rubber
// band, and the frame and the names that show it.

#include "tests/gui/dungeon_map_fixture.h"

namespace varnel::test {
namespace {

TEST_F(DungeonMapTest, ClicksWithShiftAndCtrlMakeTheSelection) {
    openMap();
    struct Step {
        int room;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> selected;
        int inGrid;  // the room the room grid shows selected
    };
    const Step steps[] = {
        {0x22, Qt::NoModifier, {0x22}, 0x22},
        {0x44, Qt::ShiftModifier, blockRooms(0x22, 0x44), 0x44},
        // From the same anchor, Shift makes another rectangle in place of the first.
        {0x03, Qt::ShiftModifier, blockRooms(0x02, 0x23), 0x03},
        {0x66, Qt::ControlModifier,
         [] {
             std::vector<int> rooms = blockRooms(0x02, 0x23);
             rooms.push_back(0x66);
             return rooms;
         }(),
         0x66},
        // Ctrl on a selected room takes it away again.
        {0x66, Qt::ControlModifier, blockRooms(0x02, 0x23), 0x66},
        {0x13, Qt::ControlModifier, {0x02, 0x03, 0x12, 0x22, 0x23}, 0x66},
        {0x7F, Qt::NoModifier, {0x7F}, 0x7F},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "room " << step.room << " modifiers " << step.modifiers.toInt());
        QTest::mouseClick(room(step.room), Qt::LeftButton, step.modifiers);
        EXPECT_EQ(selected(), step.selected);
        EXPECT_EQ(grid().selectedRoom(), step.inGrid);
        EXPECT_EQ(QApplication::focusWidget(), room(step.room));
        for (int r = 0; r < 128; ++r) {
            const bool in = std::find(step.selected.begin(), step.selected.end(), r) != step.selected.end();
            EXPECT_EQ(name(r).contains(", selected: "), in) << name(r).toStdString();
        }
    }
    EXPECT_EQ(map().canvas()->selection().block(), (RoomBlock{15, 7, 1, 1}));
}

TEST_F(DungeonMapTest, CtrlAAndShiftWithArrowsSelectFromTheKeyboard) {
    openMap();
    QTest::mouseClick(room(0x55), Qt::LeftButton);
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selected().size(), 128U);
    EXPECT_EQ(map().canvas()->selection().block(), (RoomBlock{0, 0, 16, 8}));
    EXPECT_TRUE(name(0x00).contains(", selected: "));
    // An arrow alone moves and selects one room; Shift and the arrow twice reach over a passage.
    press(Qt::Key_Left);
    EXPECT_EQ(selected(), std::vector<int>{0x54});
    for (int step = 0; step < 4; ++step) {
        press(Qt::Key_Up, Qt::ShiftModifier);
    }
    EXPECT_EQ(selected(), blockRooms(0x34, 0x54));
    press(Qt::Key_Left, Qt::ShiftModifier);
    press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(selected(), blockRooms(0x33, 0x54));
    EXPECT_EQ(map().canvas()->selection().block(), (RoomBlock{3, 3, 2, 3}));
    EXPECT_EQ(QApplication::focusWidget(), room(0x33));
}

// A rubber band from a room, and one from the ground between the rooms, select every room they touch; with
// Ctrl they add to the selection. The press that starts a band is no click.
TEST_F(DungeonMapTest, ARubberBandSelectsTheRoomsItTouches) {
    openMap();
    map().setZoom(4);
    MapCanvas* canvas = map().canvas();
    const auto drag = [&](QWidget* from, QPoint start, QPoint end, Qt::KeyboardModifiers modifiers) {
        QTest::mousePress(from, Qt::LeftButton, modifiers, from->mapFrom(canvas, start));
        QTest::mouseMove(from, from->mapFrom(canvas, (start + end) / 2));
        QTest::mouseMove(from, from->mapFrom(canvas, end));
        QTest::mouseRelease(from, Qt::LeftButton, modifiers, from->mapFrom(canvas, end));
    };
    QTest::mouseClick(room(0x70), Qt::LeftButton);
    drag(room(0x11), room(0x11)->geometry().center(), room(0x34)->geometry().center(), Qt::NoModifier);
    EXPECT_EQ(selected(), blockRooms(0x11, 0x34));
    EXPECT_EQ(QApplication::focusWidget(), room(0x34));
    EXPECT_EQ(grid().selectedRoom(), 0x34);
    // Shift now extends from the corner the band started at.
    QTest::mouseClick(room(0x55), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(selected(), blockRooms(0x11, 0x55));

    // From the ground in the top left corner, with Ctrl: added to what is selected.
    drag(canvas, QPoint(1, 1), room(0x01)->geometry().center(), Qt::ControlModifier);
    std::vector<int> expected = blockRooms(0x11, 0x55);
    expected.insert(expected.begin(), {0x00, 0x01});
    EXPECT_EQ(selected(), expected);
    // A band over the ground alone, without Ctrl, leaves nothing selected.
    const QPoint gapBelow = room(0x7F)->geometry().bottomRight() + QPoint(1, 1);
    drag(canvas, gapBelow, gapBelow + QPoint(0, -1 - QApplication::startDragDistance()) + QPoint(1, 0),
         Qt::NoModifier);
    EXPECT_TRUE(selected().empty());
}

// The selection is one frame around its rooms: on the sides where it ends, not between its rooms.
TEST_F(DungeonMapTest, TheSelectionShowsAsAFrameAroundItsRooms) {
    openMap();
    map().setZoom(8);
    QTest::mouseClick(room(0x22), Qt::LeftButton);
    QTest::mouseClick(room(0x33), Qt::LeftButton, Qt::ShiftModifier);
    const QColor frameGreen(0, 255, 0);
    struct Case {
        int room;
        SideFlags framed;
    };
    const Case cases[] = {
        {0x22, sideFlag(Side::North) | sideFlag(Side::West)},
        {0x23, sideFlag(Side::North) | sideFlag(Side::East)},
        {0x32, sideFlag(Side::South) | sideFlag(Side::West)},
        {0x33, sideFlag(Side::South) | sideFlag(Side::East)},
        {0x24, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        EXPECT_EQ(room(c.room)->selectionEdges(), c.framed);
        const QImage drawn = room(c.room)->grab().toImage();
        const int w = drawn.width();
        const int h = drawn.height();
        // A quarter along each side, away from the doors and the marks' labels.
        const QPoint onSide[] = {{w / 4, 0}, {3 * w / 4, h - 1}, {w - 1, 3 * h / 4}, {0, 3 * h / 4}};
        for (const Side side : kSides) {
            const bool green = QColor(drawn.pixel(onSide[sideIndex(side)])) == frameGreen;
            EXPECT_EQ(green, (c.framed & sideFlag(side)) != 0) << sideName(side);
        }
    }
}

}  // namespace
}  // namespace varnel::test
