/*
 * Turns the demo plan into room records and level records. buildRoomSet checks the set's map and
 * each of its levels, then walks rooms 0-127 in order. Each cell's mark chooses how its fields are
 * made: an odd room, a stair room, a spare cell or a level room. A single counter for the set
 * hands out layout numbers to spare and level cells only, so the order of the walk decides each
 * room's layout. Level rooms vary by their running index k within their level. buildLevelRecord
 * reads the same map to outline a level's rooms.
 */
#include "tools/demo_rooms.h"

#include "romdata/room_record.h"
#include "romdata/room_set_cache.h"
#include "tools/demo_image.h"
#include "tools/demo_map.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace varnel::demo {

namespace {

// Codes of the name tables that the plan gives a fixed role.
constexpr std::uint8_t kEnemyNothing = 0x00;
constexpr std::uint8_t kEnemyVarnel = 0x37;  // single half: the end of the game
constexpr std::uint8_t kItemAfterGanon = 0x0E;
constexpr std::uint8_t kItemCompass = 0x16;
constexpr std::uint8_t kItemMap = 0x17;
constexpr std::uint8_t kItemOneRupy = 0x18;
constexpr std::uint8_t kItemHeartContainer = 0x1A;
constexpr std::uint8_t kItemTriforce = 0x1B;
constexpr std::uint8_t kSpecialExplode = 2;
constexpr std::uint8_t kSpecialOpenShuttersOnEntry = 1;
constexpr std::uint8_t kSpecialGanonRoom = 3;
constexpr std::uint8_t kSpecialPushForShutters = 4;
constexpr std::uint8_t kSpecialPushForStairs = 5;
constexpr std::uint8_t kSpecialKillOpensDoor = 6;
constexpr std::uint8_t kSpecialKillForShutters = 7;

RoomFields withDoors(const DoorTypes& doors) {
    RoomFields f;
    // Each side's door type is copied from the DoorTypes that doorsOf read off the map.
    for (const Side side : kSides) {
        f.setDoor(side, doorOn(doors, side));
    }
    return f;
}

// The pointer returned points into kLevelPlans, so it stays valid. If more than one level names
// the room, the first match wins.
const StairPlan* stairAt(const std::vector<const LevelPlan*>& levels, int room) {
    for (const LevelPlan* level : levels) {
        for (const StairPlan& stair : level->stairs) {
            if (stair.room == room) {
                return &stair;
            }
        }
    }
    return nullptr;
}

bool isStairExit(const LevelPlan& level, int room) {
    for (const StairPlan& stair : level.stairs) {
        // Empty slots (kNoRoom) are skipped. A stash has exit1 == exit2, so it matches its single
        // exit.
        if (stair.room != kNoRoom && (stair.exit1 == room || stair.exit2 == room)) {
            return true;
        }
    }
    return false;
}

// `k` counts the level's rooms in room order, so the level's rooms differ from one another.
RoomFields levelRoom(const SetMap& map, const LevelPlan& level, int room, int k) {
    RoomFields f = withDoors(doorsOf(map, room));
    // pick cycles an index over a list. For example, k = 5 selects enemies[1] and items[2].
    const auto pick = [](int value, int count) { return static_cast<std::size_t>(value % count); };
    f.outerColour = level.outerColour;
    f.innerColour = level.innerColour;
    // Every fifth room (k = 4, 9, …) has no enemies. The others take enemies[0]-[3] in turn.
    f.enemyListIndex = k % 5 == 4 ? kEnemyNothing : level.enemies[pick(k, 4)];
    f.enemyQuantityIndex = static_cast<std::uint8_t>((k + level.level) % 4);
    f.itemCode = level.items[pick(k, 3)];
    f.itemPosition = static_cast<std::uint8_t>((3 * k + level.level) % 4);
    // For quest 1, level 1, room k = 3 gives (3+1+1)%5 = 0, so that room is dark.
    f.darkRoom = (k + level.level + level.quest) % 5 == 0;
    // The checks run in order of priority: one-way shutters, then other shutters, then explode,
    // then kill-opens-door. A room can hold only one special code.
    if (const Shutters shutters = shuttersOf(map, room); shutters.oneWay) {
        f.specialCode = kSpecialOpenShuttersOnEntry;
    } else if (shutters.any) {
        // Shutter rooms alternate by k: odd k needs a pushed block, even k a kill. Only the push
        // variant gets the pushable block.
        f.specialCode = k % 2 == 1 ? kSpecialPushForShutters : kSpecialKillForShutters;
        f.pushableBlock = f.specialCode == kSpecialPushForShutters;
    } else if (k % 8 == 3) {
        f.specialCode = kSpecialExplode;
    } else if (k % 13 == 6) {
        f.specialCode = kSpecialKillOpensDoor;
    }
    // A stair exit overrides any special chosen above, shutters included, because the stairs
    // appear by pushing the block.
    if (isStairExit(level, room)) {
        f.specialCode = kSpecialPushForStairs;
        f.pushableBlock = true;
    }
    if (room == level.compass) {
        f.itemCode = kItemCompass;
    }
    if (room == level.mapRoom) {
        // If the compass and the map share a room, the map item wins because it is assigned
        // second.
        f.itemCode = kItemMap;
    }
    const bool lastLevel = level.level == 9;
    // The boss room comes after compass and map, so its item is always the heart container, or in
    // level 9 the after-Ganon item.
    if (room == level.boss) {
        f.enemyListIndex = level.bossEnemy;
        f.enemyQuantityIndex = 0;
        f.roarValue = level.roar;
        f.darkRoom = false;
        f.itemCode = lastLevel ? kItemAfterGanon : kItemHeartContainer;
        if (lastLevel) {
            f.specialCode = kSpecialGanonRoom;
        }
    }
    // The prize room is handled last and overrides the item and enemy of any role above. In level
    // 9 it gets the end-of-game enemy and the level's first item.
    if (room == level.prize) {
        f.enemyListIndex = lastLevel ? kEnemyVarnel : kEnemyNothing;
        f.enemyQuantityIndex = 0;
        f.darkRoom = false;
        f.itemCode = lastLevel ? level.items[0] : kItemTriforce;
    }
    return f;
}

RoomFields stairRoom(const StairPlan& stair, int room) {
    RoomFields f;
    // A stair room sets no doors. Only the layout, the exits and the item come from the plan.
    f.layoutNumber = stair.tunnel ? kTunnelLayout : kItemStashLayout;
    f.tunnelExit1 = stair.exit1;
    f.tunnelExit2 = stair.exit2;
    f.itemCode = stair.item;
    f.itemPosition = static_cast<std::uint8_t>(room % 4);
    return f;
}

// Walled in on all four sides, without enemies.
RoomFields spareRoom(int room) {
    RoomFields f;
    // For room 0x53 (83) this gives outer 3, inner 5%4 = 1 and item position 20%4 = 0.
    f.outerColour = static_cast<std::uint8_t>(room % 4);
    f.innerColour = static_cast<std::uint8_t>(room / 16 % 4);
    f.itemCode = kItemOneRupy;
    f.itemPosition = static_cast<std::uint8_t>(room / 4 % 4);
    return f;
}

// The rooms kept for testing what the editor does with bytes it cannot show.
RoomRecord oddRoom(int set, int room) {
    RoomFields f = spareRoom(room);
    const DemoRoom at{set, static_cast<std::uint8_t>(room)};
    const auto is = [&](DemoRoom odd) { return odd.set == at.set && odd.room == at.room; };
    if (is(kNoLayoutRoom)) {
        return encodeRoomRecord(f);  // layout 00 here; tests write noLayoutRoomRecord() over it
    }
    if (is(kUnnamedSpecialRoom)) {
        f.specialCode = kUnnamedSpecialCode;
        return encodeRoomRecord(f);
    }
    if (is(kHighSpecialBitsRoom)) {
        // The byte is split into its two nibbles: 0x52 >> 4 = 5 goes to item position, and 0x52 &
        // 0x0F = 2 goes to special code.
        f.itemPosition = kHighSpecialBitsByte >> 4U;
        f.specialCode = kHighSpecialBitsByte & 0x0FU;
        return encodeRoomRecord(f);
    }
    // Any other '!' cell stops the build, and planError does not return.
    planError(set, "room " + roomText(room) + " is marked odd but is none of the odd rooms");
}

std::vector<const LevelPlan*> levelsOfSet(int set) {
    std::vector<const LevelPlan*> levels;
    for (const LevelPlan& level : kLevelPlans) {
        // For example, quest 2 level 7 gives set 2*1 + 2 = 4.
        if (roomSetOf(level.quest, level.level) == set) {
            levels.push_back(&level);
        }
    }
    return levels;
}

void checkLevel(int set, const SetMap& map, const LevelPlan& level) {
    const char mark = levelMark(level.level);
    for (std::uint8_t room : {level.entrance, level.compass, level.mapRoom, level.boss, level.prize}) {
        // Entrance, compass, map, boss and prize must each be a room number below 128 on a cell
        // marked with the level's digit.
        if (room >= kRoomsPerSet || cellMark(map, room) != mark) {
            planError(set, "room " + roomText(room) + " of level " + mark + " is not on the level");
        }
    }
    for (const StairPlan& stair : level.stairs) {
        if (stair.room == kNoRoom) {
            continue;
        }
        const auto onMap = [&](std::uint8_t room, char expected) {
            return room < kRoomsPerSet && cellMark(map, room) == expected;
        };
        // A stair room must sit on a '*' cell, and each of its exits on a cell of its own level.
        if (!onMap(stair.room, '*') || !onMap(stair.exit1, mark) || !onMap(stair.exit2, mark)) {
            planError(set,
                      "stair room " + roomText(stair.room) + " of level " + mark + " does not fit the map");
        }
    }
}

}  // namespace

RoomRecord noLayoutRoomRecord() {
    // Starts from the same spareRoom fields that oddRoom uses for this cell, so only the layout
    // number differs from the image's record.
    RoomFields f = spareRoom(kNoLayoutRoom.room);
    f.layoutNumber = kNoLayoutNumber;
    return encodeRoomRecord(f);
}

std::array<RoomRecord, kRoomsPerSet> buildRoomSet(int set) {
    // at() throws std::out_of_range for any set outside 1-4.
    const SetMap& map = kSetMaps.at(static_cast<std::size_t>(set - 1));
    checkMap(set, map);
    const std::vector<const LevelPlan*> levels = levelsOfSet(set);
    for (const LevelPlan* level : levels) {
        checkLevel(set, map, *level);
    }
    std::array<RoomRecord, kRoomsPerSet> rooms{};
    // Indexed by the digit's value 1-9; slot 0 is never used.
    std::array<int, 10> roomsSeen{};  // per level digit
    int layoutTurn = 0;
    // Consecutive rooms step through the layouts 13 apart: every layout comes up within 42 rooms.
    const auto nextLayout = [&] {
        // 13 and 42 share no factor, so the step reaches every layout. For set 1 the sequence runs
        // 5, 18, 31, 2, …
        return static_cast<std::uint8_t>((13 * layoutTurn++ + 5 * set) % kLayoutCount);
    };
    for (int room = 0; room < kRoomsPerSet; ++room) {
        const char mark = cellMark(map, room);
        RoomFields fields;
        if (mark == '!') {
            rooms[static_cast<std::size_t>(room)] = oddRoom(set, room);
            continue;
        }
        if (mark == '*') {
            const StairPlan* stair = stairAt(levels, room);
            if (stair == nullptr) {
                planError(set, "no level uses the stair room " + roomText(room));
            }
            fields = stairRoom(*stair, room);
        } else if (mark == '.') {
            fields = spareRoom(room);
            fields.layoutNumber = nextLayout();
        } else {
            const LevelPlan* level = nullptr;
            for (const LevelPlan* candidate : levels) {
                if (levelMark(candidate->level) == mark) {
                    level = candidate;
                }
            }
            if (level == nullptr) {
                planError(set, std::string("level ") + mark + " does not belong to this set");
            }
            // The post-increment gives the level's first room k = 0 and counts on from there.
            fields = levelRoom(map, *level, room, roomsSeen[static_cast<std::size_t>(mark - '0')]++);
            fields.layoutNumber = nextLayout();
        }
        rooms[static_cast<std::size_t>(room)] = encodeRoomRecord(fields);
    }
    return rooms;
}

LevelRecord buildLevelRecord(const LevelPlan& plan) {
    const SetMap& map = kSetMaps.at(static_cast<std::size_t>(roomSetOf(plan.quest, plan.level) - 1));
    LevelRecord record;
    // Tiles of the room's floor where the items of the four groups appear.
    for (int i = 0; i < 4; ++i) {
        // For quest 1, level 1 the tiles are 0x24, 0x44, 0x64 and 0x84.
        record.itemTiles[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(0x20 * (i + 1) + 3 * plan.level + plan.quest);
    }
    record.entrance = plan.entrance;
    record.compass = plan.compass;
    record.levelNumber = static_cast<std::uint8_t>(plan.level);
    // The fill leaves any record slot beyond the plan's four as kNoRoom. An empty plan slot also
    // copies kNoRoom, since that is StairPlan's default room.
    record.stairs.fill(kNoRoom);
    for (std::size_t i = 0; i < plan.stairs.size(); ++i) {
        record.stairs[i] = plan.stairs[i].room;
    }
    record.boss = plan.boss;
    MapCells cells{};
    for (int room = 0; room < kRoomsPerSet; ++room) {
        // Only cells marked with the level's digit are outlined, so '*' stair cells do not appear
        // on its map display.
        cells[static_cast<std::size_t>(room)] = cellMark(map, room) == levelMark(plan.level);
    }
    record.map = encodeMapDisplay(cells);
    return record;
}

}  // namespace varnel::demo
