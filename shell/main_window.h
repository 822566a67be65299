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
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(Application& app);
    ~MainWindow() override;

    // Unlocks what needs an open image.
    void Enables();

    // Makes a room set the active one: check mark, level items and the cache follow. If the set cannot be
    // read from the image, the user is told and everything stays on the set that was active.
    void chooseRoomSet(std::int16_t set);

    QMdiArea* workspace() const { return workspace_; }
    OpenFileDialog& openDialog() { return openDialog_; }
    QAction* saveMenu() const { return Save_Menu; }
    QAction* saveCurrentMenu() const { return Save_Cur_Menu; }
    // Level item 1 to 9.
    QAction* levelItem(int level) const { return LP.at(static_cast<std::size_t>(level - 1)); }

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void open_menu_Click();
    void Save_Menu_Click();
    void Save_Cur_Menu_Click();
    void Exit_Menu_Click();
    void D1_1_Click() { chooseRoomSet(1); }
    void D1_2_Click() { chooseRoomSet(2); }
    void D2_1_Click() { chooseRoomSet(3); }
    void D2_2_Click() { chooseRoomSet(4); }
    void Column_Editor_Menu_Click();
    void LP_Click(int level);
    void About_Menu_Click();
    // Puts the menus of the active child window in the menu bar: its own if it has any, else the frame's.
    void showMenusOf(QMdiSubWindow* activated);

private:
    void buildMenus();
    void showRoomSet(std::int16_t set);

    Application& app_;
    QMdiArea* workspace_ = nullptr;
    OpenFileDialog openDialog_;

    QMenu* File_Menu = nullptr;
    QAction* open_menu = nullptr;
    QAction* Save_Menu = nullptr;
    QAction* Save_Cur_Menu = nullptr;
    QAction* dash_0 = nullptr;
    QAction* Exit_Menu = nullptr;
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
inline constexpr const char* kOpenImageFirst =
    "No image is open yet, so there is nothing to save into. Open one with File > Open Rom first.";
inline constexpr const char* kNoRoomSetToSave = "No room set is active, so nothing was saved.";

// The room set a level item belongs to: sets 1 and 3 hold levels 1-6, sets 2 and 4 levels 7-9.
bool roomSetHoldsLevel(std::int16_t set, int level);

}  // namespace varnel
