#include "shell/main_window.h"

#include "document/image_document.h"
#include "romdata/level_record.h"
#include "shell/app_icon.h"
#include "shell/application.h"
#include "widgets/child_menus.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace varnel {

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
    // "Save" waits for the room grid; "Save (Current Room only)" for a room.
    Save_Menu->setEnabled(false);
    Save_Cur_Menu->setEnabled(false);

    ImageDocument& document = app_.document();
    connect(&document, &ImageDocument::imageOpened, this, &MainWindow::unlockImageMenus);
    connect(&document, &ImageDocument::roomSetLoaded, this, &MainWindow::showRoomSet);
    connect(&document, &ImageDocument::roomChanged, this, &MainWindow::showOpenRoom);
}

// The workspace outlives this part of the frame while the children go; it must not report to it meanwhile.
MainWindow::~MainWindow() {
    disconnect(workspace_, nullptr, this, nullptr);
}

void MainWindow::unlockImageMenus() {
    Column_Editor_Menu->setEnabled(true);
    Editor_Menu->menuAction()->setEnabled(true);
    DPM->menuAction()->setEnabled(true);
}

void MainWindow::showRoomSet(int set) {
    if (set >= 1 && set <= 4) {
        roomSetItems_.at(static_cast<std::size_t>(set - 1))->setChecked(true);
    }
    for (int level = 1; level <= 9; ++level) {
        levelItem(level)->setEnabled(roomSetHoldsLevel(set, level));
    }
}

void MainWindow::showOpenRoom() {
    Save_Cur_Menu->setEnabled(app_.document().openRoom().has_value());
}

void MainWindow::openImage() {
    const std::filesystem::path current =
        app_.document().isOpen() ? app_.document().path() : std::filesystem::path();
    const std::filesystem::path name = openDialog_.ask(this);
    if (name.empty()) {
        return;  // cancelled: the open image, its room set and every window stay as they are
    }
    // A file the editor could not work with is refused, and the dialog comes up on the open image again.
    if (!app_.openImage(name)) {
        openDialog_.setFileName(current);
    }
}

void MainWindow::exitEditor() {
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
            // "Edit" follows the window's first menu, as it follows "File" in the frame's.
            wanted.insert(wanted.isEmpty() ? 0 : 1, Edit_Menu->menuAction());
        }
    }
    app_.activeWindowChanged(child != nullptr && !child->isHidden() ? child->widget() : nullptr);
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
