#include "shell/main_window.h"

#include "shell/app_icon.h"
#include "widgets/child_menus.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>

namespace varnel {

MainWindow::MainWindow(QUndoGroup& histories) {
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
    buildMenus(histories);
    frameMenus_ = menuBar()->actions();
    connect(workspace_, &QMdiArea::subWindowActivated, this, &MainWindow::showMenusOf);
    statusBar()->setObjectName("statusBar");
    setAcceptDrops(true);
    // The client area between the menu bar and the status bar is 716 x 494.
    resize(716, 494 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

// The workspace outlives this part of the frame while the children go; it must not report to it meanwhile.
MainWindow::~MainWindow() {
    disconnect(workspace_, nullptr, this, nullptr);
}

// Closing the frame any other way ends the editor as "Exit" does; the close box's event simply comes first.
void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closing();
}

std::optional<std::filesystem::path> droppedImage(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().front().isLocalFile()) {
        return std::nullopt;
    }
    std::filesystem::path image = pathOfLocalUrl(data->urls().front());
    std::string extension = image.extension().string();
    for (char& c : extension) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (extension != ".nes") {
        return std::nullopt;
    }
    return image;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedImage(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedImage(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (const std::optional<std::filesystem::path> image = droppedImage(event->mimeData())) {
        event->acceptProposedAction();
        emit imageDropped(*image);
    }
}

void MainWindow::showMenusOf(QMdiSubWindow* activated) {
    // While a dialog is over the frame no child is active, yet the one that was keeps its menus.
    QMdiSubWindow* child = activated != nullptr ? activated : workspace_->currentSubWindow();
    QWidget* active = child != nullptr && !child->isHidden() ? child->widget() : nullptr;
    QList<QAction*> wanted = frameMenus_;
    if (const auto* own = dynamic_cast<const ChildMenus*>(active)) {
        wanted.clear();
        for (QMenu* menu : own->ownMenus()) {
            wanted << menu->menuAction();
        }
        // "Edit" follows the window's first menu, as it follows "File" in the frame's.
        wanted.insert(wanted.isEmpty() ? 0 : 1, editMenu_->menuAction());
    }
    activeChild_ = active;
    emit activeChildChanged(active);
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
