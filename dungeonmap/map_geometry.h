#pragma once

#include "romdata/check/passage_pairing.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace varnel {

// Where the rooms and passages of the dungeon map lie at a zoom, in map pixels: the one definition that the
// window, its rooms and passages, the lines between tunnel exits and the saved picture share. The zoom is map
// pixels per 32 room pixels (one floor block), fractional where the map is fitted to a window.
class MapGeometry {
public:
    static constexpr int kColumns = 16;
    static constexpr int kRows = 8;

    explicit MapGeometry(double zoom);

    double zoom() const { return zoom_; }
    QSize roomSize() const { return room_; }
    // Between rooms and around them: never under two pixels, so that the rooms stand apart at every zoom.
    int gap() const { return gap_; }
    QSize mapSize() const;

    QRect roomPlace(int room) const;
    QPoint roomCentre(int room) const { return roomPlace(room).center(); }
    // A passage covers the two doors that face each other and the gap between them, so that a click on
    // either door reaches it.
    QRect passagePlace(const Passage& passage) const;
    // The room whose place holds `point`, or -1 (the gap, or beyond the map).
    int roomAt(QPoint point) const;

private:
    double zoom_;
    QSize room_;
    int gap_;
};

}  // namespace varnel
