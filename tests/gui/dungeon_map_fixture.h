#pragma once

#include "tests/gui/room_editor_fixture.h"

#include "dungeonmap/dungeon_map.h"
#include "dungeonmap/map_canvas.h"
#include "dungeonmap/map_links.h"
#include "dungeonmap/map_passage_button.h"
#include "dungeonmap/map_room_button.h"
#include "romdata/level_record.h"

#include <QScrollArea>

#include <vector>

namespace varnel::test {

// A fresh editor on a copy of the demo image with the dungeon map opened from the Tools menu, and a count of
// how often each room's picture has been drawn.
class DungeonMapTest : public RoomEditorTest {
public:
    DungeonMap& openMap() {
        if (!doc().isOpen()) {
            openRom(image);
        }
        action("Dungeon_Map_Menu")->trigger();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame()));
        DungeonMap& map = app.window<DungeonMap>();
        drawAll();
        return map;
    }
    DungeonMap& map() { return app.window<DungeonMap>(); }
    MapRoomButton* room(int number) { return map().roomButton(number); }
    MapPassageButton* passage(int number, Side side) { return map().canvas()->passage(number, side); }
    QString name(int number) { return room(number)->accessibleName(); }
    QScrollArea* scroll() { return map().findChild<QScrollArea*>("MapScroll"); }
    QWidget* mapFrame() { return map().parentWidget(); }
    // A key as the user presses it: to whatever has the focus.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    }
    // The rooms selected on the map, in room order.
    std::vector<int> selected() {
        std::vector<int> rooms;
        for (int r = 0; r < 128; ++r) {
            if (map().canvas()->selection().contains(r)) {
                rooms.push_back(r);
            }
        }
        return rooms;
    }
    // Paints every room as the screen would.
    void drawAll() { (void)map().canvas()->grab(); }
    std::vector<int> draws() {
        std::vector<int> counts;
        for (int r = 0; r < 128; ++r) {
            counts.push_back(room(r)->pictureDraws());
        }
        return counts;
    }
    // The rooms drawn again since `before`.
    std::vector<int> drawnSince(const std::vector<int>& before) {
        drawAll();
        std::vector<int> drawn;
        const std::vector<int> now = draws();
        for (int r = 0; r < 128; ++r) {
            if (now[static_cast<std::size_t>(r)] != before[static_cast<std::size_t>(r)]) {
                drawn.push_back(r);
            }
        }
        return drawn;
    }
    LevelRecord levelOnDisk(int quest, int level) { return readLevelRecord(image, quest, level); }
};

// The rooms of a block, row by row: the expectation of a selection.
inline std::vector<int> blockRooms(int first, int last) {
    std::vector<int> rooms;
    for (int row = first / 16; row <= last / 16; ++row) {
        for (int column = first % 16; column <= last % 16; ++column) {
            rooms.push_back(row * 16 + column);
        }
    }
    return rooms;
}

}  // namespace varnel::test
