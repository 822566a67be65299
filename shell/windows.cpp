#include "shell/windows.h"

#include "widgets/kept_open.h"

#include <QMdiArea>
#include <QMdiSubWindow>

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
        }
        frame->show();
        frame->raise();
        workspace_.setActiveSubWindow(frame);
    }
    window.show();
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
