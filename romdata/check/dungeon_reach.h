#pragma once

#include "romdata/check/room_sides.h"
#include "romdata/level_record.h"
#include "romdata/room_record.h"
#include "romdata/room_set_cache.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>

namespace varnel {

// What the dungeon check needs of a room: decoding it whole with decodeRoomRecord would cost more than the
// check. The fields mean what that decoding says.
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

// One bit per room of a set, room 0x00 the lowest: the whole set's rooms of one kind at once, so that the
// check goes through a set with a few operations where a loop over its rooms would branch on each.
class RoomMask {
public:
    constexpr RoomMask() = default;
    // From the bits of rooms 0x00-0x3F and of rooms 0x40-0x7F.
    static constexpr RoomMask of(std::uint64_t low, std::uint64_t high) { return {low, high}; }

    constexpr bool has(std::uint8_t room) const {
        return ((room < 64 ? low_ : high_) >> (room % 64) & 1U) != 0;
    }
    constexpr void add(std::uint8_t room) { (room < 64 ? low_ : high_) |= std::uint64_t{1} << (room % 64); }
    constexpr bool any() const { return (low_ | high_) != 0; }

    // Each room's bit moved to the room `count` (1 or 16) numbers higher or lower: from a room to its east or
    // west neighbour, or to the room below or above it on the grid.
    constexpr RoomMask raised(unsigned count) const {
        return {low_ << count, high_ << count | low_ >> (64 - count)};
    }
    constexpr RoomMask lowered(unsigned count) const {
        return {low_ >> count | high_ << (64 - count), high_ >> count};
    }

    // Calls `visit` with each room of the mask, in room order.
    template <typename Visit>
    void forEach(const Visit& visit) const {
        for (std::uint64_t bits = low_; bits != 0; bits &= bits - 1) {
            visit(static_cast<std::uint8_t>(std::countr_zero(bits)));
        }
        for (std::uint64_t bits = high_; bits != 0; bits &= bits - 1) {
            visit(static_cast<std::uint8_t>(64 + std::countr_zero(bits)));
        }
    }

    friend constexpr RoomMask operator|(RoomMask a, RoomMask b) {
        return {a.low_ | b.low_, a.high_ | b.high_};
    }
    friend constexpr RoomMask operator&(RoomMask a, RoomMask b) {
        return {a.low_ & b.low_, a.high_ & b.high_};
    }
    friend constexpr RoomMask operator~(RoomMask a) { return {~a.low_, ~a.high_}; }
    friend constexpr bool operator==(RoomMask, RoomMask) = default;

private:
    constexpr RoomMask(std::uint64_t low, std::uint64_t high) : low_(low), high_(high) {}

    std::uint64_t low_ = 0;   // rooms 0x00-0x3F
    std::uint64_t high_ = 0;  // rooms 0x40-0x7F
};

// A room as the dungeon check reads it.
CheckedRoom checkedRoom(const RoomRecord& record);

// A room set's 128 rooms as the dungeon check reads them: each side of them all as masks, and a room by
// itself where the masks single it out.
struct SetRooms {
    std::span<const RoomRecord, kRoomsPerSet> records;
    std::array<RoomMask, 4> inward{};   // by sideIndex: a passage on that side into a room of the grid
    std::array<RoomMask, 4> outward{};  // by sideIndex: a passage on that side, which is the grid's edge
    std::array<RoomMask, 4> walls{};    // by sideIndex: a plain wall on that side
    RoomMask special;                   // no columns layout: the tunnel, the item stash, or none at all

    CheckedRoom operator[](std::size_t room) const { return checkedRoom(records[room]); }
};

// The rooms of a set from their records, which must outlive it; the check has no use for the enemy, item
// and special bytes.
SetRooms readSetRooms(std::span<const RoomRecord, kRoomsPerSet> records);

// The rooms with a passage on a side into a neighbour whose facing side is a plain wall, by sideIndex.
std::array<RoomMask, 4> oneWayPassages(const SetRooms& rooms);

// The rooms of a set that a player can reach from the level's entrance: through every side that is a
// passage into the room beside it on the grid, whatever that room's facing side is; and through each tunnel
// room the level's stair list names, from its exit 1 to its exit 2 and back. A tunnel or an item stash in
// the stair list counts as reached once one of its exits is, but leads nowhere else: the item stash is a dead
// end entered from its exit, and a tunnel entered through a door of its grid neighbour has no doors to
// leave by. Tunnels the stair list does not name take no part, and exits beyond room 7F lead nowhere. An
// entrance beyond room 7F reaches nothing.
RoomMask reachableRooms(const SetRooms& rooms, const LevelRecord& level);

}  // namespace varnel
