#pragma once

#include <QList>

class QMenu;

namespace varnel {

// A child window with a menu bar of its own: while it is the active child window, its menus take the place of
// the frame's, and with them their shortcuts, so a key such as Ctrl+S always means the active window's
// command.
class ChildMenus {
public:
    // The window's top-level menus in display order; the window owns them.
    virtual QList<QMenu*> ownMenus() const = 0;

protected:
    ChildMenus() = default;
    ~ChildMenus() = default;
    ChildMenus(const ChildMenus&) = default;
    ChildMenus& operator=(const ChildMenus&) = default;
};

}  // namespace varnel
