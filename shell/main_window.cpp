#include "shell/main_window.h"

#include "romdata/image_access.h"
#include "romdata/image_header.h"
#include "romdata/room_set_cache.h"
#include "roommap/room_grid.h"
#include "shell/about_box.h"
#include "shell/app_icon.h"
#include "shell/application.h"
#include "shell/child_menus.h"
#include "shell/image_path_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace varnel {

bool roomSetHoldsLevel(std::int16_t set, int level) {
    const bool laterLevels = set == 2 || set == 4;
    return laterLevels ? level >= 7 && level <= 9 : level >= 1 && level <= 6;
}

MainWindow::MainWindow(Application& app) : app_(app) {
    setObjectName("BackMDI");
    setWindowTitle("Varnel 1 Dungeon Editor");
    setWindowIcon(applicationIcon());
    // The menu bar is the frame's first child, so a search by name finds the frame's own menu items before
    // those of a child window that carries items of the same name.
    menuBar();

    workspace_ = new QMdiArea(this);
    workspace_->setObjectName("workspace");
    workspace_->setAccessibleName("Workspace");
    setCentralWidget(workspace_);
    buildMenus();
    frameMenus_ = menuBar()->actions();
    connect(workspace_, &QMdiArea::subWindowActivated, this, &MainWindow::showMenusOf);
    // The client area below the menu bar is 716 x 494.
    resize(716, 494 + menuBar()->sizeHint().height());

    Column_Editor_Menu->setEnabled(false);
    Editor_Menu->menuAction()->setEnabled(false);
    showRoomSet(1);
    DPM->menuAction()->setEnabled(false);
    Save_Menu->setEnabled(false);
    Save_Cur_Menu->setEnabled(false);
}

// The workspace outlives this part of the frame while the children go; it must not report to it meanwhile.
MainWindow::~MainWindow() {
    disconnect(workspace_, nullptr, this, nullptr);
}

void MainWindow::Enables() {
    Column_Editor_Menu->setEnabled(true);
    Editor_Menu->menuAction()->setEnabled(true);
    app_.roomGrid().editRoomButton()->setEnabled(true);
    DPM->menuAction()->setEnabled(true);
}

void MainWindow::showRoomSet(std::int16_t set) {
    if (set >= 1 && set <= 4) {
        roomSetItems_.at(static_cast<std::size_t>(set - 1))->setChecked(true);
    }
    for (int level = 1; level <= 9; ++level) {
        levelItem(level)->setEnabled(roomSetHoldsLevel(set, level));
    }
}

void MainWindow::chooseRoomSet(std::int16_t set) {
    RoomGrid& grid = app_.roomGrid();
    // The item's check mark has already moved; if the set cannot be read it goes back with everything else.
    showRoomSet(grid.loadRoomSet(set) ? set : grid.cache().roomSet());
    grid.bringBack();
}

void MainWindow::open_menu_Click() {
    ImagePathWindow& rom = app_.romHolder();
    const std::filesystem::path current = rom.isRomOpen() ? rom.romPath() : std::filesystem::path();
    const std::filesystem::path name = openDialog_.ask(this);
    if (name.empty()) {
        return;  // cancelled: the open image, its room set and every window stay as they are
    }
    // A file the editor could not work with is refused here, before the path, the menus or the cache change;
    // the dialog comes up on the open image again next time.
    if (!app_.attempt(this, [&] { checkImageForEditing(name); })) {
        openDialog_.setFileName(current);
        return;
    }
    rom.setRomLocation(name);
    rom.openButton_Click();
    app_.roomGrid().bringBack();
}

void MainWindow::Save_Menu_Click() {
    ImagePathWindow& rom = app_.romHolder();
    if (!rom.isRomOpen()) {
        app_.tell(this, QString::fromUtf8(kOpenImageFirst));
        return;
    }
    // The cache may hold no room set at all (the image's first load failed), or the rooms of the image open
    // before (the load of this one failed): neither may be written over the rooms of this image.
    RoomGrid& grid = app_.roomGrid();
    if (!grid.holdsRoomSetOf(rom.romPath())) {
        app_.tell(this, grid.roomSetUnreadMessage(rom.romPath()));
        return;
    }
    bool saved = false;
    if (!app_.attempt(this, [&] { saved = grid.cache().SaveAllRooms(rom.romPath()); })) {
        return;
    }
    app_.tell(this, QString::fromUtf8(saved ? kRoomSetSaved : kNoRoomSetToSave));
}

void MainWindow::Save_Cur_Menu_Click() {
    app_.saveCurrentRoom();
}

void MainWindow::Exit_Menu_Click() {
    app_.closeWindowsForExit();
    close();
}

// Closing the frame any other way ends the editor the same way; the close box's event simply comes first.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!app_.exiting()) {
        app_.closeWindowsForExit();
    }
    event->accept();
    app_.endRun();
}

void MainWindow::Column_Editor_Menu_Click() {
    app_.openColumnEditor();
}

void MainWindow::LP_Click(int level) {
    app_.roomGrid().LP_Load(static_cast<std::int16_t>(level));
}

void MainWindow::About_Menu_Click() {
    AboutBox& about = app_.aboutBox();
    about.Change(0);
    about.exec();
}

void MainWindow::showMenusOf(QMdiSubWindow* activated) {
    // While a dialog is over the frame no child is active, yet the one that was keeps its menus.
    QMdiSubWindow* child = activated != nullptr ? activated : workspace_->currentSubWindow();
    QList<QAction*> wanted = frameMenus_;
    if (child != nullptr && !child->isHidden()) {
        if (const auto* own = dynamic_cast<const ChildMenus*>(child->widget())) {
            wanted.clear();
            for (QMenu* menu : own->ownMenus()) {
                wanted << menu->menuAction();
            }
        }
    }
    QMenuBar* bar = menuBar();
    if (bar->actions() == wanted) {
        return;
    }
    // Only the menus in the bar answer their shortcuts, so a shortcut never belongs to two windows at once.
    for (QAction* menu : bar->actions()) {
        bar->removeAction(menu);
    }
    bar->addActions(wanted);
}

}  // namespace varnel
