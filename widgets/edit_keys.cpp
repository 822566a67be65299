#include "widgets/edit_keys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QUndoStack>

#include <utility>

namespace varnel {

namespace {

bool isCtrlY(const QKeyEvent* key) {
    return key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y);
}

// Decides, key by key, whether the box or the window's Edit item gets it. A text box claims its keys in the
// ShortcutOverride event, before any shortcut sees them; refusing the claim there lets the window's item have
// the key.
class EditKeys : public QObject {
public:
    EditKeys(QLineEdit* box, std::function<bool()> holdsUnsentTyping, BoxClipboard clipboard,
             const QUndoStack* history)
        : QObject(box),
          box_(box),
          holdsUnsentTyping_(std::move(holdsUnsentTyping)),
          clipboard_(clipboard),
          history_(history) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            switch (ownerOf(key)) {
                case Owner::Box:
                    // Ctrl+Y is no key of a text box's own: claimed here, it is carried out below.
                    if (isCtrlY(key)) {
                        event->accept();
                        return true;
                    }
                    break;
                case Owner::Window:
                    event->ignore();
                    return true;
                case Owner::Unconcerned:
                    break;
            }
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Undo) && ownerOf(key) == Owner::Box && history_) {
                // The window's steps taken back from here on were taken back after this typing.
                stepAtBoxUndo_ = history_->index();
            }
            if (isCtrlY(key) && ownerOf(key) == Owner::Box) {
                box_->redo();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    enum class Owner { Box, Window, Unconcerned };

    Owner ownerOf(const QKeyEvent* key) const {
        if (key->matches(QKeySequence::Undo)) {
            return box_->isUndoAvailable() && holdsUnsentTyping_() ? Owner::Box : Owner::Window;
        }
        if (key->matches(QKeySequence::Redo) || isCtrlY(key)) {
            return box_->isRedoAvailable() && !windowUndidSince() ? Owner::Box : Owner::Window;
        }
        if (key->matches(QKeySequence::Copy)) {
            return box_->hasSelectedText() ? Owner::Box : Owner::Window;
        }
        if (key->matches(QKeySequence::Paste)) {
            return clipboard_ == BoxClipboard::Record ? Owner::Window : Owner::Box;
        }
        return Owner::Unconcerned;
    }

    // Whether the window has steps to make again that were taken back after the box's typing last was: those
    // come first, as the last taken back.
    bool windowUndidSince() const {
        return history_ && history_->canRedo() && history_->index() < stepAtBoxUndo_;
    }

    QLineEdit* box_;
    std::function<bool()> holdsUnsentTyping_;
    BoxClipboard clipboard_;
    QPointer<const QUndoStack> history_;
    int stepAtBoxUndo_ = -1;
};

}  // namespace

void shareEditKeys(QLineEdit* box, std::function<bool()> holdsUnsentTyping, BoxClipboard clipboard,
                   const QUndoStack* history) {
    box->installEventFilter(new EditKeys(box, std::move(holdsUnsentTyping), clipboard, history));
}

}  // namespace varnel
