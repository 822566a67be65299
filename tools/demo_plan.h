#pragma once

// The invented dungeons of the demo image, described as data: one map per room set, one plan per level, the
// 42 layouts. demo_rooms turns them into bytes.

#include "romdata/layout_table.h"
#include "romdata/room_set_cache.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace varnel::demo {

// A room set drawn as text, 15 lines of 31 characters: the even lines are the 8 rows of rooms, a room every
// second character with the door between two rooms in the character between them; the odd lines hold the
// doors between a row and the next, under each room.
//
// Rooms: '1'-'9' a room of that level; '*' a tunnel or item stash of a level's stair list; '!' one of the odd
// rooms of demo_image.h; '.' a spare cell, walled in.
// Doors, the same on both sides: ' ' wall, '-' or '|' opened, 's' fake wall with sound, 'q' silent fake wall,
// 'b' bombable, 'k' locked, 'l' the second locked code, 'h' shutters. One-way shutters close behind the
// player:
// '>' and 'v' put the shutters on the east or south room (the other side is opened), '<' and '^' on the west
// or north room.
inline constexpr int kMapLines = 15;
inline constexpr std::size_t kMapWidth = 31;
using SetMap = std::array<std::string_view, kMapLines>;

extern const std::array<SetMap, kRoomSetCount> kSetMaps;

inline constexpr std::uint8_t kNoRoom = 0xFF;

// A spare cell that holds a tunnel (two exits) or an item stash (one exit, the way back).
struct StairPlan {
    std::uint8_t room = kNoRoom;
    bool tunnel = false;
    std::uint8_t exit1 = 0;
    std::uint8_t exit2 = 0;
    std::uint8_t item = 0;
};

constexpr StairPlan tunnel(std::uint8_t room, std::uint8_t exit1, std::uint8_t exit2) {
    return {room, true, exit1, exit2, 0x00};
}
constexpr StairPlan stash(std::uint8_t room, std::uint8_t exit, std::uint8_t item) {
    return {room, false, exit, exit, item};
}

struct LevelPlan {
    int quest = 1;
    int level = 1;  // also the digit that marks its rooms on the map of its set
    std::uint8_t entrance = 0;
    std::uint8_t compass = 0;
    std::uint8_t mapRoom = 0;
    std::uint8_t boss = 0;
    std::uint8_t prize = 0;  // the triforce, or the end of the game in level 9
    std::uint8_t outerColour = 0;
    std::uint8_t innerColour = 0;
    std::array<std::uint8_t, 4> enemies{};  // enemy list indexes: 64 and up are the group half
    std::uint8_t bossEnemy = 0;
    std::uint8_t roar = 0;
    std::array<std::uint8_t, 3> items{};  // what the ordinary rooms hold
    std::array<StairPlan, 4> stairs{};
};

extern const std::array<LevelPlan, 18> kLevelPlans;

extern const std::array<LayoutColumns, kLayoutCount> kLayoutPlans;

// Room sets 1 and 3 hold levels 1-6 of their quest, sets 2 and 4 levels 7-9.
constexpr int roomSetOf(int quest, int level) {
    return 2 * (quest - 1) + (level <= 6 ? 1 : 2);
}

}  // namespace varnel::demo
