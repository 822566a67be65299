// The keys of the menus from every child window that can be the active one, pressed where the keyboard is
// after the user brings the window to the front: each key runs the one command its row gives it there, and
// nothing else, whichever menus stand in the bar.

#include "tests/gui/every_window_fixture.h"

#include "checks/dungeon_check_window.h"
#include "dungeonmap/dungeon_map.h"

#include <QMenu>
#include <QMenuBar>

#include <set>

namespace varnel::test {
namespace {

// What a key runs: the same from every window, or one thing in the room windows, another in the column
// editor and a third (none: "") in the others.
struct KeyCase {
    const char* keys;
    const char* elsewhere;
    const char* roomWindows;
    const char* columnEditor;
};

// In the order pressed: Undo before Redo, Copy before Paste, and the keys that bring another window to the
// front after those that need the window itself.
const KeyCase kKeys[] = {
    {"Ctrl+O", "open_menu", "open_menu", "open_menu"},
    {"Ctrl+S", "Save_Cur_Menu", "Save_Cur_Menu", "tileEditor/Save_Menu"},
    {"Ctrl+Z", "", "Undo_Menu", "Undo_Menu"},
    {"Ctrl+Shift+Z", "", "Redo_Menu", "Redo_Menu"},
    {"Ctrl+Z", "", "Undo_Menu", "Undo_Menu"},
    {"Ctrl+Y", "", "Redo_Menu", "Redo_Menu"},
    {"Alt+Backspace", "", "Undo_Menu", "Undo_Menu"},
    {"Ctrl+C", "", "Copy_Room_Menu", "Copy_Layout_Menu"},
    {"Ctrl+V", "", "Paste_Room_Menu", "Paste_Layout_Menu"},
    {"F5", "Play_Test_Menu", "Play_Test_Menu", "Play_Test_Menu"},
    {"Ctrl+M", "Dungeon_Map_Menu", "Dungeon_Map_Menu", "Dungeon_Map_Menu"},
    {"Ctrl+K", "Check_Dungeon_Menu", "Check_Dungeon_Menu", "Check_Dungeon_Menu"},
    {"Ctrl+Tab", "Next_Window_Menu", "Next_Window_Menu", "Next_Window_Menu"},
    {"Ctrl+F6", "Next_Window_Menu", "Next_Window_Menu", "Next_Window_Menu"},
    {"Ctrl+Shift+Tab", "Previous_Window_Menu", "Previous_Window_Menu", "Previous_Window_Menu"},
    {"Ctrl+Shift+F6", "Previous_Window_Menu", "Previous_Window_Menu", "Previous_Window_Menu"},
};

class KeysFromEveryWindow : public EveryWindowTest, public ::testing::WithParamInterface<const char*> {
public:
    // Brings the window to the front by its title bar and puts the keyboard into the window itself where it
    // takes it, out of any text box, where Edit keys have a say of their own.
    void bringToFront(QWidget& window) {
        clickTitle(window);
        if (window.focusPolicy() != Qt::NoFocus) {
            QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(2, 2));
        }
    }

    // Every key the menus in the bar show, in menus and submenus.
    static std::set<QString> keysShown(const QList<QAction*>& items) {
        std::set<QString> keys;
        for (const QAction* item : items) {
            for (const QKeySequence& key : item->shortcuts()) {
                keys.insert(key.toString());
            }
            if (item->menu() != nullptr) {
                keys.merge(keysShown(item->menu()->actions()));
            }
        }
        return keys;
    }

    QStringList expected(const KeyCase& c, const QString& window) {
        const char* name = window == "RoomEditor" || window == "RoomProperties" ? c.roomWindows
                           : window == "tileEditor"                             ? c.columnEditor
                                                                                : c.elsewhere;
        return *name != '\0' ? QStringList{name} : QStringList{};
    }
};

TEST_P(KeysFromEveryWindow, EachKeyRunsTheOneCommandItsRowGivesItHere) {
    const QString name = GetParam();
    QWidget& window = childWindow(name);
    // A step in the room's history and in the layout's, for Undo and Redo to take.
    RoomFields fields = shownRoom();
    fields.darkRoom = !fields.darkRoom;
    doc().editRoomFields(fields, "Dark Room");
    if (name == "tileEditor") {
        LayoutColumns codes = doc().openLayout().value().codes;
        codes[3] = 0x51;
        doc().editLayout(codes, "Column 4");
    }
    // The keys pressed here are all the menus offer, with Ctrl+Q, which ends the editor (below).
    bringToFront(window);
    std::set<QString> pressed = {"Ctrl+Q"};
    for (const KeyCase& c : kKeys) {
        pressed.insert(QKeySequence(c.keys).toString());
    }
    for (const QString& shown : keysShown(frame().menuBar()->actions())) {
        EXPECT_TRUE(pressed.count(shown) == 1) << shown.toStdString() << " is shown but not pressed here";
    }
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.keys);
        bringToFront(window);
        ASSERT_EQ(activeName(), name);
        SCOPED_TRACE("keyboard in " + focusName().toStdString());
        const Triggers triggers(frame());
        press(QKeySequence(c.keys));
        EXPECT_EQ(triggers.fired(), expected(c, name));
    }
}

// The tools a user reaches for from anywhere: the map, the check and the play test, whichever window's menus
// stand in the bar.
TEST_P(KeysFromEveryWindow, MapCheckAndPlayTestAnswerHere) {
    const QString name = GetParam();
    QWidget& window = childWindow(name);
    // Closed, so that the keys must open them.
    if (name != "DungeonMap") {
        app.window<DungeonMap>().parentWidget()->close();
    }
    if (name != "DungeonCheck") {
        app.window<DungeonCheckWindow>().parentWidget()->close();
    }
    bringToFront(window);
    ASSERT_EQ(activeName(), name);
    if (name == "tileEditor") {
        ASSERT_FALSE(frame().menuBar()->actions().contains(action("File_Menu"))) << "its own menus";
    }

    press(QKeySequence("Ctrl+M"));
    EXPECT_TRUE(app.window<DungeonMap>().isVisible());
    EXPECT_EQ(activeName(), "DungeonMap");

    bringToFront(window);
    press(QKeySequence("Ctrl+K"));
    EXPECT_TRUE(app.window<DungeonCheckWindow>().isVisible());
    EXPECT_EQ(activeName(), "DungeonCheck");

    bringToFront(window);
    press(QKeySequence("F5"));
    EXPECT_EQ(launched(), QStringList{pathText(image)});
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// Ctrl+Q leaves from every window, as "Exit" does.
TEST_P(KeysFromEveryWindow, ExitAnswersHere) {
    QWidget& window = childWindow(GetParam());
    bringToFront(window);
    ASSERT_EQ(activeName(), GetParam());
    press(QKeySequence("Ctrl+Q"));
    EXPECT_FALSE(frame().isVisible());
    EXPECT_FALSE(window.isVisible());
}

INSTANTIATE_TEST_SUITE_P(ActiveWindows, KeysFromEveryWindow, ::testing::ValuesIn(kActiveWindows));

}  // namespace
}  // namespace varnel::test
