#include "roomdialogs/exit_box.h"

#include <QApplication>
#include <QFocusEvent>

namespace varnel {

ExitBox::ExitBox(QWidget* parent) : QLineEdit(parent) {}

void ExitBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Only the focus moving on to another control is the user leaving the box. A list or menu popping up, or
    // the window losing activation, gives the focus back to the box afterwards; and when the window closes or
    // the editor exits, the focus goes nowhere: a message then would pop up over windows that are going
    // away, or after the message helper itself is gone.
    const bool popup = event->reason() == Qt::PopupFocusReason;
    const bool deactivated = event->reason() == Qt::ActiveWindowFocusReason;
    if (!popup && !deactivated && QApplication::focusWidget() != nullptr) {
        emit focusLeft();
    }
}

}  // namespace varnel
