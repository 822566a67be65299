/*
 * Checks the main frame: its menu tree as the user sees it, each item's Alt letter and key, which
 * items can be used before and after an image opens, switching between the four room sets, and
 * what Save and Exit do. itemsOf, expectMenu, mnemonicOf and expectMnemonics read the Qt menus
 * directly. responds walks up through the menus holding an item, because a disabled menu makes its
 * items unreachable. Disk failures are made by truncating the file, removing write permission, or
 * FaultyDisk. The tests check that each failure's message names the image's path and that the
 * file, the cache or the chosen set stays as it was.
 */
#include "tests/gui/editor_fixture.h"

#include "shell/about_box.h"
#include "shell/warnings_window.h"
#include "tests/support/faulty_disk.h"

#include <QEvent>
#include <QMap>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include <cerrno>

#include <filesystem>
#include <map>

namespace varnel::test {
namespace {

// One expected line of a menu: the caption as shownText gives it, and the action's object name.
struct MenuItem {
    const char* caption;  // empty for the separator
    const char* name;
};

// Items of a menu in display order, as caption and name: those the user sees.
std::vector<std::pair<QString, QString>> itemsOf(QMenu* menu) {
    std::vector<std::pair<QString, QString>> items;
    for (QAction* item : menu->actions()) {
        // Hidden actions are left out, since the user never sees them.
        if (!item->isVisible()) {
            continue;
        }
        // A separator gets an empty caption, matching the empty caption a MenuItem uses for one.
        items.emplace_back(item->isSeparator() ? QString() : shownText(item), item->objectName());
    }
    return items;
}

void expectMenu(QWidget* frame, const char* name, const QString& caption, std::vector<MenuItem> expected) {
    auto* menu = frame->findChild<QMenu*>(name);
    ASSERT_NE(menu, nullptr) << name;
    EXPECT_EQ(shownTitle(menu->title()), caption);
    std::vector<std::pair<QString, QString>> want;
    for (const MenuItem& item : expected) {
        want.emplace_back(QString::fromUtf8(item.caption), QString::fromUtf8(item.name));
    }
    // The menu's name goes with a failure, to tell which menu differs.
    EXPECT_EQ(itemsOf(menu), want) << name;
}

using MainWindowTest = EditorTest;

TEST_F(MainWindowTest, FrameAndMenuTreeAreAsTheUserSeesThem) {
    EXPECT_EQ(frame().objectName(), "BackMDI");
    EXPECT_EQ(frame().windowTitle(), "Varnel 1 Dungeon Editor");
    EXPECT_TRUE(frame().isVisible());
    // The workspace of the frame is 716 by 494 pixels.
    EXPECT_EQ(frame().workspace()->size(), QSize(716, 494));

    std::vector<std::pair<QString, QString>> bar;
    for (QAction* top : frame().menuBar()->actions()) {
        bar.emplace_back(shownText(top), top->objectName());
    }
    const std::vector<std::pair<QString, QString>> wantBar = {
        {"File", "File_Menu"},   {"Edit", "Edit_Menu"},     {"Editor", "Editor_Menu"},
        {"Tools", "Tools_Menu"}, {"Window", "Window_Menu"}, {"Help", "Help_Menu"}};
    EXPECT_EQ(bar, wantBar);

    expectMenu(&frame(), "File_Menu", "File",
               {{"Open Rom", "open_menu"},
                {"Open Recent", "Open_Recent_Menu"},
                {"Save", "Save_Menu"},
                {"Save (Current Room only)", "Save_Cur_Menu"},
                {"", "dash_2"},
                {"Export Patch...", "Export_Patch_Menu"},
                {"Apply Patch...", "Apply_Patch_Menu"},
                {"", "dash_0"},
                {"Exit", "Exit_Menu"}});
    expectMenu(&frame(), "Edit_Menu", "Edit",
               {{"Undo", "Undo_Menu"},
                {"Redo", "Redo_Menu"},
                {"", "dash_1"},
                {"Copy Room", "Copy_Room_Menu"},
                {"Paste Room", "Paste_Room_Menu"},
                {"Copy Layout", "Copy_Layout_Menu"},
                {"Paste Layout", "Paste_Layout_Menu"}});
    expectMenu(&frame(), "Editor_Menu", "Editor", {{"Select Set", "set_selecter"}});
    expectMenu(&frame(), "set_selecter", "Select Set",
               {{"1st Quest Dungeons 1-6", "D1_1"},
                {"1st Quest Dungeons 7-9", "D1_2"},
                {"2nd Quest Dungeons 1-6", "D2_1"},
                {"2nd Quest Dungeons 7-9", "D2_2"}});
    expectMenu(&frame(), "Tools_Menu", "Tools",
               {{"Column Editor", "Column_Editor_Menu"},
                {"Dungeon Map", "Dungeon_Map_Menu"},
                {"Dungeon Properties", "DPM"},
                {"Check Dungeon", "Check_Dungeon_Menu"},
                {"", "dash_3"},
                {"Play Test", "Play_Test_Menu"},
                {"Emulator...", "Emulator_Menu"}});
    expectMenu(&frame(), "DPM", "Dungeon Properties",
               {{"Level 1", "LP(1)"},
                {"Level 2", "LP(2)"},
                {"Level 3", "LP(3)"},
                {"Level 4", "LP(4)"},
                {"Level 5", "LP(5)"},
                {"Level 6", "LP(6)"},
                {"Level 7", "LP(7)"},
                {"Level 8", "LP(8)"},
                {"Level 9", "LP(9)"}});
    expectMenu(&frame(), "Window_Menu", "Window",
               {{"Cascade", "Cascade_Menu"},
                {"Tile", "Tile_Menu"},
                {"", "dash_4"},
                {"Next Window", "Next_Window_Menu"},
                {"Previous Window", "Previous_Window_Menu"},
                {"", "dash_5"},
                {"1 Dungeon Room Selector", "Open_Window(1)"}});
    expectMenu(&frame(), "Help_Menu", "Help", {{"About", "About_Menu"}});

    EXPECT_TRUE(action("dash_0")->isSeparator());
    EXPECT_EQ(action("Save_Cur_Menu")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(action("Dungeon_Map_Menu")->shortcut(), QKeySequence("Ctrl+M"));
    EXPECT_EQ(action("Play_Test_Menu")->shortcut(), QKeySequence("F5"));
    // Next Window answers to both Ctrl+Tab and Ctrl+F6. Previous Window answers to the same keys
    // with Shift added.
    EXPECT_EQ(action("Next_Window_Menu")->shortcuts(),
              QList<QKeySequence>({QKeySequence("Ctrl+Tab"), QKeySequence("Ctrl+F6")}));
    EXPECT_EQ(action("Previous_Window_Menu")->shortcuts(),
              QList<QKeySequence>({QKeySequence("Ctrl+Shift+Tab"), QKeySequence("Ctrl+Shift+F6")}));
}

// The letter Alt and the menus answer to: the one after a single '&', or none.
QChar mnemonicOf(const QString& text) {
    // For example, "E&xit" gives X. "Save", with no '&', gives null. A trailing '&' gives null,
    // and so does a second '&' anywhere after the first, "&&" included. The caller reports a null
    // as a missing letter.
    const qsizetype at = text.indexOf('&');
    if (at < 0 || at + 1 >= text.size() || text.indexOf('&', at + 1) >= 0) {
        return {};
    }
    // The letter is made uppercase, so that x and X count as the same letter.
    return text.at(at + 1).toUpper();
}

// Every item of `menu` and of the menus under it has a letter of its own within its menu.
void expectMnemonics(const QList<QAction*>& items, const QString& where) {
    // Each call checks a single menu level: letters must differ among siblings, while a submenu
    // gets its own map through the recursion below.
    QMap<QChar, QString> taken;
    for (const QAction* item : items) {
        if (item->isSeparator() || !item->isVisible()) {
            continue;
        }
        const QChar letter = mnemonicOf(item->text());
        EXPECT_FALSE(letter.isNull()) << where.toStdString() << ": " << item->text().toStdString();
        if (!letter.isNull()) {
            EXPECT_FALSE(taken.contains(letter))
                << where.toStdString() << ": " << item->text().toStdString() << " and "
                << taken.value(letter).toStdString() << " share " << QString(letter).toStdString();
            taken.insert(letter, item->text());
        }
        // A submenu is checked as a level of its own, named after the item that opens it.
        if (item->menu() != nullptr) {
            expectMnemonics(item->menu()->actions(), shownText(item));
        }
    }
}

// Every menu and item can be reached from the keyboard: Alt and a letter of its own in each menu, the
// letter always one of the caption's, so the caption reads as before.
TEST_F(MainWindowTest, EveryMenuAndItemHasALetterOfItsOwn) {
    expectMnemonics(frame().menuBar()->actions(), "menu bar");
    // The commands with a key of their own list it beside their caption.
    EXPECT_EQ(action("open_menu")->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(action("Exit_Menu")->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(action("Check_Dungeon_Menu")->shortcut(), QKeySequence("Ctrl+K"));
    EXPECT_EQ(shownText(action("Undo_Menu")), "Undo");

    // The column editor's own menus take the bar's place.
    openRom(makeImage("rom.nes"));
    // The column editor needs an open image, hence the openRom just before.
    action("Column_Editor_Menu")->trigger();
    ASSERT_EQ(shownText(frame().menuBar()->actions().value(0)), "File");
    // The first title still reads "File", but it is not the frame's File_Menu, so the menus
    // checked next are the column editor's own.
    ASSERT_NE(frame().menuBar()->actions().value(0)->objectName(), "File_Menu");
    expectMnemonics(frame().menuBar()->actions(), "column editor's menu bar");
}

// Whether the user can use an item: it and every menu on the way to it are enabled. An item of its own
// enabled under a disabled menu cannot be reached.
bool responds(const QAction* item) {
    // For example, a level item that is enabled under the disabled "Dungeon Properties" menu
    // returns false through the recursion on that menu's menuAction.
    if (!item->isEnabled()) {
        return false;
    }
    // The first menu found among the holders decides. A menu bar is not a QMenu, so a top-level
    // menu needs only itself to be enabled.
    for (QObject* holder : item->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(holder)) {
            return responds(menu->menuAction());
        }
    }
    return true;  // on the menu bar
}

// Whether it responds and is checked, in one place for a phase of the editor.
struct ItemState {
    const char* name;
    bool responds;
    bool checked;
};

// The test is passed in for frame(), to find each item by its object name.
void expectStates(MainWindowTest& test, const std::vector<ItemState>& states, const char* phase) {
    for (const ItemState& state : states) {
        QAction* item = test.frame().findChild<QAction*>(state.name);
        ASSERT_NE(item, nullptr) << state.name;
        EXPECT_EQ(responds(item), state.responds) << phase << ": " << state.name << " responds";
        EXPECT_EQ(item->isChecked(), state.checked) << phase << ": " << state.name << " checked";
    }
}

TEST_F(MainWindowTest, StartAllowsOnlyOpeningSavingAboutAndExit) {
    QStringList responding;
    for (const QAction* item : frame().findChildren<QAction*>()) {
        // Separators and actions without an object name are skipped, so the list holds only named
        // commands.
        if (!item->isSeparator() && !item->objectName().isEmpty() && responds(item)) {
            responding << item->objectName();
        }
    }
    // Sorted, the list compares regardless of the order findChildren returns.
    responding.sort();
    // "Edit" opens, but everything in it waits for a window with a history.
    EXPECT_EQ(responding, QStringList({"About_Menu", "Edit_Menu", "Emulator_Menu", "Exit_Menu", "File_Menu",
                                       "Help_Menu", "Save_Menu", "Tools_Menu", "open_menu"}));

    const std::vector<ItemState> states = {{"Save_Cur_Menu", false, false},
                                           {"Editor_Menu", false, false},
                                           {"D1_1", false, true},
                                           {"D1_2", false, false},
                                           {"D2_1", false, false},
                                           {"D2_2", false, false},
                                           {"Column_Editor_Menu", false, false},
                                           {"Dungeon_Map_Menu", false, false},
                                           {"DPM", false, false},
                                           {"Check_Dungeon_Menu", false, false}};
    expectStates(*this, states, "start");
    // Behind the disabled "Dungeon Properties" the level items already hold the states of room set 1, which
    // show as soon as an image unlocks the menu.
    for (int level = 1; level <= 9; ++level) {
        const QAction* item = frame().levelItem(level);
        EXPECT_EQ(item->objectName(), QString("LP(%1)").arg(level));
        // Levels 1 to 6 are enabled and 7 to 9 are not, as room set 1 requires, yet none can be
        // used while DPM is disabled.
        EXPECT_EQ(item->isEnabled(), level <= 6) << "Level " << level;
        EXPECT_FALSE(responds(item)) << "Level " << level;
    }
    EXPECT_FALSE(doc().isOpen());
    // Before any image is open, the room grid window is already showing.
    EXPECT_TRUE(gridFrame()->isVisible());
}

// One case of the room-set parameter: the menu item to trigger, the set number it must load, and
// which block of levels it enables.
struct RoomSetCase {
    const char* item;
    int set;
    bool earlyLevels;  // "Level 1" to "Level 6" enabled, else "Level 7" to "Level 9"
};

class RoomSetChoice : public MainWindowTest, public ::testing::WithParamInterface<RoomSetCase> {};

TEST_P(RoomSetChoice, ChecksOnlyItsItemEnablesItsLevelsAndLoadsItsRooms) {
    const RoomSetCase& choice = GetParam();
    const auto image = makeImage("rom.nes");
    openRom(image);
    // Start from a set other than the chosen one, so every change is visible.
    action(choice.set == 4 ? "D1_1" : "D2_2")->trigger();

    action(choice.item)->trigger();

    for (const char* item : {"D1_1", "D1_2", "D2_1", "D2_2"}) {
        // Only the chosen item is checked: choosing one set unchecks the other three.
        EXPECT_EQ(action(item)->isChecked(), std::string(item) == choice.item) << item;
    }
    for (int level = 1; level <= 9; ++level) {
        // For example, D1_2 has earlyLevels false, so levels 7 to 9 are enabled and 1 to 6 are
        // disabled.
        EXPECT_EQ(frame().levelItem(level)->isEnabled(), (level <= 6) == choice.earlyLevels)
            << "Level " << level;
    }
    EXPECT_EQ(doc().roomSet().roomSet(), choice.set);
    // The cache must now hold the chosen set as read from the image.
    EXPECT_TRUE(cacheHolds(doc().roomSet(), image, choice.set));
    // Once an image is open, Editor, the tools and Dungeon Properties can be used, while "Save
    // (Current Room only)" still cannot.
    expectStates(*this,
                 {{"Editor_Menu", true, false},
                  {"Column_Editor_Menu", true, false},
                  {"Dungeon_Map_Menu", true, false},
                  {"DPM", true, false},
                  {"Check_Dungeon_Menu", true, false},
                  {"Save_Cur_Menu", false, false}},
                 choice.item);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// One case for each of the four items, covering sets 1 to 4.
INSTANTIATE_TEST_SUITE_P(EachSet, RoomSetChoice,
                         ::testing::Values(RoomSetCase{"D1_1", 1, true}, RoomSetCase{"D1_2", 2, false},
                                           RoomSetCase{"D2_1", 3, true}, RoomSetCase{"D2_2", 4, false}));

TEST_F(MainWindowTest, ChoosingTheActiveSetAgainReloadsItFromTheImage) {
    const auto image = makeImage("rom.nes");
    openRom(image);
    // Room 5 is altered in the cache first. Choosing the active set 1 again must reload it, so
    // that the cache once more matches set 1 of the image.
    putInCache(5, {1, 2, 3, 4, 5, 6});
    action("D1_1")->trigger();
    EXPECT_TRUE(action("D1_1")->isChecked());
    EXPECT_TRUE(cacheHolds(doc().roomSet(), image, 1));
}

TEST_F(MainWindowTest, RoomSetThatCannotBeReadLeavesTheActiveSet) {
    const auto image = makeImage("rom.nes");
    openRom(image);
    action("D1_2")->trigger();
    // The image loses set 4 (and more) after it was opened.
    std::vector<std::uint8_t> bytes = readFile(image);
    bytes.resize(0x19100);
    writeFile(image, bytes);
    // The cache is copied before the failing choice, so every room can be compared afterwards.
    const RoomSetCache before = doc().roomSet();

    action("D2_2")->trigger();

    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QString::fromStdString(image.string())))
        << messages.front().toStdString();
    EXPECT_TRUE(action("D1_2")->isChecked());
    EXPECT_FALSE(action("D2_2")->isChecked());
    // Set 2 stays active, so "Level 7" stays enabled and "Level 1" disabled.
    EXPECT_TRUE(frame().levelItem(7)->isEnabled());
    EXPECT_FALSE(frame().levelItem(1)->isEnabled());
    EXPECT_EQ(doc().roomSet().roomSet(), 2);
    // All 128 rooms of the cache must be as they were before the failed choice.
    for (std::int16_t room = 0; room < 128; ++room) {
        ASSERT_EQ(doc().roomSet().room(room), before.room(room)) << room;
    }
}

TEST_F(MainWindowTest, SaveBeforeAnyImageWritesNothingAndSaysWhy) {
    action("Save_Menu")->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), kNoImageOpen);
    // Save without an image creates no file at the default location.
    EXPECT_FALSE(std::filesystem::exists(toPath(ImagePathWindow::defaultLocation())));
}

// Another image whose room set cannot be read (it fails between the check on opening and the read) is not
// opened: the image open before stays open with everything the editor holds of it, and "Save" writes its
// rooms where they came from, never into the other image.
TEST_F(MainWindowTest, ImageWhoseRoomSetCannotBeReadLeavesTheOpenImageOpen) {
    const auto first = makeImage("first.nes", 1);
    openRom(first);
    const auto second = makeImage("second.nes", 2);
    {
        FaultyDisk disk(second, Fault{Call::Pread, 1, EIO, {}, false});  // the header, then the room set
        openRom(second);
        // fired() confirms that the fault really hit during the second openRom. Without it the
        // checks below could pass without any failed read.
        ASSERT_TRUE(disk.fired());
    }
    ASSERT_EQ(messages.size(), 1) << "the failed read is reported";
    EXPECT_TRUE(messages.front().contains(QString::fromStdString(second.string())));
    EXPECT_EQ(doc().path(), first);
    EXPECT_EQ(rom().romLocation(), QString::fromStdString(first.string()));
    // The document, the image path window and the cache all still refer to the first image.
    EXPECT_TRUE(cacheHolds(doc().roomSet(), first, 1));
    const std::vector<std::uint8_t> firstBefore = readFile(first);
    const std::vector<std::uint8_t> secondBefore = readFile(second);
    messages.clear();

    // Save writes the first image's rooms where they came from. Nothing was edited, so neither
    // file's bytes may change.
    action("Save_Menu")->trigger();
    EXPECT_EQ(messages, QStringList{kRoomSetSaved});
    EXPECT_EQ(readFile(first), firstBefore);
    EXPECT_EQ(readFile(second), secondBefore);
}

TEST_F(MainWindowTest, SaveWritesExactlyTheActiveSetsChangedRoom) {
    const auto image = makeImage("rom.nes");
    openRom(image);
    action("D1_2")->trigger();
    const std::vector<std::uint8_t> before = readFile(image);

    action("Save_Menu")->trigger();
    // A Save with nothing edited still writes no differing byte.
    EXPECT_TRUE(changedBytes(before, readFile(image)).empty());

    // Room 0x7F gets one value in each of six tables, and roomByteOffset locates each table's byte
    // for set 2.
    putInCache(0x7F, {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6});
    action("Save_Menu")->trigger();

    std::map<std::size_t, std::uint8_t> expected;
    for (int table = 0; table < 6; ++table) {
        const std::size_t offset = roomByteOffset(2, table, 0x7F);
        const auto value = static_cast<std::uint8_t>(0xA1 + table);
        // Table bytes that already hold the new value are left out, since writing them changes
        // nothing.
        if (before.at(offset) != value) {
            expected[offset] = value;
        }
    }
    const std::vector<std::uint8_t> after = readFile(image);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(changedBytes(before, after), expected);
    // One confirmation for each Save, including the first Save, which changed no byte.
    EXPECT_EQ(messages, QStringList({"Room set saved!", "Room set saved!"}));
}

TEST_F(MainWindowTest, SaveThatFailsReportsItAndChangesNothing) {
    const auto image = makeImage("rom.nes");
    openRom(image);
    putInCache(3, {9, 9, 9, 9, 9, 9});
    const std::vector<std::uint8_t> before = readFile(image);
    // Removing every write bit makes the Save fail, while the file can still be read for the
    // comparison.
    std::filesystem::permissions(image,
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);

    action("Save_Menu")->trigger();

    ASSERT_EQ(messages.size(), 1);
    EXPECT_NE(messages.front(), "Room set saved!");
    EXPECT_TRUE(messages.front().contains(QString::fromStdString(image.string())))
        << messages.front().toStdString();
    EXPECT_EQ(readFile(image), before);
}

TEST_F(MainWindowTest, SaveThatTheDiskDoesNotConfirmIsNotReportedAsSaved) {
    const auto image = makeImage("rom.nes");
    openRom(image);
    putInCache(3, {9, 9, 9, 9, 9, 9});
    {
        // The FaultyDisk object is set to make the fsync of the image fail with EIO during this
        // one Save.
        FaultyDisk disk(image, Fault{Call::Fsync, 0, EIO, {}, false});
        action("Save_Menu")->trigger();
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QString::fromStdString(image.string())));
    EXPECT_TRUE(messages.front().contains("may be partly written")) << messages.front().toStdString();
    // The message must carry this offset range of the image.
    EXPECT_TRUE(messages.front().contains("0x18710 to 0x18A0F")) << messages.front().toStdString();
    EXPECT_EQ(doc().roomSet().getRmNS(3), 9) << "the cache keeps what the user has not got saved";
}

TEST_F(MainWindowTest, ExitClosesEveryWindowInOrderAndTheFrameLast) {
    openRom(makeImage("rom.nes"));
    // A close recorder goes on five windows: the warnings window, the room grid, the about box,
    // the image path window and the frame.
    QWidget* windows[] = {&app.window<WarningsWindow>(), &grid(), &app.window<AboutBox>(), &rom(), &frame()};
    CloseRecorder recorder;
    for (QWidget* window : windows) {
        window->installEventFilter(&recorder);
    }

    action("Exit_Menu")->trigger();

    // The recorded order differs from the order of the windows array: the frame's close comes
    // last.
    EXPECT_EQ(recorder.order, QStringList({"frmAbout", "OpenROM", "WarningForm", "editorMain", "BackMDI"}));
    for (QWidget* window : windows) {
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
    // After Exit, the room grid's frame is hidden as well.
    EXPECT_FALSE(gridFrame()->isVisible());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MainWindowTest, ClosingTheFrameRunsTheExitSteps) {
    CloseRecorder recorder;
    grid().installEventFilter(&recorder);
    frame().close();
    // Closing the frame by itself still closes the room grid, as Exit does.
    EXPECT_EQ(recorder.order, QStringList({"editorMain"}));
    EXPECT_FALSE(frame().isVisible());
    EXPECT_FALSE(gridFrame()->isVisible());
}

}  // namespace
}  // namespace varnel::test
