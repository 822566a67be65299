#include "shell/windows.h"

#include "widgets/kept_open.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace varnel {

Windows::Windows(QMdiArea& workspace) : workspace_(workspace) {}

const WindowDeclaration& Windows::declarationOf(std::type_index type) const {
    for (const WindowDeclaration& declaration : declarations_) {
        if (declaration.type == type) {
            return declaration;
        }
    }
    throw std::logic_error(std::string("no window of type ") + type.name() + " is declared");
}

QWidget* Windows::existing(std::type_index type) const {
    const auto found = built_.find(type);
    return found != built_.end() ? found->second.data() : nullptr;
}

QWidget& Windows::obtain(std::type_index type) {
    if (QWidget* window = existing(type)) {
        return *window;
    }
    const WindowDeclaration& declaration = declarationOf(type);
    QWidget* window = declaration.build();
    if (declaration.placement != Placement::Dialog) {
        addToWorkspace(*window, declaration.placement);
    }
    built_[type] = window;
    return *window;
}

void Windows::addToWorkspace(QWidget& window, Placement placement) {
    Qt::WindowFlags flags = Qt::SubWindow;
    const bool fixed = placement == Placement::FixedChild;
    if (fixed) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint;
    }
    // A frame of our own rather than the one addSubWindow would make: that one deletes itself on close, and
    // a window of this editor keeps its state when it is closed and shown again.
    auto* frame = new QMdiSubWindow(nullptr, flags);
    frame->setWidget(&window);
    frame->setWindowIcon(workspace_.window()->windowIcon());
    workspace_.addSubWindow(frame);
    if (fixed) {
        frame->setFixedSize(frame->sizeHint());
    }
    frame->hide();
}

std::vector<QWidget*> Windows::buildAll() {
    std::vector<QWidget*> all;
    for (const WindowDeclaration& declaration : declarations_) {
        all.push_back(&obtain(declaration.type));
    }
    return all;
}

std::vector<QWidget*> Windows::built() const {
    std::vector<QWidget*> all;
    for (const WindowDeclaration& declaration : declarations_) {
        if (QWidget* window = existing(declaration.type)) {
            all.push_back(window);
        }
    }
    return all;
}

QMdiSubWindow* Windows::frameOf(const QWidget& window) {
    return qobject_cast<QMdiSubWindow*>(window.parentWidget());
}

void Windows::show(QWidget& window) {
    if (QMdiSubWindow* frame = frameOf(window)) {
        if (placed_.insert(&window).second) {
            for (const WindowDeclaration& declaration : declarations_) {
                if (existing(declaration.type) == &window && declaration.firstPlace) {
                    declaration.firstPlace(*frame);
                }
            }
            // Whatever its first place asked for, it opens where the user can see it.
            keepFrameOnScreen();
            keepInWorkspace(*frame);
        }
        frame->show();
        frame->raise();
        workspace_.setActiveSubWindow(frame);
    }
    window.show();
}

namespace {

// The place of `size` at `at`, moved in from the edges of `area` it crosses, as far as it fits.
QPoint movedInside(QPoint at, QSize size, const QRect& area) {
    return {std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())),
            std::max(area.top(), std::min(at.y(), area.bottom() + 1 - size.height()))};
}

}  // namespace

void Windows::keepFrameOnScreen() {
    QWidget* frame = workspace_.window();
    const QScreen* screen = frame->screen();
    if (screen == nullptr || frame->isMaximized() || frame->isFullScreen()) {
        return;
    }
    // The window system's border and title around the frame's own area.
    const QSize border = frame->frameGeometry().size() - frame->size();
    const QRect free = screen->availableGeometry();
    const QSize size = frame->size().boundedTo(free.size() - border).expandedTo(frame->minimumSize());
    if (size != frame->size()) {
        frame->resize(size);
    }
    const QPoint at = frame->frameGeometry().topLeft();
    const QPoint inside = movedInside(at, size + border, free);
    if (inside != at) {
        frame->move(inside);
    }
}

void Windows::keepInWorkspace(QMdiSubWindow& frame) {
    const QRect area(QPoint(0, 0), workspace_.viewport()->size());
    const QSize least = frame.minimumSizeHint();
    // A window too large for the workspace that can show itself in part (the room editor scrolls) opens as
    // large as the workspace; a window that cannot stays whole.
    if ((frame.width() > area.width() || frame.height() > area.height()) &&
        (least.width() < frame.width() || least.height() < frame.height())) {
        frame.setMinimumSize(least.boundedTo(frame.size()));
        frame.resize(frame.size().boundedTo(area.size()).expandedTo(frame.minimumSize()));
    }
    frame.move(movedInside(frame.pos(), frame.size(), area));
}

void Windows::hide(QWidget& window) {
    if (QMdiSubWindow* frame = frameOf(window)) {
        frame->hide();
    } else {
        window.hide();
    }
}

void Windows::closeAllForExit() {
    for (const WindowDeclaration& declaration : declarations_) {
        if (auto* kept = dynamic_cast<KeptOpen*>(existing(declaration.type))) {
            kept->letClose();
        }
    }
    for (const WindowDeclaration& declaration : declarations_) {
        QWidget* window = existing(declaration.type);
        if (window == nullptr) {
            continue;
        }
        if (QMdiSubWindow* frame = frameOf(*window)) {
            frame->close();
        } else {
            window->close();
        }
    }
}

}  // namespace varnel
