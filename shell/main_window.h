#pragma once

#include "shell/open_file_dialog.h"

#include <QList>
#include <QMainWindow>

#include <array>
#include <cstdint>

class QAction;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace varnel {

class Application;

// The editor's frame: the workspace that holds the child windows, and the menus that reach everything else.
// The menus follow the document: what needs an open image unlocks when one opens, the room set's check mark
// and levels follow the active set, and "Save (Current Room only)" is there while a room is open.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(Application& app);
    ~MainWindow() override;

    QMdiArea* workspace() const { return workspace_; }
    OpenFileDialog& openDialog() { return openDialog_; }
    QAction* saveMenu() const { return Save_Menu; }
    QAction* saveCurrentMenu() const { return Save_Cur_Menu; }
    // Level item 1 to 9.
    QAction* levelItem(int level) const { return LP.at(static_cast<std::size_t>(level - 1)); }
    // The items of the "Edit" menu that act on the room or on the layout.
    QAction* copyRoomItem() const { return Copy_Room_Menu; }
    QAction* pasteRoomItem() const { return Paste_Room_Menu; }
    QAction* copyLayoutItem() const { return Copy_Layout_Menu; }
    QAction* pasteLayoutItem() const { return Paste_Layout_Menu; }

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void openImage();
    void exitEditor();
    // Puts the menus of the active child window in the menu bar: its own if it has any, with "Edit", else the
    // frame's.
    void showMenusOf(QMdiSubWindow* activated);
    void unlockImageMenus();
    void showRoomSet(int set);
    void showOpenRoom();

private:
    void buildMenus();
    void buildEditMenu();

    Application& app_;
    QMdiArea* workspace_ = nullptr;
    OpenFileDialog openDialog_;

    QMenu* File_Menu = nullptr;
    QAction* open_menu = nullptr;
    QAction* Save_Menu = nullptr;
    QAction* Save_Cur_Menu = nullptr;
    QAction* dash_0 = nullptr;
    QAction* Exit_Menu = nullptr;
    QMenu* Edit_Menu = nullptr;
    QAction* Undo_Menu = nullptr;
    QAction* Redo_Menu = nullptr;
    QAction* Copy_Room_Menu = nullptr;
    QAction* Paste_Room_Menu = nullptr;
    QAction* Copy_Layout_Menu = nullptr;
    QAction* Paste_Layout_Menu = nullptr;
    QMenu* Editor_Menu = nullptr;
    QMenu* set_selecter = nullptr;
    QActionGroup* roomSets_ = nullptr;
    std::array<QAction*, 4> roomSetItems_{};  // D1_1, D1_2, D2_1, D2_2: room sets 1 to 4
    QMenu* Tools_Menu = nullptr;
    QAction* Column_Editor_Menu = nullptr;
    QMenu* DPM = nullptr;
    std::array<QAction*, 9> LP{};  // "Level 1" to "Level 9", named LP(1) to LP(9)
    QMenu* Help_Menu = nullptr;
    QAction* About_Menu = nullptr;
    QList<QAction*> frameMenus_;  // the frame's own top-level menus, in display order
};

inline constexpr const char* kRoomSetSaved = "Room set saved!";
inline constexpr const char* kNoRoomSetToSave = "No room set is active, so nothing was saved.";

}  // namespace varnel
