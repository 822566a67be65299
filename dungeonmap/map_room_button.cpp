#include "dungeonmap/map_room_button.h"

#include "artwork/room_painter.h"
#include "dungeonmap/map_levels.h"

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

// Strips of `width` along the given sides, inside `target`.
void fillSides(QPainter& painter, const QRect& target, SideFlags sides, int width, const QColor& colour) {
    if ((sides & sideFlag(Side::North)) != 0) {
        painter.fillRect(QRect(target.left(), target.top(), target.width(), width), colour);
    }
    if ((sides & sideFlag(Side::South)) != 0) {
        painter.fillRect(QRect(target.left(), target.bottom() + 1 - width, target.width(), width), colour);
    }
    if ((sides & sideFlag(Side::West)) != 0) {
        painter.fillRect(QRect(target.left(), target.top(), width, target.height()), colour);
    }
    if ((sides & sideFlag(Side::East)) != 0) {
        painter.fillRect(QRect(target.right() + 1 - width, target.top(), width, target.height()), colour);
    }
}

}  // namespace

MapRoomButton::MapRoomButton(int room, const RoomPainter& painter, const ColumnPictureLibrary& columns,
                             QWidget* parent)
    : MapControl(parent), room_(room), painter_(painter), columns_(columns) {
    setObjectName(QString("MapRoom(%1)").arg(room));
    setAccessibleDescription(
        "A room of the dungeon map. Press or Space selects it in the room grid; Enter or a double-click "
        "opens it "
        "in the room editor; the arrow keys move to the rooms beside, Shift with an arrow to the passage on "
        "that "
        "side, and Shift+click or Ctrl+click select more rooms.");
    connect(this, &MapControl::entered, this, [this] { emit openRequested(room_); });
    // The picture covers the button whole.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool MapRoomButton::showRoom(const RoomOnMap& shown) {
    if (shown == shown_ && named_) {
        return false;
    }
    const bool firstTime = !named_;
    named_ = true;
    if (shown.record != shown_.record || shown.codes != shown_.codes) {
        picture_ = QImage();
    }
    if (firstTime || shown.record != shown_.record) {
        description_ = describeRecord(shown);
    }
    shown_ = shown;
    name();
    setToolTip(roomToolTip(room_, shown_, description_));
    update();
    return true;
}

void MapRoomButton::name() {
    setAccessibleName(roomSpokenName(room_, shown_, selected_, description_));
}

void MapRoomButton::setSelected(bool selected, SideFlags edges) {
    if (selected != selected_) {
        selected_ = selected;
        name();
        update();
    }
    if (edges != selectionEdges_) {
        selectionEdges_ = edges;
        update();
    }
}

void MapRoomButton::setLevelLook(SideFlags levelEdges, bool dimmed) {
    if (levelEdges != levelEdges_ || dimmed != dimmed_) {
        levelEdges_ = levelEdges;
        dimmed_ = dimmed;
        update();
    }
}

void MapRoomButton::resizeEvent(QResizeEvent* event) {
    MapControl::resizeEvent(event);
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
    const int line = std::max(2, height() / 16);
    if (selected_) {
        fillSides(painter, rect(), selectionEdges_, line, QColor(0, 255, 0));
    }
    if (hasFocus()) {
        QPen pen(Qt::white, std::max(1, line / 2), Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(line + 0.5, line + 0.5, -line - 0.5, -line - 0.5));
    }
}

void MapRoomButton::paintInto(QPainter& painter, const QRect& target) const {
    painter_.paint(painter, target, roomLookOf(shown_.record, shown_.codes, columns_));
    paintMarks(painter, target);
}

// A line in the level's colour along the sides where another level or none begins, so that each level shows
// as one outlined region while every room keeps its own picture, as the room editor draws it.
void MapRoomButton::paintLevel(QPainter& painter, const QRect& target, int line) const {
    for (int level = 1; level <= 9; ++level) {
        if ((shown_.levels & levelBit(level)) != 0) {
            fillSides(painter, target, levelEdges_, line, levelColour(level));
            return;
        }
    }
}

// Over the picture: the level's outline, a frame red for an error and orange for a warning, a yellow
// corner for unsaved edits, a label for each level's mark along the top, all in proportion to the room; and
// dark when the level chosen is another.
void MapRoomButton::paintMarks(QPainter& painter, const QRect& target) const {
    painter.save();
    const int line = std::max(2, target.height() / 22);
    paintLevel(painter, target, line);
    if (!shown_.findings.empty()) {
        const bool error = std::any_of(shown_.findings.begin(), shown_.findings.end(),
                                       [](const RoomFinding& f) { return f.severity == Severity::Error; });
        fillSides(painter, target, kAllSides, line, error ? QColor(230, 20, 20) : QColor(255, 150, 0));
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
        // In proportion to the room at every size: a saved map at one pixel per room pixel has marks as
        // legible, beside its rooms, as the window's.
        font.setPixelSize(std::max(7, target.height() / 7));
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
    if (dimmed_) {
        painter.fillRect(target, QColor(0, 0, 0, 170));
    }
    painter.restore();
}

// The first click of a double-click has selected the room already.
void MapRoomButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit openRequested(room_);
        return;
    }
    MapControl::mouseDoubleClickEvent(event);
}

}  // namespace varnel
