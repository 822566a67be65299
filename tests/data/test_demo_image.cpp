/*
 * Builds the demo image once and checks it the way the editor reads it. The checks cover an iNES
 * header of eight program banks, room records that survive decode and encode, and levels whose
 * outlined rooms are connected, walled in at their edges and agree on every shared door. They also
 * cover level records that point into their level, every value of each room field in use, distinct
 * layouts, and regions that do not overlap. Helpers rebuild a room from one byte of each room
 * table and a level from its parsed record and map display. kNeighbours lets a single loop compare
 * a room's door with the one its neighbour turns back toward it.
 */
#include "tools/demo_image.h"

#include "romdata/column_codes.h"
#include "romdata/layout_table.h"
#include "romdata/level_record.h"
#include "romdata/room_record.h"
#include "romdata/room_set_cache.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace varnel {
namespace {

using demo::DemoRoom;

// A function-local static, so the image is built once per test run and every helper reads the same
// bytes; the last test compares a fresh build against it.
const std::vector<std::uint8_t>& image() {
    static const std::vector<std::uint8_t> bytes = demo::buildDemoImage();
    return bytes;
}

// A room record is spread over tables, one per byte of the record: byte t comes from the table
// named kRoomTableNames[t] for that set, at index room. at() throws rather than reading past the
// image if a table start plus the room index overruns it.
RoomRecord roomAt(int set, int room) {
    RoomRecordBytes bytes{};
    for (std::size_t t = 0; t < bytes.size(); ++t) {
        bytes[t] = image().at(*roomTableStart(set, kRoomTableNames[t]) + static_cast<std::uint32_t>(room));
    }
    return recordFromBytes(bytes);
}

DecodedRoom decodedAt(int set, int room) {
    return decodeRoomRecord(roomAt(set, room));
}

// One of the eighteen levels, with the room set its rooms live in and the rooms its map marks.
struct Level {
    int quest;
    int level;
    int set;
    LevelRecord record;
    std::set<int> rooms;  // the rooms its map display outlines
};

// Rereads the image on every call, in quest then level order, so back() is quest 2 level 9.
std::vector<Level> levels() {
    std::vector<Level> all;
    for (int quest = 1; quest <= 2; ++quest) {
        for (int level = 1; level <= 9; ++level) {
            const std::span<const std::uint8_t, kLevelRecordSize> bytes(
                image().data() + levelRecordBase(quest, level), kLevelRecordSize);
            // Levels 1 to 6 of a quest use its first set, 7 to 9 its second: quest 2 level 8 gives
            // 2 * 1 + 2 = set 4, quest 1 level 3 gives 0 + 1 = set 1.
            Level l{quest, level, 2 * (quest - 1) + (level <= 6 ? 1 : 2), parseLevelRecord(bytes), {}};
            // The map cells are indexed by room number, so a set cell at index n outlines room n
            // of the level's set.
            const MapCells cells = decodeMapDisplay(l.record.map);
            for (int room = 0; room < kRoomsPerSet; ++room) {
                if (cells[static_cast<std::size_t>(room)]) {
                    l.rooms.insert(room);
                }
            }
            all.push_back(std::move(l));
        }
    }
    return all;
}

// The three documented rooms whose fields lack a layout or a list entry; the field-coverage test
// skips them because their decoded optionals may be empty.
bool isOddRoom(int set, int room) {
    for (DemoRoom odd : {demo::kNoLayoutRoom, demo::kUnnamedSpecialRoom, demo::kHighSpecialBitsRoom}) {
        if (odd.set == set && odd.room == room) {
            return true;
        }
    }
    return false;
}

// delta is the step in room number on a grid 16 rooms wide. mine and facing are pointers to
// members: this room's door on that side, and the door the neighbour shows on the opposite side.
struct Neighbour {
    Side side;
    int delta;
    DoorType DoorTypes::*mine;
    DoorType DoorTypes::*facing;
};
constexpr std::array<Neighbour, 4> kNeighbours = {{
    {Side::North, -16, &DoorTypes::north, &DoorTypes::south},
    {Side::South, 16, &DoorTypes::south, &DoorTypes::north},
    {Side::West, -1, &DoorTypes::west, &DoorTypes::east},
    {Side::East, 1, &DoorTypes::east, &DoorTypes::west},
}};

// The room on that side, or -1 past the edge of the grid.
int neighbourOf(int room, const Neighbour& n) {
    // A step of one to the west or east would wrap into the next row, so those edges are refused
    // by column. North and south fall off by number: room 0x20 going west has column 0 and gives
    // -1, and room 0x0F going north gives 15 - 16 = -1.
    const int column = room % 16;
    if ((n.side == Side::West && column == 0) || (n.side == Side::East && column == 15)) {
        return -1;
    }
    const int other = room + n.delta;
    return other < 0 || other >= kRoomsPerSet ? -1 : other;
}

// Symmetric: the two doors match when they are the same type, or when one is Shutters and the
// other Opened, in either order.
bool doorsMatch(DoorType a, DoorType b) {
    // One-way shutters: the shutters close behind the player, who came through an opened door.
    const auto oneWay = [](DoorType x, DoorType y) {
        return x == DoorType::Shutters && y == DoorType::Opened;
    };
    return a == b || oneWay(a, b) || oneWay(b, a);
}

// Byte 6 bit 1 marks battery-backed RAM. The mapper number takes its low nibble from byte 6's high
// nibble and its high nibble from byte 7's. The zero check from byte 7 through 15 also forces that
// high nibble to 0.
TEST(DemoImage, IsAnInesImageOfEightProgramBanks) {
    const auto& bytes = image();
    ASSERT_EQ(bytes.size(), demo::kImageSize);
    EXPECT_EQ(bytes.size(), 16U + 8U * 0x4000U);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("NES\x1A"));
    EXPECT_EQ(bytes[4], 8) << "program banks";
    EXPECT_EQ(bytes[5], 0) << "character banks";
    EXPECT_EQ(bytes[6] & 0x02, 0x02) << "battery-backed RAM";
    EXPECT_EQ((bytes[6] >> 4) | (bytes[7] & 0xF0), 1) << "mapper";
    EXPECT_TRUE(std::all_of(bytes.begin() + 7, bytes.begin() + 16, [](std::uint8_t b) { return b == 0; }));
}

// Also the odd rooms: a field without a list entry keeps the room's own bits. The room without a layout is
// no room of the image but one that tests write into a copy.
TEST(DemoImage, EveryRoomSurvivesDecodeAndEncodeAndOnlyTheOddOnesLackAnEntry) {
    // Counts image rooms lacking a layout, a special code or an item position; each must be one of
    // the odd rooms.
    int odd = 0;
    for (int set = 1; set <= kRoomSetCount; ++set) {
        for (int room = 0; room < kRoomsPerSet; ++room) {
            SCOPED_TRACE("set " + std::to_string(set) + " room " + std::to_string(room));
            const RoomRecord bytes = roomAt(set, room);
            const DecodedRoom d = decodeRoomRecord(bytes);
            // roomFieldsOf and encodeRoomRecord must give back every byte, including the raw bits
            // of fields that have no list entry.
            EXPECT_EQ(encodeRoomRecord(roomFieldsOf(d)), bytes);
            // Layout numbers from kLayoutCount up to, but not including, kTunnelLayout have no
            // layout record.
            const bool noLayout = d.layoutNumber >= kLayoutCount && d.layoutNumber < kTunnelLayout;
            if (noLayout || !d.specialCode || !d.itemPosition) {
                EXPECT_TRUE(isOddRoom(set, room));
                ++odd;
            }
        }
    }
    EXPECT_EQ(odd, 2);

    const RoomRecord noLayout = demo::noLayoutRoomRecord();
    EXPECT_EQ(encodeRoomRecord(roomFieldsOf(decodeRoomRecord(noLayout))), noLayout);
    RoomRecord inImage = roomAt(demo::kNoLayoutRoom.set, demo::kNoLayoutRoom.room);
    EXPECT_EQ(layoutKindOf(inImage), LayoutKind::Columns);
    // Keeps the top two bits (mask 0xC0) and puts kNoLayoutNumber in the low six, which must yield
    // exactly the record the header provides.
    inImage.roomLayout = static_cast<std::uint8_t>((inImage.roomLayout & 0xC0) | demo::kNoLayoutNumber);
    EXPECT_EQ(noLayout, inImage) << "the room's own bytes but for the layout number";
}

// A depth-first walk from the lowest-numbered outlined room, following only doors that are not
// walls. Every side that leaves the level or the grid must be a wall, and both sides of each
// shared edge must match. Reaching exactly the outlined rooms shows the level is connected.
TEST(DemoImage, LevelsAreConnectedWalledInAndTheirDoorsMatch) {
    for (const Level& level : levels()) {
        SCOPED_TRACE("quest " + std::to_string(level.quest) + " level " + std::to_string(level.level));
        ASSERT_FALSE(level.rooms.empty());
        std::set<int> reached = {*level.rooms.begin()};
        std::vector<int> todo = {*level.rooms.begin()};
        while (!todo.empty()) {
            const int room = todo.back();
            todo.pop_back();
            const auto doors = decodedAt(level.set, room).doors;
            // A stopping assertion, since a tunnel or stash room decodes no doors and the walk
            // could not go on.
            ASSERT_TRUE(doors) << "room " << room << " has a tunnel or stash layout";
            for (const Neighbour& n : kNeighbours) {
                const DoorType mine = (*doors).*n.mine;
                const int other = neighbourOf(room, n);
                if (other < 0 || !level.rooms.contains(other)) {
                    EXPECT_EQ(mine, DoorType::Wall) << "room " << room << " opens out of the level";
                    continue;
                }
                const auto theirs = decodedAt(level.set, other).doors;
                ASSERT_TRUE(theirs);
                EXPECT_TRUE(doorsMatch(mine, (*theirs).*n.facing)) << "rooms " << room << " and " << other;
                // insert().second is true only on the first visit, so each room is pushed once.
                // Wall edges are still compared above but are not followed.
                if (mine != DoorType::Wall && reached.insert(other).second) {
                    todo.push_back(other);
                }
            }
        }
        EXPECT_EQ(reached, level.rooms);
    }
}

TEST(DemoImage, LevelRecordsPointIntoTheirLevel) {
    for (const Level& level : levels()) {
        SCOPED_TRACE("quest " + std::to_string(level.quest) + " level " + std::to_string(level.level));
        const LevelRecord& r = level.record;
        EXPECT_EQ(r.levelNumber, level.level);
        EXPECT_TRUE(level.rooms.contains(r.entrance));
        // entrance + 16 is the room directly south of the entrance on the 16-wide grid.
        EXPECT_FALSE(level.rooms.contains(r.entrance + 16)) << "the entrance is at the bottom of the level";
        EXPECT_TRUE(level.rooms.contains(r.compass));
        EXPECT_TRUE(level.rooms.contains(r.boss));
        EXPECT_NE(decodedAt(level.set, r.boss).enemyListIndex, 0);
        // Used stair slots come first and 0xFF marks free ones. The checks need at least one used
        // slot and nothing but 0xFF after the first free one.
        const auto firstFree = std::find(r.stairs.begin(), r.stairs.end(), 0xFF);
        EXPECT_NE(firstFree, r.stairs.begin()) << "every level has a tunnel or an item stash";
        EXPECT_TRUE(std::all_of(firstFree, r.stairs.end(), [](std::uint8_t s) { return s == 0xFF; }));
        // Each stair room lies outside the outlined rooms, and its first exit, plus any second,
        // lies inside them. A stash room also carries its first exit in its roomWE byte.
        for (auto stair = r.stairs.begin(); stair != firstFree; ++stair) {
            const DecodedRoom d = decodedAt(level.set, *stair);
            ASSERT_TRUE(d.tunnelExit1) << "stair room " << int{*stair};
            EXPECT_FALSE(level.rooms.contains(*stair));
            EXPECT_TRUE(level.rooms.contains(*d.tunnelExit1));
            if (d.tunnelExit2) {
                EXPECT_TRUE(level.rooms.contains(*d.tunnelExit2));
            }
            if (d.layoutNumber == kItemStashLayout) {
                EXPECT_EQ(roomAt(level.set, *stair).roomWE, *d.tunnelExit1);
            }
        }
    }
}

// Within one set, no room belongs to two levels. A room has a tunnel or stash layout exactly when
// some level of the set lists it as a stair. Such a room is never outlined, and a non-zero roar
// appears only in a level's boss room.
TEST(DemoImage, LevelsOfASetShareNoRoomAndOwnEveryStairAndRoar) {
    const std::vector<Level> all = levels();
    for (int set = 1; set <= kRoomSetCount; ++set) {
        std::set<int> levelRooms;
        std::set<int> stairRooms;
        std::set<int> bossRooms;
        for (const Level& level : all) {
            if (level.set != set) {
                continue;
            }
            bossRooms.insert(level.record.boss);
            for (int room : level.rooms) {
                EXPECT_TRUE(levelRooms.insert(room).second) << "set " << set << " room " << room;
            }
            for (std::uint8_t stair : level.record.stairs) {
                if (stair != 0xFF) {
                    stairRooms.insert(stair);
                }
            }
        }
        for (int room = 0; room < kRoomsPerSet; ++room) {
            SCOPED_TRACE("set " + std::to_string(set) + " room " + std::to_string(room));
            const DecodedRoom d = decodedAt(set, room);
            const bool special = d.layoutNumber == kTunnelLayout || d.layoutNumber == kItemStashLayout;
            EXPECT_EQ(special, stairRooms.contains(room));
            EXPECT_FALSE(special && levelRooms.contains(room));
            EXPECT_TRUE(d.roarValue == 0 || bossRooms.contains(room)) << "a roar outside a boss room";
        }
    }
}

// Collects each decoded field over every room but the odd ones, then requires each set to equal
// exactly 0 to count - 1. For example, door type 8 means every value from 0 to 7 appears and no
// other does.
TEST(DemoImage, UsesEveryValueOfEachField) {
    std::map<std::string, std::set<int>> seen;
    for (int set = 1; set <= kRoomSetCount; ++set) {
        for (int room = 0; room < kRoomsPerSet; ++room) {
            if (isOddRoom(set, room)) {
                continue;
            }
            const DecodedRoom d = decodedAt(set, room);
            seen["item code"].insert(d.itemCode);
            // Rooms without doors, the tunnel and stash rooms, contribute only their item code.
            if (!d.doors) {
                continue;
            }
            for (DoorType t : {d.doors->north, d.doors->south, d.doors->east, d.doors->west}) {
                seen["door type"].insert(static_cast<int>(t));
            }
            seen["layout"].insert(d.layoutNumber);
            seen["item position"].insert(*d.itemPosition);
            seen["special code"].insert(*d.specialCode);
            seen["roar"].insert(d.roarValue);
            seen["enemy quantity"].insert(d.enemyQuantityIndex);
            seen["outer colour"].insert(d.outerColour);
            seen["inner colour"].insert(d.innerColour);
            seen["dark room"].insert(d.darkRoom);
            seen["pushable block"].insert(d.pushableBlock);
            // The enemy group is counted only for rooms that have an enemy.
            if (d.enemyCode != 0) {
                seen["half of the enemy table"].insert(d.enemyGroup);
            }
        }
    }
    const std::pair<const char*, int> expected[] = {
        {"door type", 8},      {"layout", kLayoutCount}, {"item code", 32},
        {"item position", 4},  {"special code", 8},      {"roar", 4},
        {"enemy quantity", 4}, {"outer colour", 4},      {"inner colour", 4},
        {"dark room", 2},      {"pushable block", 2},    {"half of the enemy table", 2}};
    for (const auto& [name, count] : expected) {
        std::set<int> all;
        for (int v = 0; v < count; ++v) {
            all.insert(v);
        }
        // seen[name] inserts an empty set for a field never recorded, so that field fails its
        // comparison instead of being skipped.
        EXPECT_EQ(seen[name], all) << name;
    }
}

TEST(DemoImage, LayoutsDifferAndOnlyTheDocumentedOnesUseCodesWithoutPicture) {
    std::set<LayoutColumns> distinct;
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        LayoutColumns codes{};
        // Column codes are read straight from the image at each layout's offset. The set of arrays
        // then catches any two identical layouts through its final size.
        std::copy_n(image().begin() + layoutRecordOffset(layout), codes.size(), codes.begin());
        distinct.insert(codes);
        const bool unpictured =
            std::any_of(codes.begin(), codes.end(), [](std::uint8_t c) { return !hasColumnPicture(c); });
        const auto& documented = demo::kLayoutsWithUnpicturedCodes;
        EXPECT_EQ(unpictured, std::find(documented.begin(), documented.end(), layout) != documented.end())
            << "layout " << layout;
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kLayoutCount));
}

TEST(DemoImage, DocumentedRoomsAreWhatTheHeaderSays) {
    const DecodedRoom tunnel = decodedAt(demo::kTunnelRoom.set, demo::kTunnelRoom.room);
    EXPECT_EQ(tunnel.layoutNumber, kTunnelLayout);
    EXPECT_EQ(tunnel.tunnelExit1, 0x50);
    EXPECT_EQ(tunnel.tunnelExit2, 0x30);
    const DecodedRoom stash = decodedAt(demo::kItemStashRoom.set, demo::kItemStashRoom.room);
    EXPECT_EQ(stash.layoutNumber, kItemStashLayout);
    EXPECT_EQ(stash.tunnelExit1, 0x72);
    const DecodedRoom boss = decodedAt(demo::kBossRoom.set, demo::kBossRoom.room);
    EXPECT_EQ(boss.enemyListIndex, 0x3D);
    EXPECT_EQ(boss.roarValue, 1);
    EXPECT_EQ(boss.doors->east, DoorType::Shutters);
    EXPECT_EQ(decodedAt(demo::kGroupEnemyRoom.set, demo::kGroupEnemyRoom.room).enemyListIndex, 0x4A);
    EXPECT_TRUE(decodedAt(demo::kDarkRoom.set, demo::kDarkRoom.room).darkRoom);
    EXPECT_TRUE(decodedAt(demo::kPushBlockRoom.set, demo::kPushBlockRoom.room).pushableBlock);

    EXPECT_EQ(decodeRoomRecord(demo::noLayoutRoomRecord()).layoutNumber, demo::kNoLayoutNumber);
    // The special code is the low nibble of roomSpecial. The byte holds the documented code, yet
    // decoding yields no special code for it.
    EXPECT_EQ(roomAt(4, demo::kUnnamedSpecialRoom.room).roomSpecial & 0x0F, demo::kUnnamedSpecialCode);
    EXPECT_FALSE(decodedAt(4, demo::kUnnamedSpecialRoom.room).specialCode);
    EXPECT_EQ(roomAt(4, demo::kHighSpecialBitsRoom.room).roomSpecial, demo::kHighSpecialBitsByte);
    EXPECT_FALSE(decodedAt(4, demo::kHighSpecialBitsRoom.room).itemPosition);

    // kDoorExamples is indexed by door type. Entry t names a room whose door on its side has type
    // t, and whose neighbour on that side shows type t back. Every Side is in kNeighbours, so the
    // find_if result can be dereferenced.
    for (std::size_t type = 0; type < demo::kDoorExamples.size(); ++type) {
        SCOPED_TRACE("door type " + std::to_string(type));
        const demo::DemoDoor& example = demo::kDoorExamples[type];
        const Neighbour& n = *std::find_if(kNeighbours.begin(), kNeighbours.end(),
                                           [&](const Neighbour& x) { return x.side == example.side; });
        const auto doors = decodedAt(example.at.set, example.at.room).doors;
        ASSERT_TRUE(doors);
        EXPECT_EQ((*doors).*n.mine, static_cast<DoorType>(type));
        const int other = neighbourOf(example.at.room, n);
        ASSERT_GE(other, 0) << "a room of the level lies on that side";
        const auto theirs = decodedAt(example.at.set, other).doors;
        ASSERT_TRUE(theirs);
        EXPECT_EQ((*theirs).*n.facing, static_cast<DoorType>(type));
    }
}

// Regions are half-open [start, end): the 16-byte header, the layout table, the room-set block and
// the eighteen level records. After sorting by start, each must end at or before the next begins,
// and the last must end within the image.
TEST(DemoImage, RegionsTheEditorUsesDoNotOverlap) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> regions = {
        {0, 16}, {kLayoutTableStart, kLayoutTableEnd}, {kRoomSetBlockStart, kRoomSetBlockEnd}};
    for (int quest = 1; quest <= 2; ++quest) {
        for (int level = 1; level <= 9; ++level) {
            const std::uint32_t base = levelRecordBase(quest, level);
            regions.emplace_back(base, base + kLevelRecordSize);
        }
    }
    std::sort(regions.begin(), regions.end());
    for (std::size_t i = 1; i < regions.size(); ++i) {
        EXPECT_LE(regions[i - 1].second, regions[i].first) << "region at " << regions[i].first;
    }
    EXPECT_LE(regions.back().second, demo::kImageSize);
}

TEST(DemoImage, FileHoldsTheSameBytesEveryTime) {
    const test::TempDir dir;
    EXPECT_EQ(demo::buildDemoImage(), image());
    const auto path = dir / "demo.nes";
    // A file 100 bytes longer than the image, filled with 0xAA. Reading back exactly the image
    // shows the tail is gone, not merely overwritten.
    test::writeFile(path, std::vector<std::uint8_t>(demo::kImageSize + 100, 0xAA));
    demo::writeDemoImage(path);  // replaces a longer file entirely
    EXPECT_EQ(test::readFile(path), image());
    // Read back through the editor's own access.
    EXPECT_EQ(readLevelRecord(path, 2, 9), levels().back().record);
    EXPECT_THROW(demo::writeDemoImage(dir / "missing" / "demo.nes"), std::runtime_error);
}

}  // namespace
}  // namespace varnel
