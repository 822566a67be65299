#pragma once

#include "artwork/artwork_names.h"
#include "artwork/room_geometry.h"

#include <QImage>
#include <QTransform>

namespace varnel::artwork {

// Every wall is drawn in one frame of its own: u runs along the wall (0 and wallLength are the room's outer
// corners), v runs from the room's outer edge (0) to the grid line at the floor (64). The same drawing turned
// onto each side makes the four walls, and the doors on them, alike.
inline constexpr int kWallDepth = 64;
int wallLength(Side side);
QTransform sideTransform(Side side);

// The empty room as the room editor composes it, in its client coordinates: black, with the four walls, the
// corner pillars and the grid lines on which the picture boxes meet.
QImage paintRoomFrame();

// Every wall and door picture is cut from a room drawing at the place its box shows it, so neighbouring
// pictures agree wherever one shows through or overlaps another.
QImage cutPicture(const QImage& room, const geometry::PictureBox& box);

}  // namespace varnel::artwork
