// The user actions the benchmark times, as the user performs them: menu items, clicks and double-clicks on
// the controls the user sees, found by their names.

#include "bench/user_actions.h"

#include "columns/column_editor.h"
#include "document/image_document.h"
#include "roomeditor/room_editor.h"
#include "roommap/room_grid.h"
#include "tools/demo_image.h"
#include "widgets/room_cell.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <array>

namespace varnel::bench {

namespace {

// Two rooms of room set 1 with different layouts and doors, so that each opening redraws the whole room.
constexpr std::int16_t kRoomA = demo::kBossRoom.room;
constexpr std::int16_t kRoomB = demo::kDarkRoom.room;
// Neighbours in a row of room set 1: "Right" leads from the first to the second, "Left" back.
constexpr std::int16_t kWestRoom = demo::kGroupEnemyRoom.room;
constexpr std::int16_t kEastRoom = demo::kDarkRoom.room;
static_assert(kEastRoom == kWestRoom + 1);

std::int16_t alternate(std::int64_t iteration, std::int16_t even, std::int16_t odd) {
    return iteration % 2 == 0 ? even : odd;
}

void useRoomSet1(Session& s) {
    if (s.app.document().activeSet() != 1) {
        s.action("D1_1")->trigger();
    }
}

// The door picture the north side shows, or the plain wall where it shows none.
QWidget* northSide(Session& s) {
    RoomEditor& editor = s.app.window<RoomEditor>();
    for (const char* name : {"DN_O", "DN_SE", "DN_B", "DN_L", "DN_SH"}) {
        if (QWidget* door = s.control(editor, name); door->isVisible()) {
            return door;
        }
    }
    return s.control(editor, "N_Wall");
}

std::vector<UserAction> actionsOfTheGrid() {
    return {
        {"open the image (File > Open Rom)",
         [](Session& s, std::int64_t) { s.action("open_menu")->trigger(); }},
        {"choose a room set (Editor > Select Set)",
         [](Session& s, std::int64_t i) { s.action(i % 2 == 0 ? "D2_2" : "D1_1")->trigger(); }},
        {"select a room in the grid",
         [](Session& s, std::int64_t i) { click(s.app.window<RoomGrid>().cell(i % 2 == 0 ? 0x3A : 0x3B)); }},
        {"open the About box (Help > About)",
         [](Session& s, std::int64_t) {
             const OnModalPainted closer;
             s.action("About_Menu")->trigger();
         }},
    };
}

std::vector<UserAction> actionsOfTheRoomEditor() {
    return {
        {"open a room from the grid (double-click)",
         [](Session& s, std::int64_t i) {
             QTest::mouseDClick(s.app.window<RoomGrid>().cell(alternate(i, kRoomA, kRoomB)), Qt::LeftButton);
         },
         [](Session& s, std::int64_t) {
             useRoomSet1(s);
             s.showRoomGrid();
             s.closeRoom();
         }},
        // Timed from "OK" in the door dialog to the new door on the room's picture.
        {"change a door (Select Door > OK)",
         [](Session& s, std::int64_t i) {
             const OnModalPainted choose([&s, i](QWidget* dialog) {
                 click(s.control(*dialog, i % 2 == 0 ? "DB" : "DL"));
                 s.startTimingNow();
                 click(s.control(*dialog, "okButton"));
             });
             click(northSide(s));
         },
         [](Session& s, std::int64_t) {
             useRoomSet1(s);
             s.openRoom({kRoomA, kRoomB});
         }},
    };
}

std::vector<UserAction> actionsOfLevelsAndLayouts() {
    return {
        {"open a level (Tools > Dungeon Properties)",
         [](Session& s, std::int64_t i) {
             const OnModalPainted closer;
             s.action(i % 2 == 0 ? "LP(1)" : "LP(2)")->trigger();
         },
         [](Session& s, std::int64_t) {
             useRoomSet1(s);
             Session::deleteClosedWindows();
         }},
        {"load a layout in the column editor (Go)",
         [](Session& s, std::int64_t) { click(s.control(s.app.window<ColumnEditor>(), "goButton")); },
         [](Session& s, std::int64_t i) {
             s.showColumnEditor();
             s.control<QLineEdit>(s.app.window<ColumnEditor>(), "RoomNumber")
                 ->setText(i % 2 == 0 ? "0A" : "1B");
         }},
        {"open the column picker (Edit selected column)",
         [](Session& s, std::int64_t) {
             const OnModalPainted closer;
             click(s.control(s.app.window<ColumnEditor>(), "ColumnEdit"));
         },
         [](Session& s, std::int64_t) { s.showColumnEditor(); }},
    };
}

std::vector<UserAction> actionsOfRoomNavigationAndSave() {
    return {
        {"move to a neighbour (Right, Left)",
         [](Session& s, std::int64_t) {
             RoomEditor& editor = s.app.window<RoomEditor>();
             const bool west = s.app.document().openRoom()->room == kWestRoom;
             click(s.control(editor, west ? "East_Button" : "West_Button"));
         },
         [](Session& s, std::int64_t) {
             useRoomSet1(s);
             s.openRoom({kWestRoom, kEastRoom});
         }},
        // Timed from the click on the room's columns to the layout dialog's first frame, and on to the
        // preview of another layout.
        {"open the layout dialog and preview",
         [](Session& s, std::int64_t i) {
             const OnModalPainted preview([&s, i](QWidget* dialog) {
                 s.control<QLineEdit>(*dialog, "RoomNumber")->setText(i % 2 == 0 ? "0A" : "1B");
                 click(s.control(*dialog, "goButton"));
                 QCoreApplication::sendPostedEvents();
                 click(s.control(*dialog, "Cancel_Button"));
             });
             click(s.control(s.app.window<RoomEditor>(), "Column(0)"));
         },
         [](Session& s, std::int64_t) {
             useRoomSet1(s);
             s.openRoom({kRoomA, kRoomB});
         }},
        {"save a room (File > Save (Current Room only))",
         [](Session& s, std::int64_t) { s.action("Save_Cur_Menu")->trigger(); },
         [](Session& s, std::int64_t) {
             useRoomSet1(s);
             s.openRoom({kRoomA, kRoomB});
         },
         "Room Saved!"},
    };
}

// An edit of the open room that the next "Undo" takes back: another door on the north side, from the
// document as the door dialog would send it.
void editNorthDoor(Session& s, std::int64_t i) {
    ImageDocument& document = s.app.document();
    RoomFields fields = document.openRoom()->fields;
    fields.setDoor(Side::North, i % 2 == 0 ? DoorType::Bombable : DoorType::Shutters);
    document.editRoomFields(fields, "North Door");
}

void prepareRoomHistory(Session& s, std::int64_t i, bool thenUndo) {
    useRoomSet1(s);
    s.openRoom({kRoomA, kRoomB});
    s.app.showChild(&s.app.window<RoomEditor>());
    editNorthDoor(s, i);
    if (thenUndo) {
        s.action("Undo_Menu")->trigger();
    }
}

// Undo and redo, each with the repaint of every window that shows the record.
std::vector<UserAction> actionsOfTheHistory() {
    return {
        {"undo a door change (Edit > Undo)",
         [](Session& s, std::int64_t) { s.action("Undo_Menu")->trigger(); },
         [](Session& s, std::int64_t i) { prepareRoomHistory(s, i, false); }},
        {"redo a door change (Edit > Redo)",
         [](Session& s, std::int64_t) { s.action("Redo_Menu")->trigger(); },
         [](Session& s, std::int64_t i) { prepareRoomHistory(s, i, true); }},
        {"undo a column change (Edit > Undo)",
         [](Session& s, std::int64_t) { s.action("Undo_Menu")->trigger(); },
         [](Session& s, std::int64_t i) {
             s.showColumnEditor();
             ImageDocument& document = s.app.document();
             LayoutColumns codes = document.openLayout()->codes;
             codes[4] = i % 2 == 0 ? 0x77 : 0x98;
             document.editLayout(codes, "Column 5");
         }},
    };
}

}  // namespace

std::vector<UserAction> userActions() {
    std::vector<UserAction> all = actionsOfTheGrid();
    for (auto more : {actionsOfTheRoomEditor(), actionsOfRoomNavigationAndSave(), actionsOfLevelsAndLayouts(),
                      actionsOfTheHistory()}) {
        all.insert(all.end(), more.begin(), more.end());
    }
    return all;
}

}  // namespace varnel::bench
