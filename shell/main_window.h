#pragma once

#include "shell/open_file_dialog.h"

#include <QList>
#include <QMainWindow>

#include <filesystem>
#include <map>
#include <optional>

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace varnel {

// The editor's frame: the workspace that holds the child windows, and the menu bar that shows the menus of
// the active one. It only holds and shows: the menus come from the command table, and what happens is the
// application's, which is told through the signals below.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    QMdiArea* workspace() const { return workspace_; }
    OpenFileDialog& openDialog() { return openDialog_; }
    // "Tools" > "Dungeon Properties" > "Level 1" to "Level 9".
    QAction* levelItem(int level) const;
    // The child window the user works in now, or null.
    QWidget* activeChild() const { return activeChild_; }
    // The frames of the child windows on screen, in the order they were made.
    QList<QMdiSubWindow*> shownChildren() const;

    // The menus of a menu bar, in display order: the frame's own (`window` is the frame), or those of a child
    // window that has a bar of its own, which take the place of the frame's while it is the active one.
    void setMenusOf(const QWidget& window, const QList<QMenu*>& menus);

signals:
    // The user closes the frame (its close box, or the desktop's); Exit closes it too.
    void closing();
    // Another child window became the active one, or none (null).
    void activeChildChanged(QWidget* window);
    // An image file was dropped on the frame.
    void imageDropped(const std::filesystem::path& image);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    // Puts the menus of the active child window in the menu bar: its own if it has any, else the frame's.
    void showMenusOf(QMdiSubWindow* activated);

private:
    QMdiArea* workspace_ = nullptr;
    OpenFileDialog openDialog_;
    QList<QAction*> frameMenus_;  // the frame's own top-level menus, in display order
    std::map<const QWidget*, QList<QAction*>> ownMenus_;
    QWidget* activeChild_ = nullptr;
};

// The image a drag carries: one local file named *.nes, in any case; none for anything else.
std::optional<std::filesystem::path> droppedImage(const QMimeData* data);

inline constexpr const char* kRoomSetSaved = "Room set saved!";
inline constexpr const char* kNoRoomSetToSave = "No room set is active, so nothing was saved.";

}  // namespace varnel
