#pragma once

#include "artwork/artwork_names.h"

#include <QImage>

namespace varnel::artwork {

// Door pictures sit centred on their wall, reaching from the floor 47 pixels into the wall; each kind is one
// drawing turned onto the four sides. The 4 pixels at both ends along the wall are left as plain wall, so a
// door box of any of the room editor's widths blends into the wall around it.
inline constexpr int kDoorWidth = 95;
inline constexpr int kDoorDepth = 47;
inline constexpr int kDoorPlainRim = 4;

// `room` with the door drawn onto it, in the room editor's client coordinates.
QImage paintDoor(const QImage& room, Side side, DoorKind kind);

}  // namespace varnel::artwork
