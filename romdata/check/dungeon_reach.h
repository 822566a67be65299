#pragma once

#include "romdata/check/room_sides.h"
#include "romdata/level_record.h"
#include "romdata/room_record.h"
#include "romdata/room_set_cache.h"

#include <array>
#include <cstdint>
#include <span>

namespace varnel {

// What the dungeon check needs of a room, kept small: it walks 512 rooms, and decoding them whole with
// decodeRoomRecord would cost more than reading the image. The fields mean what that decoding says.
struct CheckedRoom {
    std::uint8_t layoutNumber = 0;
    LayoutKind kind = LayoutKind::Columns;
    std::uint8_t roomNS =
        0;  // as read: the north and south doors, or a tunnel's exit 1 or an item stash's exit
    std::uint8_t roomWE = 0;  // as read: the west and east doors, or a tunnel's exit 2
    SideFlags passages = 0;   // the sides whose door is not a plain wall; none for a tunnel or an item stash
    SideFlags walls = 0;      // the sides whose door is a plain wall; none for a tunnel or an item stash

    bool hasDoors() const { return !isSpecialLayout(layoutNumber); }
    DoorType door(Side side) const {
        return doorTypeOf(side == Side::North || side == Side::South ? roomNS : roomWE, side);
    }
};

// A room set's 128 rooms as the dungeon check reads them.
using SetRooms = std::array<CheckedRoom, kRoomsPerSet>;
using RoomTable = std::span<const std::uint8_t, kRoomsPerSet>;

// The rooms of a set from its "NS", "EW" and "ROOM" tables; the check has no use for the other three.
SetRooms readSetRooms(RoomTable ns, RoomTable ew, RoomTable layouts);

// Those of `sides` (none on the edge of the grid) where the neighbouring room has a plain wall facing this
// one.
constexpr SideFlags facingWalls(const SetRooms& rooms, std::uint8_t room, SideFlags sides) {
    const auto walled = [&](Side side, int step) {
        const bool faces =
            (sides & sideFlag(side)) != 0 &&
            (rooms[static_cast<std::size_t>(room + step)].walls & sideFlag(oppositeSide(side))) != 0;
        return faces ? sideFlag(side) : 0;
    };
    return static_cast<SideFlags>(walled(Side::North, -kMapColumns) | walled(Side::South, kMapColumns) |
                                  walled(Side::East, 1) | walled(Side::West, -1));
}

// One flag per room of a set, room 0x00 first.
using RoomFlags = std::array<bool, kRoomsPerSet>;

// The rooms of a set that a player can reach from the level's entrance: through every side that is a
// passage into the room beside it on the grid, whatever that room's facing side is; and through each tunnel
// room the level's stair list names, from its exit 1 to its exit 2 and back. A tunnel or an item stash in
// the stair list counts as reached once one of its exits is, but leads nowhere else: the item stash is a dead
// end entered from its exit, and a tunnel entered through a door of its grid neighbour has no doors to
// leave by. Tunnels the stair list does not name take no part, and exits beyond room 7F lead nowhere. An
// entrance beyond room 7F reaches nothing.
RoomFlags reachableRooms(const SetRooms& rooms, const LevelRecord& level);

}  // namespace varnel
