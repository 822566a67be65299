#include "shell/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QUndoGroup>

namespace varnel {

namespace {

// A menu and the action that opens it carry the same name, so either can be found by it.
template <typename Parent>
QMenu* addMenu(Parent* parent, const char* caption, const char* name) {
    QMenu* menu = parent->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction* addItem(QMenu* menu, const char* caption, const QString& name, const QKeySequence& keys = {}) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(name);
    item->setShortcut(keys);
    return item;
}

}  // namespace

void MainWindow::buildMenus(QUndoGroup& histories) {
    QMenu* file = addMenu(menuBar(), "&File", "File_Menu");
    items_.openImage = addItem(file, "&Open Rom", "open_menu", QKeySequence::Open);
    items_.recentImages = addMenu(file, "Open &Recent", "Open_Recent_Menu");
    items_.saveRoomSet = addItem(file, "&Save", "Save_Menu");
    items_.saveRoom = addItem(file, "Save (&Current Room only)", "Save_Cur_Menu", Qt::CTRL | Qt::Key_S);
    file->addSeparator()->setObjectName("dash_2");
    items_.exportPatch = addItem(file, "&Export Patch...", "Export_Patch_Menu");
    items_.applyPatch = addItem(file, "&Apply Patch...", "Apply_Patch_Menu");
    file->addSeparator()->setObjectName("dash_0");
    items_.exit = addItem(file, "E&xit", "Exit_Menu", Qt::CTRL | Qt::Key_Q);

    buildEditMenu(histories);

    QMenu* editor = addMenu(menuBar(), "Edit&or", "Editor_Menu");
    items_.editorMenu = editor->menuAction();
    QMenu* sets = addMenu(editor, "&Select Set", "set_selecter");
    roomSetGroup_ = new QActionGroup(this);
    roomSetGroup_->setExclusive(true);
    items_.roomSets = {
        addItem(sets, "&1st Quest Dungeons 1-6", "D1_1"), addItem(sets, "1st Quest Dungeons &7-9", "D1_2"),
        addItem(sets, "&2nd Quest Dungeons 1-6", "D2_1"), addItem(sets, "2nd Quest Dungeons 7-&9", "D2_2")};
    for (QAction* item : items_.roomSets) {
        item->setCheckable(true);
        roomSetGroup_->addAction(item);
    }

    QMenu* tools = addMenu(menuBar(), "&Tools", "Tools_Menu");
    items_.columnEditor = addItem(tools, "&Column Editor", "Column_Editor_Menu");
    items_.dungeonMap = addItem(tools, "Dungeon &Map", "Dungeon_Map_Menu", Qt::CTRL | Qt::Key_M);
    QMenu* levels = addMenu(tools, "&Dungeon Properties", "DPM");
    items_.dungeonProperties = levels->menuAction();
    for (int level = 1; level <= 9; ++level) {
        const QByteArray caption = "Level &" + QByteArray::number(level);
        items_.levels.at(static_cast<std::size_t>(level - 1)) =
            addItem(levels, caption.constData(), QString("LP(%1)").arg(level));
    }
    items_.checkDungeon = addItem(tools, "Chec&k Dungeon", "Check_Dungeon_Menu", Qt::CTRL | Qt::Key_K);
    tools->addSeparator()->setObjectName("dash_3");
    items_.playTest = addItem(tools, "&Play Test", "Play_Test_Menu", Qt::Key_F5);
    // F5 plays also while a window's own menus stand in the bar in place of "Tools".
    addAction(items_.playTest);
    items_.emulator = addItem(tools, "&Emulator...", "Emulator_Menu");

    QMenu* help = addMenu(menuBar(), "&Help", "Help_Menu");
    items_.about = addItem(help, "&About", "About_Menu");
}

// Undo and Redo act on the history of the active window (QUndoGroup) and name the step they undo or redo.
// Copy and Paste carry a room's six bytes, or a layout's twelve codes, as the windows would save them. The
// menu follows "File".
void MainWindow::buildEditMenu(QUndoGroup& histories) {
    QMenu* edit = addMenu(menuBar(), "&Edit", "Edit_Menu");
    editMenu_ = edit;
    items_.undo = histories.createUndoAction(this, "&Undo");
    items_.undo->setObjectName("Undo_Menu");
    items_.undo->setShortcuts(QKeySequence::Undo);
    items_.redo = histories.createRedoAction(this, "&Redo");
    items_.redo->setObjectName("Redo_Menu");
    items_.redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(items_.undo);
    edit->addAction(items_.redo);
    edit->addSeparator()->setObjectName("dash_1");
    items_.copyRoom = addItem(edit, "&Copy Room", "Copy_Room_Menu");
    items_.pasteRoom = addItem(edit, "&Paste Room", "Paste_Room_Menu");
    items_.copyLayout = addItem(edit, "Copy &Layout", "Copy_Layout_Menu");
    items_.pasteLayout = addItem(edit, "P&aste Layout", "Paste_Layout_Menu");
}

}  // namespace varnel
