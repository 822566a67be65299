/*
 * A sunken-panel cell whose fill color lives in its palette's Window role, set by setColor and
 * read back by color; left-button presses and double-clicks become its clicked and doubleClicked
 * signals.
 */
#include "roommap/room_cell.h"

#include <QMouseEvent>

namespace varnel {

RoomCell::RoomCell(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    setColor(kCellBlue);
}

void RoomCell::setColor(const QColor& color) {
    QPalette colors = palette();
    colors.setColor(QPalette::Window, color);
    setPalette(colors);
}

QColor RoomCell::color() const {
    return palette().color(QPalette::Window);
}

void RoomCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit clicked();
    }
    // Accepted for every button, so presses stop at the cell.
    event->accept();
}

void RoomCell::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
    event->accept();
}

}  // namespace varnel
