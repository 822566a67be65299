/*
 * For a room set, finds which rooms each level reaches and lists the tunnel stairs that lead on to
 * two rooms, for drawing lines between them. Each level number also gets a fixed display colour.
 */
#include "dungeonmap/map_levels.h"

#include "romdata/check/dungeon_reach.h"

namespace varnel {

// Levels are numbered from 1. A room's mask gathers the bit of every level that reaches it, so a
// room reached by levels 1 and 3 carries both bits. Stairs that are out of range or are not
// tunnels are skipped.
LevelView levelViewOf(const SetLevels& levels, const SetRecords& records) {
    const SetRooms rooms = readSetRooms(records);
    LevelView view;
    for (int level = 1; level <= static_cast<int>(levels.size()); ++level) {
        const std::optional<LevelRecord>& record = levels[static_cast<std::size_t>(level - 1)];
        if (!record) {
            continue;
        }
        reachableRooms(rooms, *record).forEach([&](std::uint8_t room) {
            view.levels[room] = static_cast<LevelMask>(view.levels[room] | levelBit(level));
        });
        for (const std::uint8_t stair : record->stairs) {
            if (stair >= kRoomsPerSet || rooms[stair].kind != LayoutKind::Tunnel) {
                continue;
            }
            const CheckedRoom& tunnel = rooms[stair];
            // A link is kept only when both of the tunnel's exits are rooms in the set.
            if (tunnel.roomNS < kRoomsPerSet && tunnel.roomWE < kRoomsPerSet) {
                view.links.push_back({level, stair, tunnel.roomNS, tunnel.roomWE});
            }
        }
    }
    return view;
}

QColor levelColour(int level) {
    static const QColor kColours[] = {
        {60, 200, 90},    // 1 green
        {70, 140, 255},   // 2 blue
        {240, 200, 40},   // 3 yellow
        {200, 90, 230},   // 4 violet
        {40, 210, 210},   // 5 cyan
        {255, 120, 170},  // 6 pink
        {150, 220, 60},   // 7 lime
        {120, 120, 255},  // 8 indigo
        {230, 230, 230},  // 9 white
    };
    // Levels outside 1 to 9 are drawn gray.
    return level >= 1 && level <= 9 ? kColours[level - 1] : QColor(Qt::gray);
}

}  // namespace varnel
