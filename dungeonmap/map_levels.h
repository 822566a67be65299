#pragma once

#include "dungeonmap/map_rooms.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace varnel {

// A tunnel of a level's stair list, between its two exits: the player goes down in one and comes up in the
// other.
struct TunnelLink {
    int level = 1;
    std::uint8_t tunnel = 0;
    std::uint8_t from = 0;  // exit 1
    std::uint8_t to = 0;    // exit 2
    friend bool operator==(const TunnelLink&, const TunnelLink&) = default;
};

// Each level of a set seen as a level: the rooms the dungeon check's reach finds from its entrance, and the
// links of the tunnels its stair list names whose exits both lie on the grid.
struct LevelView {
    std::array<LevelMask, kRoomsPerSet> levels{};
    std::vector<TunnelLink> links;
    friend bool operator==(const LevelView&, const LevelView&) = default;
};

LevelView levelViewOf(const SetLevels& levels, const SetRecords& records);

// Told apart at a glance, and from the red and orange of the check's frames.
QColor levelColour(int level);

}  // namespace varnel
