// "Window" as a user of a program with many windows expects it: a room opened from the grid takes the
// keyboard in "Jump to room", the list of the windows on screen brings one to the front, Next and Previous
// Window go round them from the keyboard, and Cascade and Tile arrange them.

#include "tests/gui/every_window_fixture.h"

#include "checks/dungeon_check_window.h"
#include "dungeonmap/dungeon_map.h"

#include <QMenuBar>
#include <QPushButton>

#include <set>

namespace varnel::test {
namespace {

class WindowMenuTest : public EveryWindowTest {
public:
    // The windows "Window" lists, as the user reads them, the checked one marked "> ".
    QStringList listed() {
        emit frame().findChild<QMenu*>("Window_Menu")->aboutToShow();
        QStringList shown;
        for (int k = 1; k <= 9; ++k) {
            const QAction* item = action(QString("Open_Window(%1)").arg(k).toUtf8().constData());
            if (item->isVisible()) {
                shown << (item->isChecked() ? "> " : "") + shownText(item);
            }
        }
        return shown;
    }

    // The names of the windows brought to the front by pressing `keys` over and over.
    QStringList goRound(const QKeySequence& keys, int times) {
        QStringList visited;
        for (int k = 0; k < times; ++k) {
            press(keys);
            visited << activeName();
        }
        return visited;
    }

    QString roomEditorCaption() { return RoomEditor::caption(1, 0x22); }
};

// However the grid opens a room, the room editor is the window in front and the keyboard is in its "Jump to
// room", the room's number selected, so that the number typed next goes there.
TEST_F(RoomEditorTest, ARoomOpenedFromTheGridTakesTheKeyboardInJumpToRoom) {
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    openRom(image);
    struct Way {
        const char* name;
        std::function<void()> open;
    };
    const Way ways[] = {
        {"Enter on the cell",
         [&] {
             QTest::mouseClick(grid().cell(0x21), Qt::LeftButton);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         }},
        {"a double-click", [&] { QTest::mouseDClick(grid().cell(0x22), Qt::LeftButton); }},
        {"Edit Room",
         [&] {
             QTest::mouseClick(grid().cell(0x22), Qt::LeftButton);
             QTest::mouseClick(grid().findChild<QPushButton*>("EditRoomButton"), Qt::LeftButton);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // From another room, so that the opening shows.
        doc().openRoom(0x05);
        way.open();
        ASSERT_EQ(shownRoomNumber(), 0x22);
        EXPECT_EQ(frame().workspace()->activeSubWindow(), editorFrame());
        EXPECT_TRUE(properties().isVisible());
        auto* jump = inEditor<QLineEdit>("RoomNoText");
        ASSERT_EQ(QApplication::focusWidget(), jump);
        EXPECT_EQ(jump->selectedText(), "22");

        QTest::keyClicks(QApplication::focusWidget(), "3a");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(shownRoomNumber(), 0x3A);
        EXPECT_EQ(caption(editor()), RoomEditor::caption(1, 0x3A));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// The list names the windows on screen in the order they were first opened, checks the one in front and
// brings the one chosen to the front; a window's modified mark shows in it.
TEST_F(WindowMenuTest, TheListShowsTheWindowsOnScreenAndBringsTheOneChosenToTheFront) {
    const QString map = app.window<DungeonMap>().windowTitle();
    EXPECT_EQ(listed(), QStringList({"1 Dungeon Room Selector", "2 " + roomEditorCaption(),
                                     "3 Room Properties", "4 " + map, "> 5 Check Dungeon"}));

    action("Open_Window(2)")->trigger();
    EXPECT_EQ(activeName(), "RoomEditor");
    EXPECT_EQ(listed(), QStringList({"1 Dungeon Room Selector", "> 2 " + roomEditorCaption(),
                                     "3 Room Properties", "4 " + map, "5 Check Dungeon"}));

    RoomFields fields = shownRoom();
    fields.darkRoom = !fields.darkRoom;
    doc().editRoomFields(fields, "Dark Room");
    action("Open_Window(1)")->trigger();
    EXPECT_EQ(activeName(), "editorMain");
    EXPECT_EQ(listed(), QStringList({"> 1 Dungeon Room Selector", "2 " + roomEditorCaption() + "*",
                                     "3 Room Properties*", "4 " + map, "5 Check Dungeon"}));

    // Closed windows leave the list; the column editor takes the grid's place in it.
    app.window<DungeonCheckWindow>().parentWidget()->close();
    properties().parentWidget()->close();
    action("Column_Editor_Menu")->trigger();
    EXPECT_EQ(listed(), QStringList({"1 " + map, "> 2 Column Editor: Room 00"}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// Next and Previous Window go round the windows on screen in the list's order, from the keyboard as from the
// menu, and skip a window that is not on screen.
TEST_F(WindowMenuTest, NextAndPreviousWindowGoRoundTheWindowsOnScreen) {
    struct Case {
        const char* keys;
        QStringList visited;
    };
    const QStringList forward = {"RoomEditor", "RoomProperties", "DungeonMap", "DungeonCheck", "editorMain"};
    const QStringList back = {"DungeonCheck", "DungeonMap", "RoomProperties", "RoomEditor", "editorMain"};
    const Case cases[] = {
        {"Ctrl+Tab", forward},
        {"Ctrl+F6", forward},
        {"Ctrl+Shift+Tab", back},
        {"Ctrl+Shift+F6", back},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        clickTitle(grid());
        ASSERT_EQ(activeName(), "editorMain");
        EXPECT_EQ(goRound(QKeySequence(c.keys), 5), c.visited);
    }

    clickTitle(grid());
    action("Next_Window_Menu")->trigger();
    EXPECT_EQ(activeName(), "RoomEditor");
    action("Previous_Window_Menu")->trigger();
    EXPECT_EQ(activeName(), "editorMain");

    app.window<DungeonMap>().parentWidget()->close();
    clickTitle(properties());
    EXPECT_EQ(goRound(QKeySequence("Ctrl+Tab"), 2), QStringList({"DungeonCheck", "editorMain"}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// Cascade sets the windows on screen one below and beside the other, each title bar in view; Tile gives each
// a place of its own in the workspace.
TEST_F(WindowMenuTest, CascadeAndTileArrangeTheWindowsOnScreen) {
    const auto corners = [this] {
        std::vector<QPoint> at;
        for (const QMdiSubWindow* child : frame().workspace()->subWindowList()) {
            if (child->isVisible()) {
                at.push_back(child->pos());
            }
        }
        return at;
    };
    action("Cascade_Menu")->trigger();
    std::vector<QPoint> cascaded = corners();
    ASSERT_EQ(cascaded.size(), 5U);
    std::sort(cascaded.begin(), cascaded.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
    for (std::size_t k = 1; k < cascaded.size(); ++k) {
        EXPECT_GT(cascaded[k].x(), cascaded[k - 1].x()) << k;
        EXPECT_GT(cascaded[k].y(), cascaded[k - 1].y()) << k;
    }

    action("Tile_Menu")->trigger();
    const std::vector<QPoint> tiled = corners();
    const std::set<std::pair<int, int>> distinct = [&] {
        std::set<std::pair<int, int>> seen;
        for (const QPoint& at : tiled) {
            seen.insert({at.x(), at.y()});
        }
        return seen;
    }();
    EXPECT_EQ(distinct.size(), tiled.size());
    const QRect workspace = frame().workspace()->viewport()->rect();
    for (const QPoint& at : tiled) {
        EXPECT_TRUE(workspace.contains(at)) << at.x() << "," << at.y();
    }
}

// Before an image is open the grid is the only window, and empty: "Window" waits for an image, as "Editor"
// does, and its keys with it. The column editor's own bar shows it too.
TEST_F(RoomEditorTest, WindowWaitsForAnImageAndStandsInEveryBar) {
    const auto responds = [this](const char* name) {
        return action(name)->isEnabled() && action("Window_Menu")->isEnabled();
    };
    for (const char* item : {"Cascade_Menu", "Tile_Menu", "Next_Window_Menu", "Previous_Window_Menu"}) {
        EXPECT_FALSE(responds(item)) << item;
    }
    openRom(image);
    for (const char* item : {"Cascade_Menu", "Tile_Menu", "Next_Window_Menu", "Previous_Window_Menu"}) {
        EXPECT_TRUE(responds(item)) << item;
    }
    action("Column_Editor_Menu")->trigger();
    EXPECT_TRUE(frame().menuBar()->actions().contains(action("Window_Menu")));
    EXPECT_TRUE(frame().menuBar()->actions().contains(action("Tools_Menu")));
}

}  // namespace
}  // namespace varnel::test
