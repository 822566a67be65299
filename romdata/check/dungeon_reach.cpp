#include "romdata/check/dungeon_reach.h"
#include "romdata/room_set_cache.h"

#include <utility>

namespace varnel {

namespace {

constexpr bool onGrid(std::uint8_t room) {
    return room < kRoomsPerSet;
}

// The exits of the tunnels named in the stair list, as pairs the player walks between both ways.
struct TunnelLinks {
    std::array<std::pair<std::uint8_t, std::uint8_t>, 10> pairs{};
    std::size_t count = 0;
};

TunnelLinks tunnelLinks(const SetRooms& rooms, const LevelRecord& level) {
    TunnelLinks links;
    for (const std::uint8_t stair : level.stairs) {
        if (onGrid(stair) && rooms[stair].kind == LayoutKind::Tunnel && onGrid(rooms[stair].roomNS) &&
            onGrid(rooms[stair].roomWE)) {
            links.pairs[links.count++] = {rooms[stair].roomNS, rooms[stair].roomWE};
        }
    }
    return links;
}

// The passages among the two sides whose doors a byte of the "NS" or "EW" table holds, for every value of
// the byte: looked up rather than worked out for each of the 512 rooms.
constexpr std::array<SideFlags, 256> passagesOfDoorByte(Side high, Side low) {
    std::array<SideFlags, 256> passages{};
    for (unsigned value = 0; value < passages.size(); ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        passages[value] = static_cast<SideFlags>((isPassage(doorTypeOf(byte, high)) ? sideFlag(high) : 0) |
                                                 (isPassage(doorTypeOf(byte, low)) ? sideFlag(low) : 0));
    }
    return passages;
}
constexpr std::array<SideFlags, 256> kNorthSouthPassages = passagesOfDoorByte(Side::North, Side::South);
constexpr std::array<SideFlags, 256> kWestEastPassages = passagesOfDoorByte(Side::West, Side::East);

}  // namespace

SetRooms readSetRooms(RoomTable ns, RoomTable ew, RoomTable layouts) {
    SetRooms rooms;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        // Filled in place: building a room and copying it in stalls on the bytes just stored.
        CheckedRoom& room = rooms[i];
        room.layoutNumber = layoutNumberOf(RoomRecord{ns[i], ew[i], 0, layouts[i], 0, 0});
        room.kind = layoutKindOf(room.layoutNumber);
        room.roomNS = ns[i];
        room.roomWE = ew[i];
        const bool doors = room.hasDoors();
        const auto passages = static_cast<SideFlags>(kNorthSouthPassages[ns[i]] | kWestEastPassages[ew[i]]);
        room.passages = doors ? passages : SideFlags{0};
        room.walls = doors ? static_cast<SideFlags>(~passages & kAllSides) : SideFlags{0};
    }
    return rooms;
}

RoomFlags reachableRooms(const SetRooms& rooms, const LevelRecord& level) {
    RoomFlags reached{};
    if (!onGrid(level.entrance)) {
        return reached;
    }
    const TunnelLinks links = tunnelLinks(rooms, level);
    std::array<std::uint8_t, kRoomsPerSet> queue{};
    std::size_t head = 0;
    std::size_t tail = 0;
    const auto enter = [&](std::uint8_t room) {
        if (!reached[room]) {
            reached[room] = true;
            queue[tail++] = room;
        }
    };
    enter(level.entrance);
    while (head < tail) {
        const std::uint8_t room = queue[head++];
        const unsigned through = rooms[room].passages & ~gridEdges(room);
        if ((through & sideFlag(Side::North)) != 0) {
            enter(static_cast<std::uint8_t>(room - kMapColumns));
        }
        if ((through & sideFlag(Side::South)) != 0) {
            enter(static_cast<std::uint8_t>(room + kMapColumns));
        }
        if ((through & sideFlag(Side::East)) != 0) {
            enter(static_cast<std::uint8_t>(room + 1));
        }
        if ((through & sideFlag(Side::West)) != 0) {
            enter(static_cast<std::uint8_t>(room - 1));
        }
        for (std::size_t i = 0; i < links.count; ++i) {
            const auto [exit1, exit2] = links.pairs[i];
            if (room == exit1) {
                enter(exit2);
            } else if (room == exit2) {
                enter(exit1);
            }
        }
    }
    // The stair rooms themselves, reached from an exit; none leads further.
    for (const std::uint8_t stair : level.stairs) {
        if (!onGrid(stair)) {
            continue;
        }
        const CheckedRoom& room = rooms[stair];
        const auto reachedExit = [&](std::uint8_t exit) { return onGrid(exit) && reached[exit]; };
        const bool tunnel = room.kind == LayoutKind::Tunnel;
        if ((tunnel || room.kind == LayoutKind::ItemStash) &&
            (reachedExit(room.roomNS) || (tunnel && reachedExit(room.roomWE)))) {
            reached[stair] = true;
        }
    }
    return reached;
}

}  // namespace varnel
