/*
 * Finds the rooms of a set reachable from the level's entrance with a breadth-first walk. The walk
 * moves through each door side that is a passage and between the two exits of each tunnel the
 * stair list names. A last pass marks the stair rooms whose exit was reached, without walking on
 * from them.
 */
#include "romdata/dungeon_reach.h"

#include <utility>

namespace varnel {

namespace {

constexpr bool onGrid(std::uint8_t room) {
    return room < kRoomsPerSet;
}

// The exits of a tunnel named in the stair list, as pairs the player walks between both ways.
struct TunnelLinks {
    // Ten slots; each stair in the list adds at most one pair.
    std::array<std::pair<std::uint8_t, std::uint8_t>, 10> pairs{};
    std::size_t count = 0;
};

TunnelLinks tunnelLinks(const SetRooms& rooms, const LevelRecord& level) {
    TunnelLinks links;
    for (const std::uint8_t stair : level.stairs) {
        if (!onGrid(stair)) {
            continue;
        }
        const DecodedRoom& room = rooms[stair];
        if (layoutKindOf(room.layoutNumber) != LayoutKind::Tunnel) {
            continue;
        }
        // A missing exit becomes 0xFF, which is off the grid, so the tunnel is dropped unless both
        // exits are rooms 0x00-0x7F.
        const std::uint8_t exit1 = room.tunnelExit1.value_or(0xFF);
        const std::uint8_t exit2 = room.tunnelExit2.value_or(0xFF);
        if (onGrid(exit1) && onGrid(exit2)) {
            links.pairs[links.count++] = {exit1, exit2};
        }
    }
    return links;
}

}  // namespace

RoomFlags reachableRooms(const SetRooms& rooms, const LevelRecord& level) {
    RoomFlags reached;
    if (!onGrid(level.entrance)) {
        return reached;
    }
    const TunnelLinks links = tunnelLinks(rooms, level);
    // 128 slots are enough: enter queues a room only the first time it is reached, so tail never
    // passes kRoomsPerSet.
    std::array<std::uint8_t, kRoomsPerSet> queue{};
    std::size_t head = 0;
    std::size_t tail = 0;
    const auto enter = [&](std::uint8_t room) {
        if (!reached.test(room)) {
            reached.set(room);
            queue[tail++] = room;
        }
    };
    enter(level.entrance);
    while (head < tail) {
        const std::uint8_t room = queue[head++];
        // A room without doors moves the walk on only through the tunnel pairs below.
        if (const auto& doors = rooms[room].doors) {
            for (const Side side : kSides) {
                const auto beside = neighbourRoom(room, side);
                if (beside && isPassage(doorOn(*doors, side))) {
                    // Only this room's side is tested, so a passage into a neighbour whose facing
                    // side is a wall still lets the walk through.
                    enter(*beside);
                }
            }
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
        // Stairs of the columns layout are skipped here; they were reached or not by the walk
        // itself.
        if (!onGrid(stair) || !isSpecialLayout(rooms[stair].layoutNumber)) {
            continue;
        }
        const DecodedRoom& room = rooms[stair];
        const bool tunnel = layoutKindOf(room.layoutNumber) == LayoutKind::Tunnel;
        const auto reachedExit = [&](const std::optional<std::uint8_t>& exit) {
            return exit && onGrid(*exit) && reached.test(*exit);
        };
        // An item stash counts only through exit 1; a tunnel through either exit.
        if (reachedExit(room.tunnelExit1) || (tunnel && reachedExit(room.tunnelExit2))) {
            // Set but not queued, so the stair room leads nowhere.
            reached.set(stair);
        }
    }
    return reached;
}

}  // namespace varnel
