#include "widgets/picture_box.h"

#include "widgets/pressable.h"

#include <QMouseEvent>
#include <QPainter>

namespace varnel {

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
    setContentsMargins(1, 1, 1, 1);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(false);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    if (!drawnByWindow_) {
        paintPicture(event);
    }
    // A box whose window draws its picture still shows where the focus is.
    if (hasFocus()) {
        QPainter painter(this);
        paintFocusMark(painter, contentsRect().adjusted(1, 1, -1, -1), Qt::black);
    }
}

void PictureBox::paintPicture(QPaintEvent* event) {
    const QPixmap shown = pixmap();
    if (shown.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    // QLabel would let a picture larger than the inner area spill over the rim.
    QPainter painter(this);
    const QRect inner = contentsRect();
    painter.setClipRect(inner);
    painter.drawPixmap(inner.topLeft(), shown);
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
    if (isPressable(this) && handlePictureKey(*this, event)) {
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void PictureBox::focusInEvent(QFocusEvent* event) {
    update();
    QLabel::focusInEvent(event);
}

void PictureBox::focusOutEvent(QFocusEvent* event) {
    update();
    QLabel::focusOutEvent(event);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

// A click is a press and a release of the left button on the same box, as a button counts it.
void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) {
        emit clicked();
    }
}

}  // namespace varnel
