#include "shell/command_table.h"

#include "shell/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <stdexcept>

namespace varnel {

Command menu(const QString& in, const QString& name, const QString& caption, StateTest enabled) {
    return {Command::Kind::Menu, in, name, caption, {}, {}, std::move(enabled)};
}

Command item(const QString& in, const QString& name, const QString& caption, QList<QKeySequence> keys,
             std::function<void()> run, StateTest enabled) {
    return {Command::Kind::Item, in, name, caption, std::move(keys), std::move(run), std::move(enabled)};
}

Command separator(const QString& in, const QString& name) {
    return {Command::Kind::Separator, in, name, {}};
}

Command shownAgain(const QString& window, const QString& name) {
    return {Command::Kind::MenuShownAgain, window, name, {}};
}

Command madeBy(Command row, std::function<QAction*(QObject* menu, const QString& caption)> make) {
    row.make = std::move(make);
    return row;
}

CommandTable::CommandTable(MainWindow& frame, std::vector<Command> rows) : frame_(frame) {
    // A row goes under the bar its menu is under; a name no menu row carries is a window's bar.
    std::map<QString, QString> barOfMenu;
    for (Command& command : rows) {
        const auto parent = barOfMenu.find(command.menu);
        QString bar = command.kind != Command::Kind::MenuShownAgain && parent != barOfMenu.end()
                          ? parent->second
                          : command.menu;
        if (command.kind == Command::Kind::Menu) {
            barOfMenu[command.name] = bar;
        }
        rows_.push_back({std::move(command), nullptr, std::move(bar)});
    }
    installBar(frame_);
}

void CommandTable::installBarOf(QWidget& window) {
    if (&window != &frame_ && !window.objectName().isEmpty()) {
        installBar(window);
    }
}

void CommandTable::installBar(QWidget& owner) {
    QList<QMenu*> barMenus;
    for (Row& row : rows_) {
        if (row.bar == owner.objectName() && row.owner == nullptr) {
            install(row, owner, barMenus);
        }
    }
    if (!barMenus.isEmpty()) {
        frame_.setMenusOf(owner, barMenus);
    }
}

void CommandTable::install(Row& row, QWidget& owner, QList<QMenu*>& barMenus) {
    const Command& command = row.command;
    row.owner = &owner;
    const bool onBar = command.menu == row.bar;
    if (command.kind == Command::Kind::MenuShownAgain) {
        QMenu* shown = menuNamed(command.name);
        if (shown == nullptr) {
            throw std::logic_error("no menu " + command.name.toStdString() + " to show again");
        }
        barMenus << shown;
        return;
    }
    QMenu* parent = onBar ? nullptr : menuNamed(command.menu);
    if (!onBar && parent == nullptr) {
        throw std::logic_error("no menu " + command.menu.toStdString() + " for " +
                               command.name.toStdString());
    }
    switch (command.kind) {
        case Command::Kind::Menu: {
            // The frame's menus are the menu bar's children, so that a search by name from the frame finds
            // them before the items of the same name that a child window's own menus carry.
            QWidget* holder = parent != nullptr   ? static_cast<QWidget*>(parent)
                              : &owner == &frame_ ? static_cast<QWidget*>(frame_.menuBar())
                                                  : &owner;
            auto* made = new QMenu(command.caption, holder);
            made->setObjectName(command.name);
            // A menu and the action that opens it carry the same name, so either can be found by it.
            made->menuAction()->setObjectName(command.name);
            if (parent != nullptr) {
                parent->addMenu(made);
            } else {
                barMenus << made;
            }
            menus_[command.name] = made;
            row.action = made->menuAction();
            break;
        }
        case Command::Kind::Separator:
            parent->addSeparator()->setObjectName(command.name);
            break;
        case Command::Kind::Item: {
            QAction* action =
                command.make ? command.make(parent, command.caption) : new QAction(command.caption, parent);
            action->setObjectName(command.name);
            action->setShortcuts(command.keys);
            if (command.checked) {
                action->setCheckable(true);
                QActionGroup*& group = checkGroups_[command.menu];
                if (group == nullptr) {
                    group = new QActionGroup(parent);
                    group->setExclusive(true);
                }
                group->addAction(action);
            }
            if (command.run) {
                QObject::connect(action, &QAction::triggered, action, [run = command.run] { run(); });
            }
            parent->addAction(action);
            // Its keys answer wherever the frame is the active window, whichever menus the bar shows.
            frame_.addAction(action);
            row.action = action;
            break;
        }
        case Command::Kind::MenuShownAgain:
            break;
    }
}

QMenu* CommandTable::menuNamed(const QString& name) const {
    const auto found = menus_.find(name);
    return found != menus_.end() ? found->second.data() : nullptr;
}

void CommandTable::update(const ActionState& state) {
    for (Row& row : rows_) {
        const Command& command = row.command;
        QAction* action = row.action.data();
        if (action == nullptr) {
            continue;
        }
        if (command.enabled) {
            action->setEnabled(command.enabled(state));
        }
        if (command.checked) {
            action->setChecked(command.checked(state));
        }
        if (command.shownAs) {
            // Hidden, it keeps the row's own caption, so that it never has no name.
            const QString caption = command.shownAs(state);
            action->setVisible(!caption.isEmpty());
            action->setText(caption.isEmpty() ? command.caption : caption);
        }
    }
    giveKeys(state);
}

// A key means one command at a time. The commands of the active window's own menus come first, then those of
// the frame's, an enabled one before a disabled one; the commands of a bar not on screen have none. A key
// that no enabled command claims stays with the one command that names it, shown beside its caption, and
// with none where two could be meant.
void CommandTable::giveKeys(const ActionState& state) {
    std::vector<const Row*> reaching;
    for (const Row& row : rows_) {
        if (row.command.kind == Command::Kind::Item && !row.command.keys.isEmpty() && row.action != nullptr &&
            (row.owner == &frame_ || row.owner == state.active)) {
            reaching.push_back(&row);
        }
    }
    // Stable, so that among equals the table's order decides.
    std::stable_sort(reaching.begin(), reaching.end(), [&](const Row* a, const Row* b) {
        const bool aOwn = a->owner == state.active;
        const bool bOwn = b->owner == state.active;
        if (aOwn != bOwn) {
            return aOwn;
        }
        return a->action->isEnabled() && !b->action->isEnabled();
    });
    std::map<const Row*, QList<QKeySequence>> held;
    std::map<QKeySequence, std::vector<const Row*>> claims;
    for (const Row* row : reaching) {
        for (const QKeySequence& key : row->command.keys) {
            claims[key].push_back(row);
        }
    }
    for (const auto& [key, rows] : claims) {
        const Row* first = rows.front();
        if (first->action->isEnabled() || rows.size() == 1) {
            held[first] << key;
        }
    }
    for (Row& row : rows_) {
        if (row.command.kind != Command::Kind::Item || row.command.keys.isEmpty() || row.action == nullptr) {
            continue;
        }
        // Kept in the row's own order, as the menu shows the first.
        QList<QKeySequence> keys;
        const auto found = held.find(&row);
        if (found != held.end()) {
            for (const QKeySequence& key : row.command.keys) {
                if (found->second.contains(key)) {
                    keys << key;
                }
            }
        }
        if (row.action->shortcuts() != keys) {
            row.action->setShortcuts(keys);
        }
    }
}

}  // namespace varnel
