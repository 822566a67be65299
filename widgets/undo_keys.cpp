#include "widgets/undo_keys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace varnel {

namespace {

// A text box claims its undo keys before any shortcut sees them; this filter refuses the claim.
class UndoKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QKeyCombination pressed = key->keyCombination();
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                pressed == QKeyCombination(Qt::CTRL, Qt::Key_Y)) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void passUndoKeysToWindow(QWidget* box) {
    box->installEventFilter(new UndoKeys(box));
}

}  // namespace varnel
