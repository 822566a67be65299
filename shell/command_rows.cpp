// The editor's commands, each one row: where it goes in the menus, its name, caption and keys, what it runs
// and when it is enabled. The rows' order is the menus' order, the frame's bar first, then the bars of the
// child windows that have one of their own.

#include "columns/column_editor.h"
#include "dungeonmap/dungeon_map.h"
#include "exchange/patch_exchange.h"
#include "playtest/emulator_dialog.h"
#include "romdata/image_data.h"
#include "romdata/level_record.h"
#include "romdata/room_set_cache.h"
#include "roomdialogs/room_properties.h"
#include "roomeditor/room_editor.h"
#include "shell/about_box.h"
#include "shell/application.h"
#include "shell/command_table.h"
#include "shell/main_window.h"
#include "shell/warnings_window.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUndoGroup>

#include <array>
#include <initializer_list>

namespace varnel {

namespace {

// The bars the menus stand in: the frame's, and the column editor's own.
const QString kFrame = "BackMDI";
// Object name of the column editor window; CommandTable treats a bar name that no menu row carries
// as the bar of the window with that name.
const QString kColumnEditor = "tileEditor";

// The digits 1 to 9 are the letters of the window list, so it lists as many windows.
constexpr int kListedWindows = 9;

bool imageOpen(const ActionState& state) {
    return state.imageOpen;
}

// True while the room editor or the room properties window is active, so room copy and paste
// follow whichever of the pair has focus.
bool roomWindowActive(const ActionState& state) {
    return state.activeIs<RoomEditor, RoomProperties>();
}

bool layoutWindowActive(const ActionState& state) {
    return state.activeIs<ColumnEditor>();
}

// Wraps a modifier-and-key combination so rows can list it beside standard key sequences in one
// braced list.
QKeySequence keys(QKeyCombination combination) {
    return QKeySequence(combination);
}

}  // namespace

// Each call yields a fresh command. A window that fails to build is reported against the main
// window by Messages::attempt, and nothing is shown.
template <typename Window>
std::function<void()> Application::opens() {
    return [this] { messages_.attempt(&mainWindow(), [this] { showChild(&window<Window>()); }); };
}

// CommandTable installs rows in this order and looks up each row's menu by name as it goes. So
// every menu row must come before its items, and a shownAgain row must come after the frame menu
// it repeats.
std::vector<Command> Application::commandRows() {
    // Shared by the two About items, which differ only in the texts the box shows; exec keeps the
    // box modal until it closes.
    const auto about = [this](AboutFor texts) {
        AboutBox& box = window<AboutBox>();
        box.showTextsFor(texts);
        box.exec();
    };
    // The Window menu's lambdas capture this workspace by reference, so they rely on the main
    // window outliving its menus.
    QMdiArea& workspace = *mainWindow().workspace();

    std::vector<Command> rows;
    // Appends a braced group of rows; between these groups, loops push generated rows one at a
    // time.
    const auto add = [&rows](std::initializer_list<Command> more) { rows.insert(rows.end(), more); };

    // Several rows name the same keys, such as Copy Room and Copy Layout on the copy key.
    // CommandTable::giveKeys lets an enabled claimant hold a shared key, so the one that fits the
    // active window answers.
    add({
        menu(kFrame, "File_Menu", "&File"),
        item("File_Menu", "open_menu", "&Open Rom", {QKeySequence(QKeySequence::Open)},
             [this] { chooseAndOpenImage(); }),
        // Filled from the settings each time it opens, which also decides whether it can.
        menu("File_Menu", "Open_Recent_Menu", "Open &Recent"),
        item(
            "File_Menu", "Save_Menu", "&Save", {}, [this] { saveRoomSet(); },
            [](const ActionState& state) { return state.started; }),
        item(
            "File_Menu", "Save_Cur_Menu", "Save (&Current Room only)", {keys(Qt::CTRL | Qt::Key_S)},
            [this] { saveRoom(); }, [](const ActionState& state) { return state.roomOpen; }),
        separator("File_Menu", "dash_2"),
        // What the windows hold typed counts among the edits a patch offers to save first.
        item(
            "File_Menu", "Export_Patch_Menu", "&Export Patch...", {},
            [this] {
                // Pending input is sent first so the patch sees it; a window that refuses its text
                // stops the export before the patch window is even built.
                if (sendTypedInput()) {
                    window<PatchExchange>().exportPatch();
                }
            },
            imageOpen),
        item(
            "File_Menu", "Apply_Patch_Menu", "&Apply Patch...", {},
            [this] {
                if (sendTypedInput()) {
                    window<PatchExchange>().applyPatch();
                }
            },
            imageOpen),
        separator("File_Menu", "dash_0"),
        item("File_Menu", "Exit_Menu", "E&xit", {keys(Qt::CTRL | Qt::Key_Q)}, [this] { exitEditor(); }),

        // Undo and Redo act on the history of the active window and name the step they take. Copy and Paste
        // carry a room's six bytes, or a layout's twelve codes, as a save would write them.
        menu(kFrame, "Edit_Menu", "&Edit"),
        madeBy(item("Edit_Menu", "Undo_Menu", "&Undo", QKeySequence::keyBindings(QKeySequence::Undo), {}),
               [this](QObject* menu, const QString& caption) {
                   // QUndoGroup makes the action, which follows the active history's undo text and
                   // enabled state by itself, so this row has no run or enabled test.
                   return undoGroup_.createUndoAction(menu, caption);
               }),
        madeBy(item("Edit_Menu", "Redo_Menu", "&Redo",
                    {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), keys(Qt::CTRL | Qt::Key_Y)}, {}),
               [this](QObject* menu, const QString& caption) {
                   return undoGroup_.createRedoAction(menu, caption);
               }),
        separator("Edit_Menu", "dash_1"),
        item(
            "Edit_Menu", "Copy_Room_Menu", "&Copy Room", {QKeySequence(QKeySequence::Copy)},
            [this] { copyRoom(); }, roomWindowActive),
        item(
            "Edit_Menu", "Paste_Room_Menu", "&Paste Room", {QKeySequence(QKeySequence::Paste)},
            [this] { pasteRoom(); }, roomWindowActive),
        item(
            "Edit_Menu", "Copy_Layout_Menu", "Copy &Layout", {QKeySequence(QKeySequence::Copy)},
            [this] { copyLayout(); }, layoutWindowActive),
        item(
            "Edit_Menu", "Paste_Layout_Menu", "P&aste Layout", {QKeySequence(QKeySequence::Paste)},
            [this] { pasteLayout(); }, layoutWindowActive),

        menu(kFrame, "Editor_Menu", "Edit&or", imageOpen),
        menu("Editor_Menu", "set_selecter", "&Select Set"),
    });

    // Names and captions are indexed by set minus one: set 3 gives index 2, row D2_1, captioned
    // 2nd Quest Dungeons 1-6.
    const std::array<const char*, kRoomSetCount> setNames = {"D1_1", "D1_2", "D2_1", "D2_2"};
    const std::array<const char*, kRoomSetCount> setCaptions = {
        "&1st Quest Dungeons 1-6", "1st Quest Dungeons &7-9", "&2nd Quest Dungeons 1-6",
        "2nd Quest Dungeons 7-&9"};
    for (int set = 1; set <= kRoomSetCount; ++set) {
        const auto at = static_cast<std::size_t>(set - 1);
        Command choice = item("set_selecter", setNames.at(at), setCaptions.at(at), {},
                              [this, set] { chooseRoomSet(set); });
        // A checked test makes CommandTable give the item a check box in one exclusive group per
        // menu. The four sets therefore show a single mark, which update sets from state.set.
        choice.checked = [set](const ActionState& state) { return state.set == set; };
        rows.push_back(std::move(choice));
    }

    add({
        menu(kFrame, "Tools_Menu", "&Tools"),
        item(
            "Tools_Menu", "Column_Editor_Menu", "&Column Editor", {}, [this] { openColumnEditor(); },
            imageOpen),
        item("Tools_Menu", "Dungeon_Map_Menu", "Dungeon &Map", {keys(Qt::CTRL | Qt::Key_M)},
             opens<DungeonMap>(), imageOpen),
        menu("Tools_Menu", "DPM", "&Dungeon Properties", imageOpen),
    });
    // One row per level of a quest, with object names from LP(1) upward. Each is enabled only when
    // the active set holds that level, as roomSetHoldsLevel decides.
    for (int level = 1; level <= kLevelsPerQuest; ++level) {
        rows.push_back(item(
            "DPM", QString("LP(%1)").arg(level), QString("Level &%1").arg(level), {},
            [this, level] { openLevel(level); },
            [level](const ActionState& state) { return roomSetHoldsLevel(state.set, level); }));
    }
    // Emulator... carries no enabled test, so it stays available before any image is open and the
    // emulator can be set up beforehand.
    add({
        item(
            "Tools_Menu", "Check_Dungeon_Menu", "Chec&k Dungeon", {keys(Qt::CTRL | Qt::Key_K)},
            [this] { checkDungeon(); }, imageOpen),
        separator("Tools_Menu", "dash_3"),
        item(
            "Tools_Menu", "Play_Test_Menu", "&Play Test", {keys(Qt::Key_F5)}, [this] { playTest(); },
            imageOpen),
        item("Tools_Menu", "Emulator_Menu", "&Emulator...", {},
             [this] { window<EmulatorDialog>().editSetting(); }),

        // Before an image is open the room grid is the only window, and empty.
        menu(kFrame, "Window_Menu", "&Window", imageOpen),
        item(
            "Window_Menu", "Cascade_Menu", "&Cascade", {}, [&workspace] { workspace.cascadeSubWindows(); },
            imageOpen),
        item(
            "Window_Menu", "Tile_Menu", "&Tile", {}, [&workspace] { workspace.tileSubWindows(); }, imageOpen),
        separator("Window_Menu", "dash_4"),
        item(
            "Window_Menu", "Next_Window_Menu", "&Next Window",
            {keys(Qt::CTRL | Qt::Key_Tab), keys(Qt::CTRL | Qt::Key_F6)},
            [&workspace] { workspace.activateNextSubWindow(); }, imageOpen),
        item(
            "Window_Menu", "Previous_Window_Menu", "&Previous Window",
            {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_F6)},
            [&workspace] { workspace.activatePreviousSubWindow(); }, imageOpen),
        separator("Window_Menu", "dash_5"),
    });
    // Nine fixed slots for the shown windows. Slot n activates the nth entry of shownChildren at
    // the moment it fires, and does nothing when fewer windows are shown.
    for (int listed = 1; listed <= kListedWindows; ++listed) {
        const auto at = static_cast<std::size_t>(listed - 1);
        Command shown = item(
            "Window_Menu", QString("Open_Window(%1)").arg(listed), QString("&%1").arg(listed), {},
            [this, listed] {
                const QList<QMdiSubWindow*> children = mainWindow().shownChildren();
                if (listed <= children.size()) {
                    mainWindow().workspace()->setActiveSubWindow(children.at(listed - 1));
                }
            },
            imageOpen);
        // An empty caption hides the slot in CommandTable::update. Otherwise slot 2 over a window
        // captioned R&D reads "&2 R&&D", the ampersand doubled so that it is shown.
        shown.shownAs = [listed, at](const ActionState& state) {
            return at < state.shown.size() ? QString("&%1 %2").arg(listed).arg(
                                                 QString(state.shown[at].caption).replace('&', "&&"))
                                           : QString();
        };
        // All checked rows of the Window menu fall into one exclusive group, so only the active
        // window's slot keeps its mark.
        shown.checked = [at](const ActionState& state) {
            return at < state.shown.size() && state.shown[at].active;
        };
        rows.push_back(std::move(shown));
    }

    // The column editor's own bar reuses the frame's Edit, Tools and Window menus. Its Save Room
    // row reuses the name Save_Menu and Ctrl+S, and while the editor is active its own commands
    // take shared keys before the frame's.
    add({
        menu(kFrame, "Help_Menu", "&Help"),
        item("Help_Menu", "About_Menu", "&About", {}, [about] { about(AboutFor::Editor); }),

        // The column editor's own bar, in place of the frame's while it is active.
        menu(kColumnEditor, "ColumnFile_Menu", "&File"),
        item("ColumnFile_Menu", "Save_Menu", "&Save Room", {keys(Qt::CTRL | Qt::Key_S)},
             [this] { window<ColumnEditor>().saveLayout(); }),
        item("ColumnFile_Menu", "Quit_Menu", "&Quit Column Editor", {}, [this] { quitColumnEditor(); }),
        shownAgain(kColumnEditor, "Edit_Menu"),
        shownAgain(kColumnEditor, "Tools_Menu"),
        shownAgain(kColumnEditor, "Window_Menu"),
        menu(kColumnEditor, "ColumnHelp_Menu", "&Help"),
        item("ColumnHelp_Menu", "Warning_Menu", "&Warnings", {}, [this] { window<WarningsWindow>().exec(); }),
        item("ColumnHelp_Menu", "About_Column_Editor_Menu", "&About", {},
             [about] { about(AboutFor::ColumnEditor); }),
    });
    // CommandTable keeps this order, both for the menus and for breaking ties among commands that
    // claim the same key.
    return rows;
}

}  // namespace varnel
