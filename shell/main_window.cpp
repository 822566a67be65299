#include "shell/main_window.h"

#include "shell/app_icon.h"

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

MainWindow::MainWindow() {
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
    connect(workspace_, &QMdiArea::subWindowActivated, this, &MainWindow::showMenusOf);
    statusBar()->setObjectName("statusBar");
    setAcceptDrops(true);
}

void MainWindow::setMenusOf(const QWidget& window, const QList<QMenu*>& menus) {
    QList<QAction*> actions;
    for (QMenu* menu : menus) {
        actions << menu->menuAction();
    }
    if (&window != this) {
        ownMenus_[&window] = actions;
        return;
    }
    frameMenus_ = actions;
    for (QAction* shown : menuBar()->actions()) {
        menuBar()->removeAction(shown);
    }
    menuBar()->addActions(actions);
    // The client area between the menu bar and the status bar is 716 x 494, measured with the bar filled.
    resize(716, 494 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

QAction* MainWindow::levelItem(int level) const {
    return findChild<QAction*>(QString("LP(%1)").arg(level));
}

QList<QMdiSubWindow*> MainWindow::shownChildren() const {
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* child : workspace_->subWindowList(QMdiArea::CreationOrder)) {
        if (!child->isHidden()) {
            shown << child;
        }
    }
    return shown;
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
    const auto own = ownMenus_.find(active);
    const QList<QAction*>& wanted = own != ownMenus_.end() ? own->second : frameMenus_;
    activeChild_ = active;
    QMenuBar* bar = menuBar();
    if (bar->actions() != wanted) {
        for (QAction* menu : bar->actions()) {
            bar->removeAction(menu);
        }
        bar->addActions(wanted);
    }
    emit activeChildChanged(active);
}

}  // namespace varnel
