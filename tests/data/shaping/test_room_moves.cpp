// Blocks of rooms moved, swapped, copied and pasted within a set: where every room goes, how the levels and
// the exits that name the rooms follow them, what stays where it is, and what is refused.

#include "romdata/shaping/room_moves.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace varnel {
namespace {

constexpr std::uint8_t kUnused = 0xFF;

// Set 1 holds level 1: entrance 22, compass 23, boss 32; its stair list names the tunnel 40 (exits 22 and
// 7F), the item stash 41 (exit 23, given twice) and the item stash 42 (exit 24, its unshown second byte 55).
// Level 7 of the first quest and level 1 of the second name the same rooms in other sets. Every room's enemy
// byte is its own number, so where each room went shows.
ImageData fixture() {
    ImageData image;
    for (auto& set : image.roomSets) {
        for (std::size_t room = 0; room < set.size(); ++room) {
            set[room] = {0x24, 0x24, static_cast<std::uint8_t>(room), 0x05, 0x00, 0x00};
        }
    }
    auto& rooms = image.roomSets[0];
    rooms[0x40] = {0x22, 0x7F, 0x40, 0x3E, 0x00, 0x00};
    rooms[0x41] = {0x23, 0x23, 0x41, 0x3F, 0x00, 0x00};
    rooms[0x42] = {0x24, 0x55, 0x42, 0x3F, 0x00, 0x00};
    for (auto& quest : image.levels) {
        for (LevelRecord& level : quest) {
            level.entrance = 0x22;
            level.compass = 0x23;
            level.boss = 0x32;
            level.itemTiles = {1, 2, 3, 4};
            level.levelNumber = 1;
            level.stairs = {0x40, 0x41, 0x42, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, 0x90};
            level.map = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01, 0xFF, 0, 0, 0, 0, 0, 0, 0x3C};
        }
    }
    return image;
}

std::map<int, int> moved(const RoomMapping& mapping) {
    std::map<int, int> changes;
    for (std::size_t room = 0; room < mapping.size(); ++room) {
        if (mapping[room] != room) {
            changes[static_cast<int>(room)] = mapping[room];
        }
    }
    return changes;
}

TEST(RoomMoves, EveryRoomGoesToAPlaceOfItsOwn) {
    struct Case {
        const char* what;
        RoomMapping mapping;
        std::map<int, int> changes;  // room -> its new place; every other room stays
    };
    const Case cases[] = {
        {"one room onto another", moveMapping({2, 2, 1, 1}, 6, 6), {{0x22, 0x66}, {0x66, 0x22}}},
        {"two rooms one step east",
         moveMapping({2, 2, 2, 1}, 3, 2),
         {{0x22, 0x23}, {0x23, 0x24}, {0x24, 0x22}}},
        {"a whole row one row down", moveMapping({0, 2, 16, 1}, 0, 3),
         [] {
             std::map<int, int> rows;
             for (int c = 0; c < 16; ++c) {
                 rows[0x20 + c] = 0x30 + c;
                 rows[0x30 + c] = 0x20 + c;
             }
             return rows;
         }()},
        // Across a corner: the rooms it lands on go back along the move into the places it left.
        {"2 x 2 rooms one step south-east",
         moveMapping({0, 0, 2, 2}, 1, 1),
         {{0x00, 0x11}, {0x01, 0x12}, {0x10, 0x21}, {0x11, 0x22}, {0x12, 0x01}, {0x21, 0x10}, {0x22, 0x00}}},
        {"a block to where it is", moveMapping({3, 3, 2, 2}, 3, 3), {}},
        {"two blocks traded",
         swapMapping({0, 0, 2, 2}, {4, 4, 2, 2}),
         {{0x00, 0x44},
          {0x01, 0x45},
          {0x10, 0x54},
          {0x11, 0x55},
          {0x44, 0x00},
          {0x45, 0x01},
          {0x54, 0x10},
          {0x55, 0x11}}},
        {"the far corners traded", swapMapping({0, 0, 1, 1}, {15, 7, 1, 1}), {{0x00, 0x7F}, {0x7F, 0x00}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(moved(c.mapping), c.changes);
        EXPECT_EQ(std::set<std::uint8_t>(c.mapping.begin(), c.mapping.end()).size(), 128U);
    }
}

// Per move: where the rooms named by set 1's level 1 are afterwards. Everything else of the levels stays.
TEST(RoomMoves, LevelsAndExitsFollowTheirRooms) {
    struct Case {
        const char* what;
        ImageData (*apply)(const ImageData&);
        std::uint8_t entrance, compass, boss;
        std::array<std::uint8_t, 3> stairs;
        std::array<std::uint8_t, 2> tunnelExits;  // of the tunnel, wherever it went
        std::array<std::uint8_t, 2> stashBytes;   // the item stash's exit and second byte
        std::array<std::uint8_t, 2> otherStash;   // the stash whose second byte differs from its exit
    };
    const Case cases[] = {
        {"the entrance onto room 66",
         [](const ImageData& i) {
             return moveRooms(i, 1, {2, 2, 1, 1}, 6, 6);
         },
         0x66,
         0x23,
         0x32,
         {0x40, 0x41, 0x42},
         {0x66, 0x7F},
         {0x23, 0x23},
         {0x24, 0x55}},
        {"2 x 2 rooms from 22 to 64",
         [](const ImageData& i) {
             return moveRooms(i, 1, {2, 2, 2, 2}, 4, 6);
         },
         0x64,
         0x65,
         0x74,
         {0x40, 0x41, 0x42},
         {0x64, 0x7F},
         {0x65, 0x65},
         {0x24, 0x55}},
        {"the stair rooms swapped with 64-66",
         [](const ImageData& i) {
             return swapRooms(i, 1, {0, 4, 3, 1}, {4, 6, 3, 1});
         },
         0x22,
         0x23,
         0x32,
         {0x64, 0x65, 0x66},
         {0x22, 0x7F},
         {0x23, 0x23},
         {0x24, 0x55}},
        {"row 2 one row down",
         [](const ImageData& i) {
             return moveRooms(i, 1, {0, 2, 16, 1}, 0, 3);
         },
         0x32,
         0x33,
         0x22,
         {0x40, 0x41, 0x42},
         {0x32, 0x7F},
         {0x33, 0x33},
         {0x34, 0x55}},
        {"the exit 7F's corner traded",
         [](const ImageData& i) {
             return swapRooms(i, 1, {15, 7, 1, 1}, {0, 0, 1, 1});
         },
         0x22,
         0x23,
         0x32,
         {0x40, 0x41, 0x42},
         {0x22, 0x00},
         {0x23, 0x23},
         {0x24, 0x55}},
    };
    const ImageData before = fixture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageData after = c.apply(before);
        const LevelRecord& level = after.levels[0][0];
        EXPECT_EQ(level.entrance, c.entrance);
        EXPECT_EQ(level.compass, c.compass);
        EXPECT_EQ(level.boss, c.boss);
        EXPECT_EQ((std::array{level.stairs[0], level.stairs[1], level.stairs[2]}), c.stairs);
        // Unused entries and a number beyond the grid stay; so do the map display and the other fields.
        LevelRecord expected = before.levels[0][0];
        expected.entrance = c.entrance;
        expected.compass = c.compass;
        expected.boss = c.boss;
        std::copy(c.stairs.begin(), c.stairs.end(), expected.stairs.begin());
        EXPECT_EQ(level, expected);
        // The rooms went with their bytes, found by their enemy byte.
        const auto& rooms = after.roomSets[0];
        const auto at = [&](std::uint8_t stair) { return rooms[stair]; };
        EXPECT_EQ(at(c.stairs[0]).roomMonster, 0x40);
        EXPECT_EQ((std::array{at(c.stairs[0]).roomNS, at(c.stairs[0]).roomWE}), c.tunnelExits);
        EXPECT_EQ((std::array{at(c.stairs[1]).roomNS, at(c.stairs[1]).roomWE}), c.stashBytes);
        EXPECT_EQ((std::array{at(c.stairs[2]).roomNS, at(c.stairs[2]).roomWE}), c.otherStash);
        EXPECT_EQ(rooms[c.entrance].roomMonster, 0x22);
        EXPECT_EQ(rooms[c.boss].roomMonster, 0x32);
        // Levels 2-6 of the set follow too; level 7, held by set 2, and the second quest do not.
        EXPECT_EQ(after.levels[0][5].entrance, c.entrance);
        EXPECT_EQ(after.levels[0][6], before.levels[0][6]);
        EXPECT_EQ(after.levels[1], before.levels[1]);
        EXPECT_EQ(levelsChanged(before, after, 1).size(),
                  c.entrance != 0x22 || c.stairs[0] != 0x40 || c.boss != 0x32 ? 6U : 0U);
        for (std::size_t set = 1; set < 4; ++set) {
            EXPECT_EQ(after.roomSets[set], before.roomSets[set]);
        }
        EXPECT_EQ(after.layouts, before.layouts);
    }
}

TEST(RoomMoves, APasteLeadsTheCopiedExitsIntoTheCopyAndLeavesTheLevels) {
    const ImageData before = fixture();
    // Rooms 20-42: the tunnel 40 and its exit 22 among them, the exit 7F and the stash exit 23 not.
    const CopiedRooms copied = copyRooms(before, 1, {0, 2, 3, 3});
    ASSERT_EQ(copied.records.size(), 9U);
    EXPECT_EQ(copied.records[2].roomMonster, 0x22);
    EXPECT_EQ(pasteStepName(copied), "Paste 9 Rooms");

    for (const int set : {1, 3}) {
        SCOPED_TRACE(set);
        const ImageData after = pasteRooms(before, set, copied, 5, 3);
        const auto& rooms = after.roomSets[static_cast<std::size_t>(set - 1)];
        // Pasted 5 columns east and one row south: 40 lands on 55, 22 on 37.
        EXPECT_EQ(rooms[0x55].roomMonster, 0x40);
        EXPECT_EQ(rooms[0x55].roomNS, 0x37);
        EXPECT_EQ(rooms[0x55].roomWE, 0x7F);
        EXPECT_EQ(rooms[0x56].roomNS, 0x23);
        EXPECT_EQ(rooms[0x57].roomNS, 0x24);
        EXPECT_EQ(rooms[0x57].roomWE, 0x55);
        EXPECT_EQ(rooms[0x37].roomMonster, 0x22);
        // Only the nine places changed, and no level record.
        int changed = 0;
        for (std::size_t room = 0; room < rooms.size(); ++room) {
            const bool inside = RoomBlock{5, 3, 3, 3}.containsRoom(static_cast<std::uint8_t>(room));
            if (!inside) {
                EXPECT_EQ(rooms[room], before.roomSets[static_cast<std::size_t>(set - 1)][room]) << room;
            }
            changed += rooms[room] != before.roomSets[static_cast<std::size_t>(set - 1)][room] ? 1 : 0;
        }
        EXPECT_EQ(changed, 9);
        EXPECT_EQ(after.levels, before.levels);
    }
    // Pasted where they were, they are what they were.
    EXPECT_EQ(pasteRooms(before, 1, copied, 0, 2), before);
}

TEST(RoomMoves, ABlockThatWouldLeaveTheGridOrSwapsBadlyIsRefused) {
    struct Case {
        const char* what;
        void (*attempt)(const ImageData&);
        const char* said;
    };
    const Case cases[] = {
        {"moved past the east edge",
         [](const ImageData& i) {
             (void)moveRooms(i, 1, {0, 0, 2, 2}, 15, 0);
         },
         "The 2 x 2 rooms moved to column 15, row 0 would reach beyond the grid"},
        {"moved past the south edge",
         [](const ImageData& i) {
             (void)moveRooms(i, 1, {0, 0, 2, 2}, 0, 7);
         },
         "beyond the grid"},
        {"moved from beyond the grid",
         [](const ImageData& i) {
             (void)moveRooms(i, 1, {15, 0, 2, 1}, 0, 0);
         },
         "The 2 x 1 rooms to move would reach beyond the grid"},
        {"pasted past the corner",
         [](const ImageData& i) {
             (void)pasteRooms(i, 1, copyRooms(i, 1, {0, 0, 3, 2}), 14, 7);
         },
         "The 3 x 2 rooms pasted at room 7E would reach beyond the grid"},
        {"copied from beyond the grid",
         [](const ImageData& i) {
             (void)copyRooms(i, 1, {-1, 0, 2, 2});
         },
         "beyond the grid"},
        {"swapped with an overlapping block",
         [](const ImageData& i) {
             (void)swapRooms(i, 1, {0, 0, 2, 2}, {1, 1, 2, 2});
         },
         "Rooms 00-11 and 11-22 overlap"},
        {"swapped with a block of another size",
         [](const ImageData& i) {
             (void)swapRooms(i, 1, {0, 0, 2, 2}, {4, 4, 3, 1});
         },
         "Rooms 00-11 (2 x 2 rooms) and 44-46 (3 x 1 rooms) differ in size"},
    };
    const ImageData image = fixture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.attempt(image);
            ADD_FAILURE() << "not refused";
        } catch (const ShapeRefused& refused) {
            const std::string message = refused.what();
            EXPECT_NE(message.find(c.said), std::string::npos) << message;
            EXPECT_NE(message.find("Nothing was changed."), std::string::npos) << message;
        }
    }
    RoomMapping twice = identityMapping();
    twice[0] = 1;
    EXPECT_THROW((void)rearrangeRooms(image, 1, twice), std::invalid_argument);
}

TEST(RoomMoves, StepsAreNamedByTheirRooms) {
    EXPECT_EQ(moveStepName({2, 2, 3, 2}), "Move 6 Rooms");
    EXPECT_EQ(moveStepName({2, 2, 1, 1}), "Move Room 22");
    EXPECT_EQ(swapStepName({2, 2, 2, 2}, {4, 4, 2, 2}), "Swap Rooms 22-33 and 44-55");
    EXPECT_EQ(swapStepName({2, 2, 1, 1}, {4, 4, 1, 1}), "Swap Room 22 and 44");
    EXPECT_EQ(blockName(RoomBlock::spanning(0x55, 0x22)), "22-55");
    EXPECT_EQ(RoomBlock::spanning(0x25, 0x52), (RoomBlock{2, 2, 4, 4}));
}

}  // namespace
}  // namespace varnel
