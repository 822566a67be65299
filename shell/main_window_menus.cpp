#include "shell/main_window.h"

#include "shell/application.h"

#include <QUndoGroup>

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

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

QAction* addItem(QMenu* menu, const char* caption, const QString& name) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(name);
    return item;
}

}  // namespace

void MainWindow::buildMenus() {
    File_Menu = addMenu(menuBar(), "File", "File_Menu");
    open_menu = addItem(File_Menu, "Open Rom", "open_menu");
    Save_Menu = addItem(File_Menu, "Save", "Save_Menu");
    Save_Cur_Menu = addItem(File_Menu, "Save (Current Room only)", "Save_Cur_Menu");
    Save_Cur_Menu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    dash_0 = File_Menu->addSeparator();
    dash_0->setObjectName("dash_0");
    Exit_Menu = addItem(File_Menu, "Exit", "Exit_Menu");
    connect(open_menu, &QAction::triggered, this, &MainWindow::openImage);
    connect(Save_Menu, &QAction::triggered, this, [this] { app_.saveRoomSet(); });
    connect(Save_Cur_Menu, &QAction::triggered, this, [this] { app_.saveRoom(); });
    connect(Exit_Menu, &QAction::triggered, this, &MainWindow::exitEditor);

    buildEditMenu();

    Editor_Menu = addMenu(menuBar(), "Editor", "Editor_Menu");
    set_selecter = addMenu(Editor_Menu, "Select Set", "set_selecter");
    roomSets_ = new QActionGroup(this);
    roomSets_->setExclusive(true);
    roomSetItems_ = {addItem(set_selecter, "1st Quest Dungeons 1-6", "D1_1"),
                     addItem(set_selecter, "1st Quest Dungeons 7-9", "D1_2"),
                     addItem(set_selecter, "2nd Quest Dungeons 1-6", "D2_1"),
                     addItem(set_selecter, "2nd Quest Dungeons 7-9", "D2_2")};
    for (QAction* item : roomSetItems_) {
        item->setCheckable(true);
        roomSets_->addAction(item);
    }
    for (int set = 1; set <= 4; ++set) {
        // The item's check mark has already moved; if the set cannot be read it goes back with the levels.
        connect(roomSetItems_.at(static_cast<std::size_t>(set - 1)), &QAction::triggered, this, [this, set] {
            if (!app_.chooseRoomSet(set)) {
                showRoomSet(app_.document().activeSet());
            }
        });
    }

    Tools_Menu = addMenu(menuBar(), "Tools", "Tools_Menu");
    Column_Editor_Menu = addItem(Tools_Menu, "Column Editor", "Column_Editor_Menu");
    connect(Column_Editor_Menu, &QAction::triggered, this, [this] { app_.openColumnEditor(); });
    DPM = addMenu(Tools_Menu, "Dungeon Properties", "DPM");
    for (int level = 1; level <= 9; ++level) {
        const QByteArray caption = "Level " + QByteArray::number(level);
        QAction* item = addItem(DPM, caption.constData(), QString("LP(%1)").arg(level));
        LP.at(static_cast<std::size_t>(level - 1)) = item;
        connect(item, &QAction::triggered, this, [this, level] { app_.openLevel(level); });
    }

    Help_Menu = addMenu(menuBar(), "Help", "Help_Menu");
    About_Menu = addItem(Help_Menu, "About", "About_Menu");
    connect(About_Menu, &QAction::triggered, this, [this] { app_.showAbout(0); });
}

// Undo and Redo act on the history of the active window (QUndoGroup) and name the step they undo or redo.
// Copy and Paste carry a room's six bytes, or a layout's twelve codes, as the windows would save them.
void MainWindow::buildEditMenu() {
    Edit_Menu = addMenu(menuBar(), "Edit", "Edit_Menu");
    Undo_Menu = app_.undoGroup().createUndoAction(this, "Undo");
    Undo_Menu->setObjectName("Undo_Menu");
    Undo_Menu->setShortcuts(QKeySequence::Undo);
    Redo_Menu = app_.undoGroup().createRedoAction(this, "Redo");
    Redo_Menu->setObjectName("Redo_Menu");
    Redo_Menu->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    Edit_Menu->addAction(Undo_Menu);
    Edit_Menu->addAction(Redo_Menu);
    Edit_Menu->addSeparator()->setObjectName("dash_1");
    Copy_Room_Menu = addItem(Edit_Menu, "Copy Room", "Copy_Room_Menu");
    Paste_Room_Menu = addItem(Edit_Menu, "Paste Room", "Paste_Room_Menu");
    Copy_Layout_Menu = addItem(Edit_Menu, "Copy Layout", "Copy_Layout_Menu");
    Paste_Layout_Menu = addItem(Edit_Menu, "Paste Layout", "Paste_Layout_Menu");
    for (QAction* item : {Copy_Room_Menu, Paste_Room_Menu, Copy_Layout_Menu, Paste_Layout_Menu}) {
        item->setEnabled(false);
    }
    connect(Copy_Room_Menu, &QAction::triggered, this, [this] { app_.copyRoom(); });
    connect(Paste_Room_Menu, &QAction::triggered, this, [this] { app_.pasteRoom(); });
    connect(Copy_Layout_Menu, &QAction::triggered, this, [this] { app_.copyLayout(); });
    connect(Paste_Layout_Menu, &QAction::triggered, this, [this] { app_.pasteLayout(); });
}

}  // namespace varnel
