#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <set>
#include <typeindex>
#include <vector>

class QMdiArea;
class QMdiSubWindow;

namespace varnel {

// Where a window lives: above the frame as a dialog of its own, or in the frame's workspace as a tool window
// of a fixed size, or as one the user can resize.
enum class Placement { Dialog, FixedChild, Child };

// One window of the editor, declared once: how it is built, where it lives, and where its frame first goes.
struct WindowDeclaration {
    std::type_index type;
    Placement placement;
    std::function<QWidget*()> build;
    // Moves a workspace window's frame to its first place, once, the first time it is shown; none leaves the
    // workspace's own choice.
    std::function<void(QMdiSubWindow& frame)> firstPlace = {};
};

template <typename Window>
WindowDeclaration declareWindow(Placement placement, std::function<Window*()> build,
                                std::function<void(QMdiSubWindow&)> firstPlace = {}) {
    return {typeid(Window), placement, [build = std::move(build)] { return static_cast<QWidget*>(build()); },
            std::move(firstPlace)};
}

// The windows of one run of the editor: each is built from its declaration on first use and is the same
// object for the rest of the run. The declarations' order is the order in which the windows close when the
// editor ends.
class Windows {
public:
    explicit Windows(QMdiArea& workspace);

    void declare(std::vector<WindowDeclaration> declarations) { declarations_ = std::move(declarations); }

    // The window of that type, built now if it does not exist yet. Building may throw (a window that draws
    // columns needs the column pictures); nothing is kept then.
    template <typename Window>
    Window& get() {
        return static_cast<Window&>(obtain(typeid(Window)));
    }
    // The window of that type if it has been built, else null.
    template <typename Window>
    Window* find() const {
        return static_cast<Window*>(existing(typeid(Window)));
    }

    // Every declared window, built now where it does not exist yet, in the order of the declarations.
    std::vector<QWidget*> buildAll();
    // The windows built so far, in the order of the declarations.
    std::vector<QWidget*> built() const;

    // Shows a window; one of the workspace with its frame, raised and active, in its first place the first
    // time.
    void show(QWidget& window);
    // Hides a window of the workspace, frame and all; it keeps its state for the next show.
    void hide(QWidget& window);
    // Closes every window that exists, in the order of the declarations.
    void closeAllForExit();

    // The frame that holds a window of the workspace, or null.
    static QMdiSubWindow* frameOf(const QWidget& window);

private:
    QWidget& obtain(std::type_index type);
    QWidget* existing(std::type_index type) const;
    const WindowDeclaration& declarationOf(std::type_index type) const;
    void addToWorkspace(QWidget& window, Placement placement);
    // The frame inside the free area of its screen, and a window of the workspace inside the workspace:
    // smaller, where it can show itself in part, and moved in from the edges it crosses.
    void keepFrameOnScreen();
    void keepInWorkspace(QMdiSubWindow& frame);

    QMdiArea& workspace_;
    std::vector<WindowDeclaration> declarations_;
    std::map<std::type_index, QPointer<QWidget>> built_;
    std::set<const QWidget*> placed_;
};

}  // namespace varnel
