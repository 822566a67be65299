#include "widgets/column_box.h"

#include "widgets/pressable.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace varnel {

namespace {

// The mark stands out on the grey of the column editor and the black of the picker alike.
const QColor kMarkColor(255, 214, 0);

}  // namespace

ColumnBox::ColumnBox(QWidget* parent) : QLabel(parent) {
    setFixedSize(kColumnBoxWidth, kColumnBoxHeight);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    makePressable(this);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::black);
    colors.setColor(QPalette::WindowText, kMarkColor);
    setPalette(colors);
    setLineWidth(1);
    setMarked(false);
}

void ColumnBox::setMarked(bool marked) {
    marked_ = marked;
    setFrameStyle(marked ? QFrame::Box | QFrame::Plain : QFrame::Panel | QFrame::Sunken);
}

void ColumnBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        emit clicked();
    }
    event->accept();
}

void ColumnBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
    event->accept();
}

void ColumnBox::keyPressEvent(QKeyEvent* event) {
    if (handlePictureKey(*this, event)) {
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

// QLabel would hand the picture to QIcon, which smooths it to the screen's pixel ratio and blurs the pixel
// art; drawn here, it is scaled pixel for pixel, as the room editor's pictures are.
void ColumnBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QPixmap shown = pixmap();
    if (!shown.isNull()) {
        painter.save();
        painter.setClipRect(contentsRect());
        painter.drawPixmap(contentsRect().topLeft(), shown);
        painter.restore();
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = contentsRect().adjusted(2, 2, -2, -2);
        option.backgroundColor = Qt::black;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

}  // namespace varnel
