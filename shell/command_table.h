#pragma once

#include "shell/action_state.h"

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace varnel {

class MainWindow;

using StateTest = std::function<bool(const ActionState&)>;

// One row of the command table: a menu, a menu item or a separator, where it goes and, for an item, its keys,
// what it runs and when it is enabled. `menu` names the menu it goes into, or, for a menu of a menu bar, the
// window whose bar shows it (the frame's `BackMDI`, or a child window with a bar of its own).
struct Command {
    enum class Kind { Menu, Item, Separator, MenuShownAgain };

    Kind kind = Kind::Item;
    QString menu;
    QString name;     // the objectName
    QString caption;  // '&' before its letter
    QList<QKeySequence> keys = {};
    std::function<void()> run = {};
    // None: always enabled, or kept by whoever made the action (Undo, Redo, "Open Recent").
    StateTest enabled = {};
    // Given: the item carries a check mark, exclusive among the checkable items of its menu.
    StateTest checked = {};
    // Given: the caption follows the state; an empty one hides the item, which keeps `caption`.
    std::function<QString(const ActionState&)> shownAs = {};
    // Given: the action is made by another (a history's Undo), with the caption as its text.
    std::function<QAction*(QObject* menu, const QString& caption)> make = {};
};

// The rows of each kind, as the table lists them.
Command menu(const QString& in, const QString& name, const QString& caption, StateTest enabled = {});
Command item(const QString& in, const QString& name, const QString& caption, QList<QKeySequence> keys,
             std::function<void()> run, StateTest enabled = {});
Command separator(const QString& in, const QString& name);
// A menu of another bar shown in the bar of `window` as well, at this place.
Command shownAgain(const QString& window, const QString& name);
// An item whose action another makes (a history's Undo), given its menu and caption.
Command madeBy(Command row, std::function<QAction*(QObject* menu, const QString& caption)> make);

// The menus of the editor made from the command table, in the rows' order: the frame's bar at once, a child
// window's own bar when that window is built. Every item's action also belongs to the frame, so its keys
// answer from every child window, whichever menus stand in the bar.
class CommandTable {
public:
    CommandTable(MainWindow& frame, std::vector<Command> rows);

    // Makes the menus of the window's own bar, if the table gives it one; they are its children.
    void installBarOf(QWidget& window);
    // Sets every item's enabled and checked state, caption and keys from `state`.
    void update(const ActionState& state);

    // The menu of that name that the table made, or null (not made yet, or no such row).
    QMenu* menuNamed(const QString& name) const;

private:
    struct Row {
        Command command;
        QPointer<QAction> action;  // its action, or a menu's, once made
        QString bar;               // the window whose menu bar it is under
        QWidget* owner = nullptr;  // that window, once its bar is made
    };

    // Makes the rows under the bar of `owner`, in order, and puts its menus in that bar.
    void installBar(QWidget& owner);
    void install(Row& row, QWidget& owner, QList<QMenu*>& barMenus);
    void giveKeys(const ActionState& state);

    MainWindow& frame_;
    std::vector<Row> rows_;
    std::map<QString, QPointer<QMenu>> menus_;
    std::map<QString, QActionGroup*> checkGroups_;  // by menu
};

}  // namespace varnel
