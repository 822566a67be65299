// The dungeon check on copies of the demo image, each with one fault crafted into it: every fault gives
// exactly its finding, and the untouched image gives none.

#include "romdata/check/dungeon_check.h"
#include "romdata/room_record.h"
#include "romdata/room_set_cache.h"
#include "tests/support/image_fixture.h"
#include "tools/demo_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace varnel {

// So that a failed comparison shows the findings as a reader would.
void PrintTo(const DungeonFinding& finding, std::ostream* os) {
    *os << compilerLine("image", finding) << " [set " << finding.set;
    // The room is widened to int so it prints as a number; a std::uint8_t sent to a stream would
    // print as a character.
    if (finding.room) {
        *os << " room " << int{*finding.room};
    }
    // Only findings tied to one side of a room carry a side, such as the passage findings, so
    // level findings print with no side.
    if (finding.side) {
        *os << " side " << sideName(*finding.side);
    }
    *os << "]";
}

namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A copy of the demo image in memory, edited through the data library's own codecs.
class Crafted {
public:
    // Every Crafted starts from its own freshly built demo image, so an edit made for one case
    // never reaches another.
    Crafted() : bytes_(demo::buildDemoImage()) {}

    // Gathers the room's byte from each room table, decodes the record into fields, lets the
    // caller change them, then re-encodes and scatters the bytes back to the same places. The
    // encoder is given the edited fields together with the record as it was before the edit.
    void editRoom(int set, int room, const std::function<void(RoomFields&)>& edit) {
        RoomRecordBytes record{};
        // Index t is the record byte and also picks the room table of that index in
        // kRoomTableNames, so each byte of one room's record lives in a different table.
        for (std::size_t t = 0; t < record.size(); ++t) {
            record[t] = bytes_.at(offset(set, t, room));
        }
        RoomFields fields = roomFieldsOf(decodeRoomRecord(recordFromBytes(record)));
        edit(fields);
        const RoomRecordBytes edited = recordBytes(encodeRoomSave(fields, recordFromBytes(record)));
        for (std::size_t t = 0; t < record.size(); ++t) {
            bytes_.at(offset(set, t, room)) = edited[t];
        }
    }

    // A byte no window shows, such as an item stash's second exit byte.
    void setRoomByte(int set, std::size_t table, int room, std::uint8_t value) {
        // Goes around the codec, so it can set a byte that the decoded fields do not show. at()
        // throws std::out_of_range rather than writing outside the image.
        bytes_.at(offset(set, table, room)) = value;
    }

    // One side of a room, as the door dialog sets it.
    void setDoor(int set, int room, Side side, DoorType type) {
        // Only this room's side changes; the neighbour's facing side keeps its old door. The
        // one-way cases below depend on this.
        editRoom(set, room, [&](RoomFields& f) { f.setDoor(side, type); });
    }

    // The span views the image's own bytes, so storeLevelRecord writes the edited record straight
    // back into bytes_ and nothing needs copying.
    void editLevel(int quest, int level, const std::function<void(LevelRecord&)>& edit) {
        const std::span<std::uint8_t, kLevelRecordSize> bytes(bytes_.data() + levelRecordBase(quest, level),
                                                              kLevelRecordSize);
        LevelRecord record = parseLevelRecord(bytes);
        edit(record);
        storeLevelRecord(record, bytes);
    }

    // Always writes to the same name, so a second call in one directory replaces the first file.
    fs::path write(const TempDir& dir) const {
        const fs::path path = dir / "crafted.nes";
        test::writeFile(path, bytes_);
        return path;
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    // A room's byte in a table is the table's start in that set plus the room number. For example,
    // room 53 of set 1 lies 0x53 bytes past the start of that set's table.
    static std::size_t offset(int set, std::size_t table, int room) {
        return *roomTableStart(set, kRoomTableNames[table]) + static_cast<std::size_t>(room);
    }

    std::vector<std::uint8_t> bytes_;
};

// Builds an expected finding in the aggregate's field order: severity, rule, set, level, room,
// side, sentence. A room finding has no level.
DungeonFinding roomFinding(Severity severity, FindingRule rule, int set, std::uint8_t room,
                           std::string sentence, std::optional<Side> side = std::nullopt) {
    return {severity, rule, set, std::nullopt, room, side, std::move(sentence)};
}

// A level finding may name a room, such as an unreachable boss room, but never a side.
DungeonFinding levelFinding(Severity severity, FindingRule rule, int set, LevelId level,
                            std::optional<std::uint8_t> room, std::string sentence) {
    return {severity, rule, set, level, room, std::nullopt, std::move(sentence)};
}

using Craft = std::function<void(Crafted&)>;

// The expected list is the complete list of findings in order; an empty list means the crafted
// image must check clean.
struct Case {
    const char* fault;
    Craft craft;
    std::vector<DungeonFinding> expected;
};

// Uses the file entry point, so every case also reads the image back from disk. The TempDir lasts
// until the check returns.
std::vector<DungeonFinding> checkCrafted(const Craft& craft) {
    const TempDir dir;
    Crafted image;
    craft(image);
    return checkDungeonImage(image.write(dir));
}

// In the demo image, level 1 of the first quest (room set 1) has its entrance at 71, its compass room at 52,
// its boss at 32, an item stash at 73 (exit 72) and a tunnel at 53 (exits 50 and 30) in its stair list. Room
// 10 is a spare cell walled in on all sides; room 60 is one too, beside the level's room 61 to its east.
constexpr LevelId kLevel1{1, 1};

// The file path and the in-memory bytes must both check clean, so the two entry points agree on
// the untouched image.
TEST(DungeonCheck, DemoImageChecksClean) {
    const TempDir dir;
    const fs::path image = test::writeDemoImage(dir);
    EXPECT_EQ(checkDungeonImage(image), std::vector<DungeonFinding>{});
    EXPECT_EQ(checkDungeons(demo::buildDemoImage()), std::vector<DungeonFinding>{});
}

TEST(DungeonCheck, EachFaultGivesExactlyItsFinding) {
    using enum Severity;
    // The returned craft captures set, room and number by value, because it runs after this helper
    // has returned.
    const auto layout = [](int set, int room, std::uint8_t number) {
        return [=](Crafted& c) { c.editRoom(set, room, [&](RoomFields& f) { f.layoutNumber = number; }); };
    };
    // The grid has 16 columns and 8 rows, with the high hex digit as the row. Room 70 is in column
    // 0, so its west side leads off; room 4F is in the last column, so east leads off. Level
    // records report the set that holds them: quest 1 level 7 gives set 2, quest 2 level 4 gives
    // set 3, quest 2 level 9 gives set 4. Stairs are counted from 1 in sentences, so stairs[2] is
    // "stair 3". The entrance 71 may open south off the grid without any finding.
    const Case cases[] = {
        {"layout 2A",
         layout(1, 0x10, 0x2A),
         {roomFinding(Error, FindingRule::LayoutUnknown, 1, 0x10,
                      "room 10 has layout number 2A, which names no layout")}},
        {"layout 3D",
         layout(4, 0x7F, 0x3D),
         {roomFinding(Error, FindingRule::LayoutUnknown, 4, 0x7F,
                      "room 7F has layout number 3D, which names no layout")}},
        {"tunnel exit 1",
         [](Crafted& c) { c.editRoom(1, 0x53, [](RoomFields& f) { f.tunnelExit1 = 0x80; }); },
         {roomFinding(Error, FindingRule::TunnelExitOffGrid, 1, 0x53,
                      "exit 1 of the tunnel room 53 is 80, beyond the last room 7F")}},
        {"tunnel exit 2",
         [](Crafted& c) { c.editRoom(1, 0x53, [](RoomFields& f) { f.tunnelExit2 = 0xFF; }); },
         {roomFinding(Error, FindingRule::TunnelExitOffGrid, 1, 0x53,
                      "exit 2 of the tunnel room 53 is FF, beyond the last room 7F")}},
        {"item stash exit",
         [](Crafted& c) { c.editRoom(1, 0x73, [](RoomFields& f) { f.tunnelExit1 = 0x9C; }); },
         {roomFinding(Error, FindingRule::StashExitOffGrid, 1, 0x73,
                      "the exit of the item stash room 73 is 9C, beyond the last room 7F")}},
        {"entrance",
         [](Crafted& c) { c.editLevel(1, 1, [](LevelRecord& r) { r.entrance = 0x80; }); },
         {levelFinding(Error, FindingRule::EntranceOffGrid, 1, kLevel1, std::nullopt,
                       "the entrance 80 is beyond the last room 7F")}},
        {"compass",
         [](Crafted& c) { c.editLevel(1, 7, [](LevelRecord& r) { r.compass = 0xFE; }); },
         {levelFinding(Error, FindingRule::CompassOffGrid, 2, {1, 7}, std::nullopt,
                       "the compass room FE is beyond the last room 7F")}},
        {"boss",
         [](Crafted& c) { c.editLevel(2, 4, [](LevelRecord& r) { r.boss = 0x90; }); },
         {levelFinding(Error, FindingRule::BossOffGrid, 3, {2, 4}, std::nullopt,
                       "the boss room 90 is beyond the last room 7F")}},
        {"stair names a room with columns",
         [](Crafted& c) { c.editLevel(1, 1, [](LevelRecord& r) { r.stairs[2] = 0x52; }); },
         {levelFinding(Error, FindingRule::StairNotTunnel, 1, kLevel1, 0x52,
                       "stair 3 names room 52, which is neither a tunnel nor an item stash")}},
        {"stair beyond the grid",
         [](Crafted& c) { c.editLevel(2, 9, [](LevelRecord& r) { r.stairs[9] = 0x80; }); },
         {levelFinding(Error, FindingRule::StairOffGrid, 4, {2, 9}, std::nullopt,
                       "stair 10 names 80, beyond the last room 7F")}},
        {"boss walled off",
         [](Crafted& c) { c.editLevel(1, 1, [](LevelRecord& r) { r.boss = 0x10; }); },
         {levelFinding(Error, FindingRule::BossUnreachable, 1, kLevel1, 0x10,
                       "the boss room 10 cannot be reached from the entrance 71")}},
        {"compass walled off",
         [](Crafted& c) { c.editLevel(1, 1, [](LevelRecord& r) { r.compass = 0x10; }); },
         {levelFinding(Warning, FindingRule::CompassUnreachable, 1, kLevel1, 0x10,
                       "the compass room 10 cannot be reached from the entrance 71")}},
        {"passage off the west edge",
         [](Crafted& c) { c.setDoor(1, 0x70, Side::West, DoorType::Opened); },
         {roomFinding(Warning, FindingRule::PassageOffGrid, 1, 0x70,
                      "the west side of room 70 leads off the grid through an opened door", Side::West)}},
        {"passage off the north edge",
         [](Crafted& c) { c.setDoor(3, 0x00, Side::North, DoorType::Bombable); },
         {roomFinding(Warning, FindingRule::PassageOffGrid, 3, 0x00,
                      "the north side of room 00 leads off the grid through a bombable wall", Side::North)}},
        {"passage off the south edge",
         [](Crafted& c) { c.setDoor(1, 0x70, Side::South, DoorType::LockedSecond); },
         {roomFinding(Warning, FindingRule::PassageOffGrid, 1, 0x70,
                      "the south side of room 70 leads off the grid through a locked door", Side::South)}},
        {"passage off the east edge",
         [](Crafted& c) { c.setDoor(2, 0x4F, Side::East, DoorType::Shutters); },
         {roomFinding(Warning, FindingRule::PassageOffGrid, 2, 0x4F,
                      "the east side of room 4F leads off the grid through shutters", Side::East)}},
        {"the entrance's south side",
         [](Crafted& c) { c.setDoor(1, 0x71, Side::South, DoorType::Opened); },
         {}},
        {"one-way passage",
         [](Crafted& c) { c.setDoor(1, 0x30, Side::North, DoorType::FakeWallSilent); },
         {roomFinding(Note, FindingRule::PassageIntoWall, 1, 0x30,
                      "the north side of room 30 leads through a fake wall into room 20, whose south side is "
                      "a plain wall",
                      Side::North)}},
    };
    // Each case crafts its own fresh image; SCOPED_TRACE puts the fault's name on any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(checkCrafted(c.craft), c.expected);
    }
}

// Room 60 is walled in; the boss moves there, and the wall to the level's room 61 becomes a door of each
// kind, on both sides.
TEST(DungeonCheck, EveryKindOfDoorButTheWallLetsThePlayerThrough) {
    // Codes 0 to 7 cover the eight door types. Both facing sides get the same type, so the passage
    // is two-way and no PassageIntoWall note can appear.
    for (int code = 0; code < 8; ++code) {
        const auto type = static_cast<DoorType>(code);
        SCOPED_TRACE("door type " + std::to_string(code));
        // Capturing type by reference works because checkCrafted runs the craft before it returns.
        const auto findings = checkCrafted([&](Crafted& c) {
            c.editLevel(1, 1, [](LevelRecord& r) { r.boss = 0x60; });
            c.setDoor(1, 0x61, Side::West, type);
            c.setDoor(1, 0x60, Side::East, type);
        });
        // Two walls keep room 60 sealed, so only the boss finding remains.
        if (type == DoorType::Wall) {
            EXPECT_EQ(findings, std::vector{levelFinding(
                                    Severity::Error, FindingRule::BossUnreachable, 1, kLevel1, 0x60,
                                    "the boss room 60 cannot be reached from the entrance 71")});
        } else {
            // Any other type lets the player go from 61 into 60, which makes the boss room
            // reachable.
            EXPECT_EQ(findings, std::vector<DungeonFinding>{});
        }
    }
}

// A passage leads into the room beside it whatever that room's facing side is, and only that way.
TEST(DungeonCheck, APassageLeadsOneWay) {
    // Only 61's west side opens. The player can enter 60 from 61, so the boss is reached, but the
    // passage is noted because 60's east side is still a wall.
    const auto into = checkCrafted([](Crafted& c) {
        c.editLevel(1, 1, [](LevelRecord& r) { r.boss = 0x60; });
        c.setDoor(1, 0x61, Side::West, DoorType::Bombable);
    });
    EXPECT_EQ(into,
              std::vector{roomFinding(Severity::Note, FindingRule::PassageIntoWall, 1, 0x61,
                                      "the west side of room 61 leads through a bombable wall into room 60, "
                                      "whose east side is a plain wall",
                                      Side::West)});
    // Only 60's east side opens, which leads out of 60 but never into it. The boss becomes
    // unreachable, and the room's note comes before the level's error.
    const auto outOf = checkCrafted([](Crafted& c) {
        c.editLevel(1, 1, [](LevelRecord& r) { r.boss = 0x60; });
        c.setDoor(1, 0x60, Side::East, DoorType::Locked);
    });
    EXPECT_EQ(outOf,
              (std::vector{
                  roomFinding(Severity::Note, FindingRule::PassageIntoWall, 1, 0x60,
                              "the east side of room 60 leads through a locked door into room 61, whose "
                              "west side is a plain wall",
                              Side::East),
                  levelFinding(Severity::Error, FindingRule::BossUnreachable, 1, kLevel1, 0x60,
                               "the boss room 60 cannot be reached from the entrance 71"),
              }));
}

// Room 10 is reached only by way of a stair room: the tunnel at 53 of level 1's stair list takes the player
// between its exits, either way round; the item stash at 73 is a dead end.
TEST(DungeonCheck, TunnelsOfTheStairListJoinTheirExitsBothWays) {
    const std::string unreachable = "the boss room 10 cannot be reached from the entrance 71";
    // Room 10 is walled in on all sides, so only a stair room can bring the player there.
    const auto bossAt10 = [](Crafted& c) { c.editLevel(1, 1, [](LevelRecord& r) { r.boss = 0x10; }); };
    const Case cases[] = {
        {"exit 2",
         [&](Crafted& c) {
             // Exit 1 of the tunnel stays at 50, which the player reaches, so exit 2 at 10 becomes
             // reachable.
             bossAt10(c);
             c.editRoom(1, 0x53, [](RoomFields& f) { f.tunnelExit2 = 0x10; });
         },
         {}},
        {"exit 1",
         [&](Crafted& c) {
             // Here 10 is exit 1 and the reachable end moves to exit 2 at 72, which shows the
             // tunnel joins its exits either way round.
             bossAt10(c);
             c.editRoom(1, 0x53, [](RoomFields& f) {
                 f.tunnelExit1 = 0x10;
                 f.tunnelExit2 = 0x72;
             });
         },
         {}},
        {"a tunnel the stair list does not name",
         [&](Crafted& c) {
             bossAt10(c);
             c.editRoom(1, 0x53, [](RoomFields& f) { f.tunnelExit2 = 0x10; });
             // Taking the tunnel out of the stair list cuts room 10 off again. FF in a stair slot
             // gives no StairOffGrid finding, unlike 80 in the earlier case.
             c.editLevel(1, 1, [](LevelRecord& r) { r.stairs[1] = 0xFF; });
         },
         {levelFinding(Severity::Error, FindingRule::BossUnreachable, 1, kLevel1, 0x10, unreachable)}},
        {"a tunnel named by another level",
         [&](Crafted& c) {
             bossAt10(c);
             c.editRoom(1, 0x53, [](RoomFields& f) { f.tunnelExit2 = 0x10; });
             c.editLevel(1, 1, [](LevelRecord& r) { r.stairs[1] = 0xFF; });
             // Level 2's stair list naming 53 does not help level 1, because each level's reach
             // uses its own stair list.
             c.editLevel(1, 2, [](LevelRecord& r) { r.stairs[1] = 0x53; });
         },
         {levelFinding(Severity::Error, FindingRule::BossUnreachable, 1, kLevel1, 0x10, unreachable)}},
        {"the item stash's unshown second byte",
         [&](Crafted& c) {
             bossAt10(c);
             // Table 1 is the item stash's second exit byte. The stash has a single exit, so
             // pointing this byte at 10 joins nothing.
             c.setRoomByte(1, 1, 0x73, 0x10);  // table EW
         },
         {levelFinding(Severity::Error, FindingRule::BossUnreachable, 1, kLevel1, 0x10, unreachable)}},
        {"the item stash as the compass room",
         [](Crafted& c) { c.editLevel(1, 1, [](LevelRecord& r) { r.compass = 0x73; }); },
         {}},
    };
    // Each case again starts from a fresh image.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(checkCrafted(c.craft), c.expected);
    }
}

// Scripts match findings by these codes, so each rule keeps its own, spelled as command-line words are.
TEST(DungeonCheck, EveryRuleHasACodeOfItsOwn) {
    // Twelve rules are listed, each with a different code.
    const struct {
        FindingRule rule;
        const char* code;
    } cases[] = {
        {FindingRule::LayoutUnknown, "layout-unknown"},
        {FindingRule::TunnelExitOffGrid, "tunnel-exit-off-grid"},
        {FindingRule::StashExitOffGrid, "stash-exit-off-grid"},
        {FindingRule::PassageOffGrid, "passage-off-grid"},
        {FindingRule::PassageIntoWall, "passage-into-wall"},
        {FindingRule::EntranceOffGrid, "entrance-off-grid"},
        {FindingRule::CompassOffGrid, "compass-off-grid"},
        {FindingRule::BossOffGrid, "boss-off-grid"},
        {FindingRule::StairOffGrid, "stair-off-grid"},
        {FindingRule::StairNotTunnel, "stair-not-tunnel"},
        {FindingRule::BossUnreachable, "boss-unreachable"},
        {FindingRule::CompassUnreachable, "compass-unreachable"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ruleCode(c.rule), c.code);
    }
}

// The faults are crafted out of report order, so the expected lines show that the check sorts them
// itself: set 1 rooms, then set 1 levels, then set 4.
TEST(DungeonCheck, FindingsComeSetBySetRoomsBeforeLevels) {
    Crafted image;
    image.editLevel(2, 7, [](LevelRecord& r) { r.boss = 0x85; });
    image.editRoom(4, 0x7F, [](RoomFields& f) { f.layoutNumber = 0x2A; });
    image.editLevel(1, 2, [](LevelRecord& r) { r.entrance = 0xA0; });
    // Stair 10 now names room 10, whose layout 2B is unknown rather than a tunnel, so that one
    // room gives two findings under two headings.
    image.editLevel(1, 1, [](LevelRecord& r) { r.stairs[9] = 0x10; });
    image.editRoom(1, 0x10, [](RoomFields& f) { f.layoutNumber = 0x2B; });
    // Checks the bytes directly; the name passed to compilerLine only labels the lines, and no
    // file is written.
    const auto findings = checkDungeons(image.bytes());
    std::vector<std::string> lines;
    for (const DungeonFinding& finding : findings) {
        lines.push_back(compilerLine("crafted.nes", finding));
    }
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "crafted.nes: 1st Quest Dungeons 1-6: room 10: error: room 10 has layout number 2B, which "
            "names no layout",
            "crafted.nes: 1st Quest Level 1: room 10: error: stair 10 names room 10, which is neither a "
            "tunnel nor an item stash",
            "crafted.nes: 1st Quest Level 2: error: the entrance A0 is beyond the last room 7F",
            "crafted.nes: 2nd Quest Dungeons 7-9: room 7F: error: room 7F has layout number 2A, which "
            "names no layout",
            "crafted.nes: 2nd Quest Level 7: error: the boss room 85 is beyond the last room 7F",
        }));
    // Counts are errors, warnings, notes. In the second image, 30's north side into 20's wall
    // gives a note, while 70's west side off the grid and the walled-in compass at 10 give two
    // warnings: {0, 2, 1}.
    EXPECT_EQ(countFindings(findings), (FindingCounts{5, 0, 0}));
    EXPECT_EQ(countFindings(checkCrafted([](Crafted& c) {
                  c.setDoor(1, 0x30, Side::North, DoorType::Opened);
                  c.setDoor(1, 0x70, Side::West, DoorType::Opened);
                  c.editLevel(1, 1, [](LevelRecord& r) { r.compass = 0x10; });
              })),
              (FindingCounts{0, 2, 1}));
}

}  // namespace
}  // namespace varnel
