#pragma once

#include "romdata/side.h"

#include <QRect>
#include <QSize>

// Where the room editor places each picture in its 642 x 472 client area: the one definition that the room
// editor, the artwork generator and the tests share. A picture box draws its picture one pixel in from the
// box's top-left corner, clipped to the box less a one-pixel rim: the rims of neighbouring boxes fall on the
// room's 32-pixel grid lines, so the walls, doors and columns meet on that grid.
namespace varnel::geometry {

inline constexpr QSize kClientSize{642, 472};

struct PictureBox {
    QRect box;
    QSize picture;

    QPoint pictureOrigin() const { return box.topLeft() + QPoint(1, 1); }
    QRect inner() const { return box.adjusted(1, 1, -1, -1); }
    QRect pictureRect() const { return QRect(pictureOrigin(), picture); }
};

inline PictureBox wallBox(Side side) {
    switch (side) {
        case Side::North:
            return {QRect(64, 56, 513, 65), QSize(514, 63)};
        case Side::South:
            return {QRect(64, 344, 513, 65), QSize(513, 62)};
        case Side::West:
            return {QRect(64, 56, 65, 353), QSize(64, 351)};
        case Side::East:
            return {QRect(512, 56, 65, 353), QSize(63, 351)};
    }
    return {};
}

inline PictureBox doorBox(Side side) {
    switch (side) {
        case Side::North:
            return {QRect(272, 72, 101, 49), QSize(100, 48)};
        case Side::South:
            return {QRect(272, 344, 97, 49), QSize(100, 48)};
        case Side::West:
            return {QRect(80, 184, 49, 97), QSize(48, 100)};
        case Side::East:
            return {QRect(512, 184, 49, 97), QSize(48, 100)};
    }
    return {};
}

inline PictureBox columnBox(int index) {
    return {QRect(128 + 32 * index, 120, 33, 225), QSize(31, 223)};
}

inline PictureBox fullRoomBox() {
    return {QRect(64, 56, 513, 353), QSize(513, 319)};
}

inline constexpr QSize kColumnSize{31, 223};
inline constexpr int kBlockPitch = 32;  // a 31-pixel block and one pixel of grout
inline constexpr int kBlocksPerColumn = 7;

}  // namespace varnel::geometry
