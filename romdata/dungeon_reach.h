#pragma once

#include "romdata/level_record.h"
#include "romdata/room_record.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

namespace varnel {

// A room set's 128 rooms as the dungeon check reads them.
using SetRooms = std::array<DecodedRoom, kRoomsPerSet>;

// One flag per room of a set, room 0x00 first.
using RoomFlags = std::bitset<kRoomsPerSet>;

// The room beside `room` (0x00-0x7F) on `side`, or nothing where that side is the edge of the 16 x 8 grid.
constexpr std::optional<std::uint8_t> neighbourRoom(std::uint8_t room, Side side) {
    const int row = room / kMapColumns;
    const int column = room % kMapColumns;
    switch (side) {
        case Side::North:
            return row > 0 ? std::optional<std::uint8_t>(room - kMapColumns) : std::nullopt;
        case Side::South:
            return row < kMapRows - 1 ? std::optional<std::uint8_t>(room + kMapColumns) : std::nullopt;
        case Side::East:
            return column < kMapColumns - 1 ? std::optional<std::uint8_t>(room + 1) : std::nullopt;
        case Side::West:
            return column > 0 ? std::optional<std::uint8_t>(room - 1) : std::nullopt;
    }
    return std::nullopt;
}

// Every door type but the plain wall lets the player through: opened doors, fake walls, bombable walls,
// locked doors and shutters alike (a key, a bomb or a cleared room opens them).
constexpr bool isPassage(DoorType type) {
    return type != DoorType::Wall;
}

// The rooms of a set that a player can reach from the level's entrance: through every side that is a
// passage into the room beside it on the grid, whatever that room's facing side is; and through each tunnel
// room the level's stair list names, from its exit 1 to its exit 2 and back. A tunnel or an item stash in
// the stair list counts as reached once one of its exits is, but leads nowhere else: the item stash is a dead
// end entered from its exit, and a tunnel entered through a door of its grid neighbour has no doors to
// leave by. Tunnels the stair list does not name take no part, and exits beyond room 7F lead nowhere. An
// entrance beyond room 7F reaches nothing.
RoomFlags reachableRooms(const SetRooms& rooms, const LevelRecord& level);

}  // namespace varnel
