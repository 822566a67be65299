#pragma once

#include "artwork/generator/artwork_set.h"

#include <QImage>

namespace varnel::artwork {

// Every picture with its name, on one page, to judge the whole set at a glance.
QImage contactSheet(const ArtworkSet& art);

// Rooms as the room editor composes them: two rooms that between them show every door kind, and the two
// full-room layouts in place.
QImage composedRoomSheet(const ArtworkSet& art);

}  // namespace varnel::artwork
