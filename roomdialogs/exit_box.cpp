#include "roomdialogs/exit_box.h"

#include <QFocusEvent>

namespace varnel {

ExitBox::ExitBox(QWidget* parent) : QLineEdit(parent) {}

void ExitBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        emit focusLeft();
    }
}

}  // namespace varnel
