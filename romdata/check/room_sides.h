#pragma once

#include "romdata/level_record.h"
#include "romdata/room_record.h"
#include "romdata/room_set_cache.h"

#include <array>
#include <cstdint>
#include <optional>

namespace varnel {

// One flag per side of a room, bit sideIndex(side): north 1, south 2, east 4, west 8.
using SideFlags = std::uint8_t;
inline constexpr SideFlags kAllSides = 0x0F;

constexpr SideFlags sideFlag(Side side) {
    return static_cast<SideFlags>(1U << sideIndex(side));
}

namespace room_sides_detail {

constexpr std::array<SideFlags, kRoomsPerSet> gridEdgesOfRooms() {
    std::array<SideFlags, kRoomsPerSet> edges{};
    for (int room = 0; room < kRoomsPerSet; ++room) {
        const int row = room / kMapColumns;
        const int column = room % kMapColumns;
        edges[static_cast<std::size_t>(room)] = static_cast<SideFlags>(
            (row == 0 ? sideFlag(Side::North) : 0) | (row == kMapRows - 1 ? sideFlag(Side::South) : 0) |
            (column == kMapColumns - 1 ? sideFlag(Side::East) : 0) |
            (column == 0 ? sideFlag(Side::West) : 0));
    }
    return edges;
}
inline constexpr std::array<SideFlags, kRoomsPerSet> kGridEdges = gridEdgesOfRooms();

}  // namespace room_sides_detail

// The sides of a room (0x00-0x7F) that lie on the edge of the 16 x 8 grid, looked up: the dungeon check
// asks for every room of every set.
constexpr SideFlags gridEdges(std::uint8_t room) {
    return room_sides_detail::kGridEdges[room];
}

// The room beside `room` (0x00-0x7F) on `side`, or nothing where that side is the edge of the grid.
constexpr std::optional<std::uint8_t> neighbourRoom(std::uint8_t room, Side side) {
    if ((gridEdges(room) & sideFlag(side)) != 0) {
        return std::nullopt;
    }
    constexpr std::array<int, 4> kStep = {-kMapColumns, kMapColumns, 1, -1};  // in the order of kSides
    return static_cast<std::uint8_t>(room + kStep[sideIndex(side)]);
}

// Every door type but the plain wall lets the player through: opened doors, fake walls, bombable walls,
// locked doors and shutters alike (a key, a bomb or a cleared room opens them).
constexpr bool isPassage(DoorType type) {
    return type != DoorType::Wall;
}

}  // namespace varnel
