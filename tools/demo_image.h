#pragma once

#include "romdata/room_set_cache.h"
#include "romdata/side.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace varnel::demo {

// A complete image of the project's own: a 16-byte iNES header and eight 16 KiB program banks. The room sets,
// the layout table and the 18 level records hold invented dungeons; every other byte is fixed filler.
//
// Room set 1 holds levels 1-6 of the first quest, set 2 levels 7-9, sets 3 and 4 the same of the second
// quest. A level is a connected group of rooms whose doors match their neighbours' and whose outer sides are
// walls; its record's map display outlines exactly those rooms, and its stair list names its tunnels and item
// stashes (spare cells outside the group, exits into it) and then 0xFF. The other spare cells are walled-in
// rooms without enemies. Every layout, door type, item, special code, roar and colour occurs somewhere.
inline constexpr std::size_t kImageSize = 0x20010;

// The same bytes on every call.
std::vector<std::uint8_t> buildDemoImage();

// Writes the demo image to `path`, replacing any file there.
void writeDemoImage(const std::filesystem::path& path);

// A room of the demo image, for tests that need a room of a particular kind.
struct DemoRoom {
    int set = 1;            // 1-4
    std::uint8_t room = 0;  // 0x00-0x7F
};

// A side of a room with a particular door type.
struct DemoDoor {
    DemoRoom at;
    Side side = Side::North;
};

// The rooms that hold something other than a door plan's walls and doors.
inline constexpr DemoRoom kTunnelRoom{1, 0x53};      // layout 0x3E, exits 0x50 and 0x30, in level 1's stairs
inline constexpr DemoRoom kItemStashRoom{1, 0x73};   // layout 0x3F, exit 0x72, in level 1's stairs
inline constexpr DemoRoom kBossRoom{1, 0x32};        // Aquamantis with roar 1, shutters to the east
inline constexpr DemoRoom kGroupEnemyRoom{1, 0x51};  // enemy list index 0x4A (group half: 4x traps)
inline constexpr DemoRoom kDarkRoom{1, 0x52};        // the compass room of level 1
inline constexpr DemoRoom kPushBlockRoom{1, 0x50};   // an exit of the tunnel: push the block for the stairs

// The only rooms holding a value that the room editor cannot name (its lists show no entry), walled-in spare
// cells of set 4. Their bytes still survive a decode and encode unchanged.
inline constexpr DemoRoom kUnnamedSpecialRoom{4, 0x50};   // special code 0x0B: has no name
inline constexpr DemoRoom kHighSpecialBitsRoom{4, 0x7A};  // special byte 0x52: bit 6 set, so no item position

// A layout number that names no layout is an error of the dungeon, which the demo image is free of. Tests of
// what the editor shows for one write noLayoutRoomRecord() into this walled-in spare cell of a copy: its
// bytes in the demo image, but for layout number 0x30.
inline constexpr DemoRoom kNoLayoutRoom{4, 0x46};
inline constexpr std::uint8_t kNoLayoutNumber = 0x30;
RoomRecord noLayoutRoomRecord();
inline constexpr std::uint8_t kUnnamedSpecialCode = 0x0B;
inline constexpr std::uint8_t kHighSpecialBitsByte = 0x52;

// For each door type 0-7, one side of a room of a level that has it; the neighbour on that side is a room of
// the same level with the matching door.
inline constexpr std::array<DemoDoor, 8> kDoorExamples = {{
    {{1, 0x01}, Side::East},   // 0 opened
    {{1, 0x41}, Side::East},   // 1 wall
    {{1, 0x09}, Side::South},  // 2 fake wall with sound
    {{3, 0x00}, Side::East},   // 3 silent fake wall
    {{1, 0x02}, Side::East},   // 4 bombable
    {{1, 0x30}, Side::East},   // 5 locked
    {{2, 0x03}, Side::East},   // 6 the second locked code
    {{1, 0x32}, Side::East},   // 7 shutters
}};

// The only layouts that use column codes without a picture: 0x13 (code 0x08) and 0x29 (0x99, 0x27 and 0xA0).
inline constexpr std::array<std::uint8_t, 2> kLayoutsWithUnpicturedCodes = {0x13, 0x29};

}  // namespace varnel::demo
