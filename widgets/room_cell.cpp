#include "widgets/room_cell.h"

#include <QMouseEvent>
#include <QPainter>

namespace varnel {

RoomCell::RoomCell(QWidget* parent) : QFrame(parent), color_(kCellBlue) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void RoomCell::setColor(const QColor& color) {
    if (color != color_) {
        color_ = color;
        update();
    }
}

QColor RoomCell::color() const {
    return color_;
}

// The colour is painted here rather than kept in a palette of the cell's own and filled in by Qt: a child
// that fills its own background is opaque and cuts a hole into the paint region of the window under it, and
// with 128 such holes the grid's frame took over a megabyte of scratch memory to paint.
void RoomCell::paintEvent(QPaintEvent* event) {
    QPainter(this).fillRect(rect(), color_);
    QFrame::paintEvent(event);
}

void RoomCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit clicked();
    }
    event->accept();
}

void RoomCell::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
    event->accept();
}

}  // namespace varnel
