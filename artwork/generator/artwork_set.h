#pragma once

#include "artwork/artwork_names.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace varnel::artwork {

// Every picture the editor carries, as the editor will see it (the column pictures after their JPEG round
// trip), together with the empty room they were cut from.
struct ArtworkSet {
    QImage roomFrame;
    std::map<Side, QImage> walls;
    std::map<std::pair<Side, DoorKind>, QImage> doors;
    std::vector<std::pair<std::uint8_t, QImage>> columns;  // in picker order
    QImage tunnel;
    QImage itemStash;

    const QImage& column(std::uint8_t code) const;
};

// The doors of a composed room, by side (kSides order: north, south, east, west); no kind shows the plain
// wall.
using RoomDoors = std::array<std::optional<DoorKind>, 4>;

// The room editor's client area as it shows a room: every picture one pixel in from its box, clipped to the
// box's inner area, stacked as the room editor stacks its boxes, on a black background.
QImage composeRoom(const ArtworkSet& art, const std::array<std::uint8_t, 12>& layout, const RoomDoors& doors);

// The same for a room whose layout is the tunnel or the item stash.
QImage composeFullRoom(const ArtworkSet& art, const QImage& fullRoom);

// Pixels of the room's walls, composed from the wall pictures, that differ from the room they were cut from:
// zero when the walls line up.
int wallMismatches(const ArtworkSet& art);

}  // namespace varnel::artwork
