#include "dungeonmap/map_room_button.h"

#include "artwork/room_painter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

QColor markColour(RoomMark::Kind kind) {
    switch (kind) {
        case RoomMark::Kind::Entrance:
            return {30, 150, 60};
        case RoomMark::Kind::Compass:
            return {20, 120, 190};
        case RoomMark::Kind::Boss:
            return {200, 30, 40};
        case RoomMark::Kind::Tunnel:
        case RoomMark::Kind::ItemStash:
            return {120, 80, 40};
    }
    return Qt::darkGray;
}

}  // namespace

MapRoomButton::MapRoomButton(int room, const RoomPainter& painter, const ColumnPictureLibrary& columns,
                             QWidget* parent)
    : QAbstractButton(parent), room_(room), painter_(painter), columns_(columns) {
    setObjectName(QString("MapRoom(%1)").arg(room));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleDescription(
        "A room of the dungeon map. Press or Space selects it in the room grid; "
        "Enter or a double-click opens it in the room editor; the arrow keys move.");
    // The picture covers the button whole.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool MapRoomButton::showRoom(const RoomOnMap& shown) {
    if (shown == shown_ && !accessibleName().isEmpty()) {
        return false;
    }
    if (shown.record != shown_.record || shown.codes != shown_.codes) {
        picture_ = QImage();
    }
    shown_ = shown;
    setAccessibleName(roomSpokenName(room_, shown_));
    setToolTip(roomToolTip(room_, shown_));
    update();
    return true;
}

void MapRoomButton::setSelected(bool selected) {
    if (selected != selected_) {
        selected_ = selected;
        update();
    }
}

void MapRoomButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    picture_ = QImage();
}

void MapRoomButton::paintEvent(QPaintEvent*) {
    // Drawn in the screen's own pixels, so that a screen scaled 1.5x or 2x gets every pixel of its own.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(static_cast<int>(std::lround(width() * ratio)),
                       static_cast<int>(std::lround(height() * ratio)));
    if (picture_.size() != pixels) {
        picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter drawing(&picture_);
            painter_.paint(drawing, picture_.rect(), roomLookOf(shown_.record, shown_.codes, columns_));
        }
        picture_.setDevicePixelRatio(ratio);
        ++pictureDraws_;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
    paintMarks(painter, rect());
    if (selected_ || hasFocus()) {
        const int line = std::max(2, height() / 24);
        QPen pen(hasFocus() ? QColor(255, 255, 255) : QColor(0, 255, 0), line);
        pen.setJoinStyle(Qt::MiterJoin);
        if (!selected_) {
            pen.setStyle(Qt::DashLine);
        }
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(line / 2.0, line / 2.0, -line / 2.0, -line / 2.0));
    }
}

void MapRoomButton::paintInto(QPainter& painter, const QRect& target) const {
    painter_.paint(painter, target, roomLookOf(shown_.record, shown_.codes, columns_));
    paintMarks(painter, target);
}

// Over the picture: a frame red for an error and orange for a warning, a yellow corner for unsaved edits, and
// a label for each level's mark along the top, all in proportion to the room.
void MapRoomButton::paintMarks(QPainter& painter, const QRect& target) const {
    painter.save();
    const int line = std::max(2, target.height() / 22);
    if (!shown_.findings.empty()) {
        const bool error = std::any_of(shown_.findings.begin(), shown_.findings.end(),
                                       [](const RoomFinding& f) { return f.severity == Severity::Error; });
        const QColor colour = error ? QColor(230, 20, 20) : QColor(255, 150, 0);
        const QRect inner = target.adjusted(line, line, -line, -line);
        QRegion frame(target);
        frame -= QRegion(inner);
        for (const QRect& part : frame) {
            painter.fillRect(part, colour);
        }
    }
    if (shown_.unsaved) {
        const int corner = std::max(6, target.height() / 4);
        QPainterPath triangle;
        triangle.moveTo(target.right() + 1 - corner, target.top());
        triangle.lineTo(target.right() + 1, target.top());
        triangle.lineTo(target.right() + 1, target.top() + corner);
        triangle.closeSubpath();
        painter.fillPath(triangle, QColor(255, 220, 0));
    }
    if (!shown_.marks.empty()) {
        QFont font = painter.font();
        font.setPixelSize(std::clamp(target.height() / 7, 7, 20));
        font.setBold(true);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const int pad = std::max(1, font.pixelSize() / 6);
        int x = target.left() + line + 1;
        int y = target.top() + line + 1;
        for (const RoomMark& mark : shown_.marks) {
            const QString label = markLabel(mark);
            const int width = metrics.horizontalAdvance(label) + 2 * pad;
            if (x + width > target.right() - line && x > target.left() + line + 1) {
                x = target.left() + line + 1;
                y += metrics.height() + 1;
            }
            const QRect box(x, y, width, metrics.height());
            painter.fillRect(box, markColour(mark.kind));
            painter.setPen(Qt::white);
            painter.drawText(box, Qt::AlignCenter, label);
            x = box.right() + 2;
        }
    }
    painter.restore();
}

void MapRoomButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            emit moveRequested(room_, -1, 0);
            return;
        case Qt::Key_Right:
            emit moveRequested(room_, 1, 0);
            return;
        case Qt::Key_Up:
            emit moveRequested(room_, 0, -1);
            return;
        case Qt::Key_Down:
            emit moveRequested(room_, 0, 1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit openRequested(room_);
            return;
        default:
            QAbstractButton::keyPressEvent(event);
    }
}

// The first click of a double-click has selected the room already.
void MapRoomButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit openRequested(room_);
        return;
    }
    QAbstractButton::mouseDoubleClickEvent(event);
}

}  // namespace varnel
