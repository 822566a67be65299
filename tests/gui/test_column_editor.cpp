/*
 * Drives the column editor child window through the column editor fixture's helpers and checks
 * what a user sees and gets: its controls and their places, the menu bar it puts in place of the
 * frame's, how Go reads a layout number, how columns are marked and replaced through the picker,
 * and that quitting and reopening keeps an edited layout. The expected menu bars are built from
 * shared pieces (kEditMenu, kToolsMenu, windowMenu) and compared with what menuBarItems reads off
 * the frame's real bar, so a change to a shared menu shows in both lists.
 */
#include "tests/gui/column_editor_fixture.h"

#include "shell/about_box.h"
#include "shell/warnings_window.h"

#include <QLabel>
#include <QMenu>

#include <map>

namespace varnel::test {
namespace {

using TileEditorTest = ColumnEditorTest;

// Flattens a bar into one line per top-level menu and one indented line per visible item, so a
// whole bar compares as a single list; hidden items are left out, and a separator, having no text,
// comes out as two spaces, a blank and its name, as in "   (dash_1)".
QStringList menuBarItems(QMenuBar* bar) {
    QStringList items;
    for (QAction* top : bar->actions()) {
        items << shownText(top);
        for (QAction* item : top->menu()->actions()) {
            if (item->isVisible()) {
                items << "  " + shownText(item) + " (" + item->objectName() + ")";
            }
        }
    }
    return items;
}

// "Edit" follows the first menu, in the frame's menus and in the column editor's.
const QStringList kEditMenu = {"Edit",
                               "  Undo (Undo_Menu)",
                               "  Redo (Redo_Menu)",
                               "   (dash_1)",
                               "  Copy Room (Copy_Room_Menu)",
                               "  Paste Room (Paste_Room_Menu)",
                               "  Copy Layout (Copy_Layout_Menu)",
                               "  Paste Layout (Paste_Layout_Menu)"};
// The tools and the windows are reached from every window; the list names the windows on screen.
const QStringList kToolsMenu = {"Tools",
                                "  Column Editor (Column_Editor_Menu)",
                                "  Dungeon Map (Dungeon_Map_Menu)",
                                "  Dungeon Properties (DPM)",
                                "  Check Dungeon (Check_Dungeon_Menu)",
                                "   (dash_3)",
                                "  Play Test (Play_Test_Menu)",
                                "  Emulator... (Emulator_Menu)"};
// The Window menu is the same in both bars except its last entry, which lists one window as "1"
// followed by that window's caption, under the object name Open_Window(1).
QStringList windowMenu(const QString& listed) {
    return {"Window",      "  Cascade (Cascade_Menu)",           "  Tile (Tile_Menu)",
            "   (dash_4)", "  Next Window (Next_Window_Menu)",   "  Previous Window (Previous_Window_Menu)",
            "   (dash_5)", "  1 " + listed + " (Open_Window(1))"};
}
// The frame's bar while the column editor is not the active child: File, Edit, Editor, Tools,
// Window and Help, with the grid's caption in the window list.
const QStringList kFrameMenus = QStringList{"File",
                                            "  Open Rom (open_menu)",
                                            "  Open Recent (Open_Recent_Menu)",
                                            "  Save (Save_Menu)",
                                            "  Save (Current Room only) (Save_Cur_Menu)",
                                            "   (dash_2)",
                                            "  Export Patch... (Export_Patch_Menu)",
                                            "  Apply Patch... (Apply_Patch_Menu)",
                                            "   (dash_0)",
                                            "  Exit (Exit_Menu)"} +
                                kEditMenu + QStringList{"Editor", "  Select Set (set_selecter)"} +
                                kToolsMenu + windowMenu("Dungeon Room Selector") +
                                QStringList{"Help", "  About (About_Menu)"};
// The column editor's bar has no Editor menu, a File menu of two items of its own and a Help menu
// with Warnings and its own About; its Save_Menu reads "Save Room", not the frame's "Save".
const QStringList kEditorMenus =
    QStringList{"File", "  Save Room (Save_Menu)", "  Quit Column Editor (Quit_Menu)"} + kEditMenu +
    kToolsMenu + windowMenu("Column Editor: Room 00") +
    QStringList{"Help", "  Warnings (Warning_Menu)", "  About (About_Column_Editor_Menu)"};

// The widgets that take the keyboard focus, in the order Tab visits them from `first`.
QStringList tabOrder(QWidget* first, int count) {
    QStringList names;
    QWidget* widget = first;
    // The count caps the walk and a return to `first` ends it, so a focus chain with fewer stops
    // than asked gives a shorter list, which fails the comparison instead of looping; `first`
    // itself counts when it takes Tab focus, and disabled widgets are passed over.
    while (names.size() < count) {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isEnabled()) {
            names << widget->objectName();
        }
        widget = widget->nextInFocusChain();
        if (widget == first) {
            break;
        }
    }
    return names;
}

TEST_F(TileEditorTest, OpensInPlaceOfTheGridShowingLayout00) {
    EXPECT_FALSE(gridFrame()->isVisible());
    EXPECT_TRUE(editorFrame()->isVisible());
    EXPECT_EQ(frame().workspace()->activeSubWindow(), editorFrame());
    EXPECT_EQ(editor().objectName(), "tileEditor");
    EXPECT_EQ(caption(editor()), "Column Editor: Room 00");
    EXPECT_EQ(editor().size(), QSize(483, 362));
    // Equal minimum and maximum sizes keep the frame from being resized, which with the missing
    // minimize and maximize buttons holds the window at the size the controls below are placed in.
    EXPECT_EQ(editorFrame()->minimumSize(), editorFrame()->maximumSize());
    EXPECT_FALSE(editorFrame()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(editorFrame()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // No layout is current until a Go, although layout 00's codes are already shown; the save
    // tests rely on this when a save before any Go writes nothing.
    EXPECT_EQ(currentLayout(), "");
    EXPECT_EQ(editor().selectedColumn(), 0);
    EXPECT_TRUE(shows(codesInImage(image, 0)));
    EXPECT_TRUE(markedColumns().empty());

    struct Control {
        const char* name;
        const char* text;
        QRect geometry;
    };
    // Geometries are x, y, width and height relative to each widget's parent; the text is read
    // through the "text" property so labels, the line edit and buttons are compared the same way.
    const Control controls[] = {
        {"Label1", "Go To Room (00 - 29):", {40, 16, 113, 17}},
        {"RoomNumber", "00", {160, 16, 25, 19}},
        {"goButton", "Go", {192, 16, 33, 25}},
        {"Label2", "Remember to save after editing one room!", {264, 16, 113, 33}},
        {"saveButton", "Save", {384, 16, 49, 25}},
        {"ColumnEdit", "Edit selected column", {184, 312, 113, 25}},
        {"QuitButton", "Quit", {376, 312, 57, 25}},
    };
    for (const Control& c : controls) {
        QWidget* widget = control(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.geometry) << c.name;
        QString text = widget->property("text").toString();
        EXPECT_EQ(text, c.text) << c.name;
    }
    EXPECT_EQ(control<QLineEdit>("RoomNumber")->maxLength(), 2);
    // The box carries the label's text as its accessible name, so a screen reader names it by the
    // label beside it.
    EXPECT_EQ(control("RoomNumber")->accessibleName(), "Go To Room (00 - 29):");
    // Columns stand 32 pixels apart from x = 48, so column k sits at 48 + 32 × (k − 1): column 5
    // at 48 + 128 = 176, column 12 at 48 + 352 = 400; at 33 pixels wide, neighbours overlap by one
    // pixel.
    const std::map<int, int> lefts = {{1, 48}, {2, 80}, {5, 176}, {11, 368}, {12, 400}};
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(column(k)->objectName(), QString("Picture%1").arg(k));
        EXPECT_EQ(column(k)->accessibleName(), QString("Column %1").arg(k));
        EXPECT_EQ(column(k)->size(), QSize(33, 225));
        EXPECT_EQ(column(k)->y(), 64);
        if (lefts.count(k) != 0) {
            EXPECT_EQ(column(k)->x(), lefts.at(k)) << k;
        }
    }

    // Tab visits the twelve column pictures and then the five controls that take focus; the two
    // labels are not among the 17 stops.
    QStringList order;
    for (int k = 1; k <= 12; ++k) {
        order << QString("Picture%1").arg(k);
    }
    order << "RoomNumber"
          << "goButton"
          << "saveButton"
          << "ColumnEdit"
          << "QuitButton";
    EXPECT_EQ(tabOrder(column(1), 17), order);
}

TEST_F(TileEditorTest, ItsOwnMenusReplaceTheFramesWhileItIsTheActiveChild) {
    // While the column editor is the active child its own menus fill the frame's bar, and of its
    // items only Save Room has a shortcut.
    EXPECT_EQ(menuBarItems(frame().menuBar()), kEditorMenus);
    EXPECT_EQ(editorAction("Save_Menu")->shortcut(), QKeySequence("Ctrl+S"));
    for (const char* item : {"Quit_Menu", "Warning_Menu", "About_Column_Editor_Menu"}) {
        EXPECT_TRUE(editorAction(item)->shortcut().isEmpty()) << item;
    }

    QTest::mouseClick(control<QPushButton>("QuitButton"), Qt::LeftButton);
    EXPECT_EQ(menuBarItems(frame().menuBar()), kFrameMenus);
    // A search by name from the frame finds its own items, not the column editor's of the same name.
    EXPECT_EQ(shownText(frame().findChild<QAction*>("Save_Menu")), "Save");

    // Reopening from Tools puts the column editor's menus back on the bar.
    action("Column_Editor_Menu")->trigger();
    EXPECT_EQ(menuBarItems(frame().menuBar()), kEditorMenus);
}

TEST_F(TileEditorTest, GoLoadsTheLayoutsByNumberAndRefusesEveryOtherText) {
    struct Case {
        const char* text;
        int layout;  // -1: refused
    };
    // Go takes exactly two upper-case hexadecimal digits from 00 to 29: "0A" loads layout 10, "29"
    // loads 41 and "1F" loads 31, while "0a" is refused for its lower case, "5" for its length,
    // "2A" and "3E" for lying above 29, and the empty text for having no digits.
    const Case cases[] = {{"0A", 10}, {"29", 41}, {"00", 0},  {"1F", 31}, {"13", 19},
                          {"0a", -1}, {"5", -1},  {"2A", -1}, {"", -1},   {"3E", -1}};
    for (const Case& c : cases) {
        // Each case starts from layout 07, so a refusal shows that it resets to 00 rather than
        // keeping the layout already shown.
        go("07");
        ASSERT_TRUE(shows(codesInImage(image, 7)));
        messages.clear();

        go(c.text);

        const bool refused = c.layout < 0;
        // A refusal shows layout 00 with "00" in the box and the caption; an accepted text stays
        // as typed, so "1F" gives "Column Editor: Room 1F".
        const QString shown = refused ? QString("00") : QString(c.text);
        EXPECT_EQ(messages, refused ? QStringList{kNotAValidRoomNumber} : QStringList{}) << c.text;
        EXPECT_EQ(caption(editor()), "Column Editor: Room " + shown) << c.text;
        EXPECT_EQ(currentLayout(), shown) << c.text;
        EXPECT_EQ(control<QLineEdit>("RoomNumber")->text(), shown) << c.text;
        EXPECT_TRUE(shows(codesInImage(image, refused ? 0 : c.layout))) << c.text;
        EXPECT_EQ(columnCodes(), codesInImage(image, refused ? 0 : c.layout)) << c.text;
        if (refused) {
            // After a refusal the focus is back in the number box.
            EXPECT_EQ(QApplication::focusWidget(), control("RoomNumber")) << c.text;
        }
    }
}

TEST_F(TileEditorTest, ColumnsWithoutAPictureShowThePlaceholder) {
    go("29");
    // Layout "29" is layout 41 in the image; each of its twelve codes that has no picture must
    // show the placeholder made for that code, compared by the pixmap's cache key.
    const LayoutColumns codes = codesInImage(image, 41);
    int placeholders = 0;
    for (int k = 1; k <= 12; ++k) {
        const std::uint8_t code = codes.at(static_cast<std::size_t>(k - 1));
        if (app.columnPictures().picture(code).isNull()) {
            ++placeholders;
            EXPECT_EQ(shownKey(column(k)), app.columnPictures().placeholder(code).cacheKey()) << k;
        }
    }
    // Without at least one such column the check above would pass without ever running.
    EXPECT_GE(placeholders, 1) << "the demo image's layout 29 uses codes without a picture";
}

TEST_F(TileEditorTest, AClickMarksOneColumnAndTheMarkStaysAcrossLoads) {
    QTest::mouseClick(column(5), Qt::LeftButton);
    // A second click moves the mark rather than adding one, leaving column 7 alone marked and
    // selected.
    EXPECT_EQ(markedColumns(), std::vector<int>{5});
    QTest::mouseClick(column(7), Qt::LeftButton);
    EXPECT_EQ(markedColumns(), std::vector<int>{7});
    EXPECT_EQ(editor().selectedColumn(), 7);

    // Loading another layout keeps the mark on column 7, and the pick that follows replaces that
    // column's code, index 6 of the layout's twelve.
    go("0B");
    EXPECT_EQ(markedColumns(), std::vector<int>{7});
    pick(3, 19);  // code 98

    LayoutColumns expected = codesInImage(image, 11);
    expected[6] = 0x98;
    EXPECT_EQ(columnCodes(), expected);
    EXPECT_TRUE(shows(expected));
}

TEST_F(TileEditorTest, KeyboardSelectsAColumnAndOpensThePicker) {
    // Space on a focused column marks it, Tab moves the focus to the next column, and Return there
    // marks that column and opens the picker.
    column(3)->setFocus();
    QTest::keyClick(column(3), Qt::Key_Space);
    EXPECT_EQ(markedColumns(), std::vector<int>{3});
    QTest::keyClick(column(3), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), column(4));

    bool pickerShown = false;
    // The handler is given before the key that opens the picker; closing the picker lets the test
    // go on.
    whenModal([&](QWidget* window) {
        pickerShown = qobject_cast<ColumnPicker*>(window) != nullptr;
        window->close();
    });
    QTest::keyClick(column(4), Qt::Key_Return);
    EXPECT_TRUE(pickerShown);
    EXPECT_EQ(markedColumns(), std::vector<int>{4});
}

TEST_F(TileEditorTest, PickingBeforeAnyColumnIsSelectedChangesNothing) {
    // With no column selected a pick has no column to replace, so layout 05's codes stay as read
    // from the image.
    go("05");
    pick(2, 1);
    EXPECT_EQ(columnCodes(), codesInImage(image, 5));
    EXPECT_TRUE(shows(codesInImage(image, 5)));
}

TEST_F(TileEditorTest, DoubleClickOnAColumnSelectsItAndOpensThePicker) {
    go("03");
    whenModal([](QWidget* window) {
        auto* picker = qobject_cast<ColumnPicker*>(window);
        ASSERT_NE(picker, nullptr);
        QTest::mouseClick(picker->slot(2), Qt::LeftButton);  // page 0: code 01
        QTest::mouseClick(picker->findChild<QPushButton*>("SelectButton"), Qt::LeftButton);
    });
    // The double click both marks column 9 and opens the picker, whose choice of code 01 then
    // replaces column 9, index 8.
    QTest::mouseDClick(column(9), Qt::LeftButton);

    EXPECT_EQ(markedColumns(), std::vector<int>{9});
    EXPECT_EQ(columnCodes()[8], 0x01);
    EXPECT_EQ(shownKey(column(9)), pictureKey(app, 0x01));
}

TEST_F(TileEditorTest, QuitAndReopenKeepEverythingOnScreen) {
    go("0C");
    // Each way to quit below is followed by a reopening, and every reopening must find layout 0C
    // with code 51 in column 2, the mark on column 2 and the caption's "*" for an edit not yet
    // saved.
    replaceColumn(2, 1, 19);  // code 51
    const LayoutColumns edited = columnCodes();
    ASSERT_EQ(edited[1], 0x51);

    struct Way {
        const char* name;
        std::function<void()> quit;
    };
    const Way ways[] = {
        {"Quit", [&] { QTest::mouseClick(control<QPushButton>("QuitButton"), Qt::LeftButton); }},
        {"File > Quit Column Editor", [&] { editorAction("Quit_Menu")->trigger(); }},
        {"the frame's close box", [&] { editorFrame()->close(); }},
    };
    for (const Way& way : ways) {
        way.quit();
        EXPECT_FALSE(editorFrame()->isVisible()) << way.name;
        EXPECT_TRUE(gridFrame()->isVisible()) << way.name;
        EXPECT_EQ(frame().workspace()->activeSubWindow(), gridFrame()) << way.name;

        action("Column_Editor_Menu")->trigger();
        EXPECT_TRUE(editorFrame()->isVisible()) << way.name;
        EXPECT_FALSE(gridFrame()->isVisible()) << way.name;
        EXPECT_EQ(columnCodes(), edited) << way.name;
        EXPECT_TRUE(shows(edited)) << way.name;
        EXPECT_EQ(caption(editor()), "Column Editor: Room 0C*") << way.name << ": modified, not saved";
        EXPECT_EQ(control<QLineEdit>("RoomNumber")->text(), "0C") << way.name;
        EXPECT_EQ(markedColumns(), std::vector<int>{2}) << way.name;
    }
    // No way of quitting asks about or reports the unsaved edit.
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(TileEditorTest, HelpShowsTheWarningsAndTheColumnEditorsAbout) {
    QString shown;
    // The Warnings window is told by its object name, the About box by its caption and its title
    // label.
    whenModal([&](QWidget* window) {
        shown = window->objectName();
        window->close();
    });
    editorAction("Warning_Menu")->trigger();
    EXPECT_EQ(shown, "WarningForm");

    QString caption;
    whenModal([&](QWidget* window) {
        caption = window->windowTitle();
        EXPECT_EQ(window->findChild<QLabel*>("lblTitle")->text(), "Varnel Dungeon Column Editor V1.0");
        window->close();
    });
    editorAction("About_Column_Editor_Menu")->trigger();
    EXPECT_EQ(caption, "About Varnel Dungeon Column Editor...");
}

}  // namespace
}  // namespace varnel::test
