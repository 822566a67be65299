#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace varnel {

// A child window the user can switch to, as the "Window" menu lists it.
struct ListedWindow {
    QString caption;
    bool active = false;
};

// Everything a menu item's state follows, taken at one moment: what the document holds and which window the
// user works in. A command's row reads only this, so its state can be told without the windows.
struct ActionState {
    bool started = false;  // the first window, the room grid, exists
    bool imageOpen = false;
    int set = 0;  // the active room set, 1 to 4
    bool roomOpen = false;
    const QWidget* active = nullptr;  // the child window the user works in, if any
    std::vector<ListedWindow> shown;  // the child windows on screen, in the order they were first shown

    // Whether the active child window is one of these.
    template <typename... Window>
    bool activeIs() const {
        return ((dynamic_cast<const Window*>(active) != nullptr) || ...);
    }
};

}  // namespace varnel
