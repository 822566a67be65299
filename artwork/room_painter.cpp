#include "artwork/room_painter.h"

#include "artwork/artwork.h"
#include "artwork/column_picture_library.h"
#include "artwork/door_kinds.h"
#include "artwork/room_geometry.h"
#include "romdata/room_record.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// The editor's boxes, in the room's own pixels: from the top-left corner of the walls' outer edges.
geometry::PictureBox inRoom(geometry::PictureBox box) {
    box.box.translate(-geometry::fullRoomBox().box.topLeft());
    return box;
}

int scaled(int edge, double scale) {
    return static_cast<int>(std::lround(edge * scale));
}

// Where a rectangle of the room falls in `target`, each edge on a whole pixel, so that pictures that meet in
// the room meet in the drawing.
QRect mapped(const QRect& inRoomPixels, const QRect& target) {
    const double sx = target.width() / double{RoomPainter::kWidth};
    const double sy = target.height() / double{RoomPainter::kHeight};
    const int left = scaled(inRoomPixels.left(), sx);
    const int top = scaled(inRoomPixels.top(), sy);
    const int right = scaled(inRoomPixels.left() + inRoomPixels.width(), sx);
    const int bottom = scaled(inRoomPixels.top() + inRoomPixels.height(), sy);
    return {target.left() + left, target.top() + top, right - left, bottom - top};
}

}  // namespace

RoomLook roomLookOf(const RoomRecord& record, const LayoutColumns& codes,
                    const ColumnPictureLibrary& pictures) {
    RoomLook look;
    const DecodedRoom room = decodeRoomRecord(record);
    switch (layoutKindOf(record)) {
        case LayoutKind::Tunnel:
            look.fullRoom = RoomLook::FullRoom::Tunnel;
            return look;
        case LayoutKind::ItemStash:
            look.fullRoom = RoomLook::FullRoom::ItemStash;
            return look;
        case LayoutKind::None:
            look.columns.fill(pictures.noLayoutPlaceholder());
            break;
        case LayoutKind::Columns:
            for (std::size_t i = 0; i < look.columns.size(); ++i) {
                const QPixmap picture = pictures.picture(codes[i]);
                look.columns[i] = picture.isNull() ? pictures.placeholder(codes[i]) : picture;
            }
            break;
    }
    // A tunnel or item stash has no dark flag of its own: its byte's bit means nothing there.
    look.dark = room.darkRoom;
    if (room.doors) {
        for (const Side side : kSides) {
            look.doors[sideIndex(side)] = doorKindOf(doorOn(*room.doors, side));
        }
    }
    return look;
}

RoomPainter::RoomPainter() {
    for (const Side side : kSides) {
        walls_[sideIndex(side)] = artwork::wallPicture(side);
        for (const artwork::DoorKind kind : artwork::kDoorKinds) {
            doors_[sideIndex(side)][doorKindIndex(kind)] = artwork::doorPicture(side, kind);
        }
    }
    tunnel_ = artwork::tunnelPicture();
    itemStash_ = artwork::itemStashPicture();
}

QColor RoomPainter::symbolColour(artwork::DoorKind kind) {
    switch (kind) {
        case artwork::DoorKind::Opened:
            return Qt::black;
        case artwork::DoorKind::FakeWall:
            return {180, 90, 220};
        case artwork::DoorKind::Bombable:
            return {235, 80, 35};
        case artwork::DoorKind::Locked:
            return {245, 205, 40};
        case artwork::DoorKind::Shutters:
            return {80, 160, 235};
    }
    return Qt::black;
}

// In the editor's order of boxes, lowest first: the north and south walls under the columns, the columns
// under the west and east walls, the doors above the walls, and the full-room pictures over everything.
void RoomPainter::paint(QPainter& painter, const QRect& target, const RoomLook& look) const {
    painter.fillRect(target, Qt::black);
    const auto wall = [&](Side side) {
        drawPiece(painter, target, inRoom(geometry::wallBox(side)).box, walls_[sideIndex(side)]);
    };
    wall(Side::North);
    wall(Side::South);
    for (std::size_t i = 0; i < look.columns.size(); ++i) {
        drawPiece(painter, target, inRoom(geometry::columnBox(static_cast<int>(i))).box, look.columns[i]);
    }
    wall(Side::East);
    wall(Side::West);
    for (const Side side : {Side::East, Side::West, Side::South, Side::North}) {
        const std::optional<artwork::DoorKind> kind = look.doors[sideIndex(side)];
        if (!kind) {
            continue;
        }
        const QRect box = inRoom(geometry::doorBox(side)).box;
        const QRect drawn = mapped(box, target);
        if (std::max(drawn.width(), drawn.height()) < kSmallestDoorPicture) {
            drawDoorSymbol(painter, target, side, *kind);
        } else {
            drawPiece(painter, target, box, doors_[sideIndex(side)][doorKindIndex(*kind)]);
        }
    }
    const QRect full = inRoom(geometry::fullRoomBox()).box;
    if (look.fullRoom == RoomLook::FullRoom::Tunnel) {
        drawPiece(painter, target, full, tunnel_);
    } else if (look.fullRoom == RoomLook::FullRoom::ItemStash) {
        drawPiece(painter, target, full, itemStash_);
    }
    if (look.dark) {
        painter.fillRect(target, QColor(0, 0, 24, 130));
    }
}

// A picture as its box shows it: one pixel in from the box's corner, clipped to the box less a one-pixel rim.
void RoomPainter::drawPiece(QPainter& painter, const QRect& target, const QRect& box,
                            const QPixmap& picture) const {
    if (picture.isNull()) {
        return;
    }
    // A picture drawn for a scaled screen has more pixels than room pixels; its place is in room pixels.
    const qreal ratio = picture.devicePixelRatio();
    const QPoint origin = box.topLeft() + QPoint(1, 1);
    const QRect visible =
        box.adjusted(1, 1, -1, -1) & QRect(origin, picture.deviceIndependentSize().toSize());
    const QRect inRoom = visible.translated(-origin);
    const QRect source((QPointF(inRoom.topLeft()) * ratio).toPoint(),
                       (QSizeF(inRoom.size()) * ratio).toSize());
    if (target.width() == kWidth && target.height() == kHeight) {
        // Whole and clipped, as a picture box shows it: on a scaled screen a picture's last pixels may fall
        // in part outside the box.
        painter.save();
        painter.setClipRect(visible.translated(target.topLeft()), Qt::IntersectClip);
        painter.drawPixmap(target.topLeft() + origin, picture);
        painter.restore();
        return;
    }
    const QRect drawn = mapped(visible, target);
    if (drawn.width() <= 0 || drawn.height() <= 0) {
        return;
    }
    const ScaledKey key{picture.cacheKey(), source.x(),    source.y(),    source.width(),
                        source.height(),    drawn.width(), drawn.height()};
    auto found = scaled_.find(key);
    if (found == scaled_.end()) {
        // Sizes come and go with the zoom; what no size needs any more is let go now and then.
        if (scaled_.size() > 4096) {
            scaled_.clear();
        }
        // Drawn pixel for pixel into the target's pixels.
        QPixmap piece =
            picture.copy(source).scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        piece.setDevicePixelRatio(1);
        found = scaled_.emplace(key, piece).first;
    }
    painter.drawPixmap(drawn.topLeft(), found->second);
}

// A door too small to read as a picture: a block of its kind's colour where the door lies in the wall, with a
// dark edge against the wall; the shutters barred, so that they differ from the others by more than colour.
void RoomPainter::drawDoorSymbol(QPainter& painter, const QRect& target, Side side,
                                 artwork::DoorKind kind) const {
    const QRect box = inRoom(geometry::doorBox(side)).box.adjusted(1, 1, -1, -1);
    const QRect drawn = mapped(box, target);
    if (drawn.isEmpty()) {
        return;
    }
    painter.fillRect(drawn, symbolColour(kind));
    if (kind == artwork::DoorKind::Opened) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(20, 20, 20));
    if (kind == artwork::DoorKind::Shutters) {
        // Two bars, at a third and two thirds of the door's width.
        const bool across = side == Side::North || side == Side::South;
        const int length = across ? drawn.width() : drawn.height();
        for (const int at : {length / 3, 2 * length / 3}) {
            if (across) {
                painter.drawLine(drawn.left() + at, drawn.top(), drawn.left() + at, drawn.bottom());
            } else {
                painter.drawLine(drawn.left(), drawn.top() + at, drawn.right(), drawn.top() + at);
            }
        }
    }
    painter.drawRect(drawn.adjusted(0, 0, -1, -1));
    painter.restore();
}

}  // namespace varnel
