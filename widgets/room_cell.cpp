#include "widgets/room_cell.h"

#include "widgets/pressable.h"

#include <QMouseEvent>
#include <QPainter>

namespace varnel {

RoomCell::RoomCell(QWidget* parent) : QFrame(parent), color_(kCellBlue) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // The first cell of a grid is its stop of the Tab key until another cell has had the focus.
    bool first = true;
    if (parent != nullptr) {
        for (const QObject* sibling : parent->children()) {
            first = first && (sibling == this || qobject_cast<const RoomCell*>(sibling) == nullptr);
        }
    }
    makePressable(this, first ? Qt::StrongFocus : Qt::ClickFocus);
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
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    if (hasFocus()) {
        paintFocusMark(painter, rect().adjusted(2, 2, -2, -2), color_);
    }
    painter.end();
    QFrame::paintEvent(event);
}

void RoomCell::keyPressEvent(QKeyEvent* event) {
    if (handlePictureKey(*this, event)) {
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

void RoomCell::focusInEvent(QFocusEvent* event) {
    if (focusPolicy() != Qt::StrongFocus && parentWidget() != nullptr) {
        for (QObject* sibling : parentWidget()->children()) {
            if (auto* cell = qobject_cast<RoomCell*>(sibling); cell != nullptr && cell != this) {
                cell->setFocusPolicy(Qt::ClickFocus);
            }
        }
        setFocusPolicy(Qt::StrongFocus);
    }
    update();
    QFrame::focusInEvent(event);
}

void RoomCell::focusOutEvent(QFocusEvent* event) {
    update();
    QFrame::focusOutEvent(event);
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
