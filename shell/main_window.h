#pragma once

#include "shell/open_file_dialog.h"

#include <QList>
#include <QMainWindow>

#include <array>
#include <filesystem>
#include <optional>

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QUndoGroup;

namespace varnel {

// The items of the frame's menus, for whoever carries out their commands and sets their state. Each keeps
// the name the menus give it (`open_menu`, `Save_Menu`, `LP(3)`...).
struct MenuItems {
    QAction* openImage = nullptr;
    QMenu* recentImages = nullptr;  // "Open Recent", filled by the application
    QAction* exportPatch = nullptr;
    QAction* applyPatch = nullptr;
    QAction* saveRoomSet = nullptr;
    QAction* saveRoom = nullptr;
    QAction* exit = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* copyRoom = nullptr;
    QAction* pasteRoom = nullptr;
    QAction* copyLayout = nullptr;
    QAction* pasteLayout = nullptr;
    QAction* editorMenu = nullptr;
    std::array<QAction*, 4> roomSets{};  // room sets 1 to 4
    QAction* columnEditor = nullptr;
    QAction* dungeonMap = nullptr;
    QAction* dungeonProperties = nullptr;
    std::array<QAction*, 9> levels{};  // "Level 1" to "Level 9"
    QAction* checkDungeon = nullptr;
    QAction* playTest = nullptr;
    QAction* emulator = nullptr;
    QAction* about = nullptr;
};

// The editor's frame: the workspace that holds the child windows, and the menus that reach everything else.
// It only builds and shows: what its items do and when they are enabled is the application's, which is told
// through the signals below.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Undo and Redo act on the active history of `histories`.
    explicit MainWindow(QUndoGroup& histories);
    ~MainWindow() override;

    QMdiArea* workspace() const { return workspace_; }
    OpenFileDialog& openDialog() { return openDialog_; }
    const MenuItems& items() const { return items_; }
    QAction* levelItem(int level) const { return items_.levels.at(static_cast<std::size_t>(level - 1)); }
    // The child window the user works in now, or null.
    QWidget* activeChild() const { return activeChild_; }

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
    // Puts the menus of the active child window in the menu bar: its own if it has any, with "Edit", else the
    // frame's.
    void showMenusOf(QMdiSubWindow* activated);

private:
    void buildMenus(QUndoGroup& histories);
    void buildEditMenu(QUndoGroup& histories);

    QMdiArea* workspace_ = nullptr;
    OpenFileDialog openDialog_;
    MenuItems items_;
    QMenu* editMenu_ = nullptr;
    QActionGroup* roomSetGroup_ = nullptr;
    QList<QAction*> frameMenus_;  // the frame's own top-level menus, in display order
    QWidget* activeChild_ = nullptr;
};

// The image a drag carries: one local file named *.nes, in any case; none for anything else.
std::optional<std::filesystem::path> droppedImage(const QMimeData* data);

inline constexpr const char* kRoomSetSaved = "Room set saved!";
inline constexpr const char* kNoRoomSetToSave = "No room set is active, so nothing was saved.";

}  // namespace varnel
