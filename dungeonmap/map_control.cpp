/*
 * A button for the dungeon map that Tab skips until setTabStop makes it the stop. Arrow keys and
 * Enter become signals instead of button behaviour. Receivers of clicked can read which modifiers
 * the mouse click carried through clickModifiers.
 */
#include "dungeonmap/map_control.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace varnel {

MapControl::MapControl(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::ClickFocus);
}

void MapControl::setTabStop(bool stop) {
    // StrongFocus adds Tab to the click that ClickFocus already allows.
    setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void MapControl::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    emit focused();
}

void MapControl::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            event->accept();
            // The keypad modifier is removed, so arrows on the number pad carry the same modifiers
            // as the others.
            emit arrowPressed(event->key(), event->modifiers() & ~Qt::KeypadModifier);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            emit entered();
            return;
        default:
            // Cleared so that a click made with Space reports no modifiers.
            clickModifiers_ = {};
            QAbstractButton::keyPressEvent(event);
    }
}

void MapControl::mousePressEvent(QMouseEvent* event) {
    clickModifiers_ = event->modifiers();
    QAbstractButton::mousePressEvent(event);
}

// The modifiers are set before the base release, which emits clicked, and cleared after it, so
// later clicks made by keyboard see none.
void MapControl::mouseReleaseEvent(QMouseEvent* event) {
    clickModifiers_ = event->modifiers();
    QAbstractButton::mouseReleaseEvent(event);
    clickModifiers_ = {};
}

}  // namespace varnel
