/*
 * Turns a zoom into pixel sizes for a 16-by-8 grid of rooms with a gap between and around them.
 * Room n lies in column n % 16 and row n / 16. Passage rectangles are scaled from the door boxes
 * in room pixels, and points can be mapped back to the room under them.
 */
#include "dungeonmap/map_geometry.h"

#include "artwork/room_geometry.h"
#include "artwork/room_painter.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// A door's box within the room, in room pixels from the room's top-left corner.
QRect doorInRoom(Side side) {
    // The door box is moved so its coordinates count from the room's own top-left corner.
    return geometry::doorBox(side).box.translated(-geometry::fullRoomBox().box.topLeft());
}

// Rounds to the nearest pixel. For example, 64 room pixels at 40 map pixels per 256 room pixels
// gives 10.
int scaled(int roomPixels, int mapPixels, int roomExtent) {
    return static_cast<int>(std::lround(static_cast<double>(roomPixels) * mapPixels / roomExtent));
}

}  // namespace

// Room size is the painter's size times zoom over 32, rounded. The gap is half the zoom, truncated
// and at least 2: zoom 4 gives 2, and zoom 10 gives 5.
MapGeometry::MapGeometry(double zoom)
    : zoom_(zoom),
      room_(static_cast<int>(std::lround(RoomPainter::kWidth * zoom / 32.0)),
            static_cast<int>(std::lround(RoomPainter::kHeight * zoom / 32.0))),
      gap_(std::max(2, static_cast<int>(zoom / 2))) {}

QSize MapGeometry::mapSize() const {
    // Each axis has one more gap than rooms, so the outer edges get a gap too.
    return {kColumns * room_.width() + (kColumns + 1) * gap_, kRows * room_.height() + (kRows + 1) * gap_};
}

QRect MapGeometry::roomPlace(int room) const {
    return {gap_ + (room % kColumns) * (room_.width() + gap_),
            gap_ + (room / kColumns) * (room_.height() + gap_), room_.width(), room_.height()};
}

QRect MapGeometry::passagePlace(const Passage& passage) const {
    const QRect near = roomPlace(passage.room);
    const QRect far = roomPlace(farRoom(passage));
    const int w = room_.width();
    const int h = room_.height();
    const auto x = [&](const QRect& room, int roomX) {
        return room.left() + scaled(roomX, w, RoomPainter::kWidth);
    };
    const auto y = [&](const QRect& room, int roomY) {
        return room.top() + scaled(roomY, h, RoomPainter::kHeight);
    };
    QRect place;
    // An east passage runs from the near room's east door to the far edge of the neighbour's west
    // door, at the height of the near door. right() is inclusive, so the exclusive edge is scaled
    // and one pixel taken off.
    if (passage.side == Side::East) {
        const QRect east = doorInRoom(Side::East);
        const QRect west = doorInRoom(Side::West);
        place = QRect(QPoint(x(near, east.left()), y(near, east.top())),
                      QPoint(x(far, west.right() + 1) - 1, y(near, east.bottom() + 1) - 1));
    } else {
        const QRect south = doorInRoom(Side::South);
        const QRect north = doorInRoom(Side::North);
        place = QRect(QPoint(x(near, south.left()), y(near, south.top())),
                      QPoint(x(near, south.right() + 1) - 1, y(far, north.bottom() + 1) - 1));
    }
    // Never too small to find with the pointer, however far out the map is zoomed.
    const QSize least(std::max(place.width(), 4), std::max(place.height(), 4));
    // The rectangle grows around its own centre to at least 4 by 4 pixels.
    return QRect(QPoint(0, 0), least).translated(place.center() - QRect(QPoint(0, 0), least).center());
}

int MapGeometry::roomAt(QPoint point) const {
    const int pitchX = room_.width() + gap_;
    const int pitchY = room_.height() + gap_;
    const int fromLeft = point.x() - gap_;
    const int fromTop = point.y() - gap_;
    // Points before the first gap are rejected before dividing, since integer division truncates
    // toward zero and would put them in room 0.
    if (fromLeft < 0 || fromTop < 0) {
        return -1;
    }
    const int column = fromLeft / pitchX;
    const int row = fromTop / pitchY;
    // The remainder finds points in a gap. For example, with width 30 and gap 2, x = 33 gives
    // fromLeft 31 and pitch 32; 31 is 30 or more, so the result is -1.
    if (column >= kColumns || row >= kRows || fromLeft % pitchX >= room_.width() ||
        fromTop % pitchY >= room_.height()) {
        return -1;
    }
    return row * kColumns + column;
}

}  // namespace varnel
