#pragma once

#include "romdata/image_data.h"
#include "romdata/level_record.h"
#include "romdata/side.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// The bytes the dungeon check reads lie in one run of the file: the level records of the second quest come
// first (level 1's at 0x1817F), then the room sets, then the records of the first quest (level 9's ends at
// 0x19C3B).
inline constexpr std::uint32_t kDungeonBytesStart = 0x1817F;
inline constexpr std::uint32_t kDungeonBytesEnd = 0x19C3B;

enum class Severity : std::uint8_t {
    Error,    // the level cannot be played as it stands
    Warning,  // the game will likely misbehave
    Note,     // unusual, and may well be intended
};

// Which rule a finding breaks. Each has a code of its own (ruleCode) that scripts may match on: a code never
// changes meaning, and a new rule gets a new one.
enum class FindingRule : std::uint8_t {
    LayoutUnknown,       // a room's layout number names no layout
    TunnelExitOffGrid,   // an exit of a tunnel room lies beyond room 7F
    StashExitOffGrid,    // the exit of an item stash room lies beyond room 7F
    PassageOffGrid,      // a passage on a side that has no neighbour
    PassageIntoWall,     // a passage into a neighbour whose facing side is a plain wall
    EntranceOffGrid,     // a level's entrance beyond room 7F
    CompassOffGrid,      // a level's compass room beyond room 7F
    BossOffGrid,         // a level's boss room beyond room 7F
    StairOffGrid,        // a stair-list entry beyond room 7F
    StairNotTunnel,      // a stair-list entry naming a room that is neither a tunnel nor an item stash
    BossUnreachable,     // the boss room cannot be reached from the entrance
    CompassUnreachable,  // the compass room cannot be reached from the entrance
};

// "boss-unreachable", "stair-not-tunnel": the rule's stable code.
std::string_view ruleCode(FindingRule rule);

// One thing the check found in a room set, where it is and what it is. A finding about a level carries the
// level, and the room it names where that room is on the grid; a finding about a room carries the room, and
// the side where it concerns one. So a window can group findings by set and level, and a map can mark the
// room and the side.
struct DungeonFinding {
    Severity severity = Severity::Error;
    FindingRule rule = FindingRule::LayoutUnknown;
    int set = 1;                       // 1-4
    std::optional<LevelId> level;      // a level of the set
    std::optional<std::uint8_t> room;  // 0x00-0x7F
    std::optional<Side> side;          // only with a room
    std::string sentence;              // "the boss room 13 cannot be reached from the entrance 71"
    friend bool operator==(const DungeonFinding&, const DungeonFinding&) = default;
};

// Checks the four room sets and the levels each holds, as `data` holds them: what a caller that already holds
// the image's rooms and levels asks, without reading the file again. The findings come set by set; within a
// set the rooms' in room order, then each level's in level order. The layouts play no part.
std::vector<DungeonFinding> checkDungeons(const ImageData& data);

// The same in the bytes of a whole image (offset 0 is the first byte of the iNES header). An image that ends
// before kDungeonBytesEnd throws std::invalid_argument.
std::vector<DungeonFinding> checkDungeons(std::span<const std::uint8_t> image);

// The same for the image file as it is on the disk, read in one open. An image the editor cannot edit
// (checkImageForEditing) or one too short for the level records throws ImageError naming the file. Nothing
// is ever written.
std::vector<DungeonFinding> checkDungeonImage(const std::filesystem::path& image);

// "error", "warning", "note": as compilers print them.
std::string_view severityName(Severity severity);

// Where a finding is, as the windows name it: the level's title ("1st Quest Level 4") for a finding about a
// level, else the room set's caption ("1st Quest Dungeons 1-6"); the sentence names the room itself.
std::string findingPlace(const DungeonFinding& finding);

// One line in the form compilers use, without the line break, for editors and scripts to read, the room a
// finding concerns in a field of its own:
// "IMAGE: 1st Quest Level 4: room 13: error: the boss room 13 cannot be reached from the entrance 71".
std::string compilerLine(std::string_view image, const DungeonFinding& finding);

// How many findings there are of each severity.
struct FindingCounts {
    int errors = 0;
    int warnings = 0;
    int notes = 0;
    friend bool operator==(const FindingCounts&, const FindingCounts&) = default;
};
FindingCounts countFindings(std::span<const DungeonFinding> findings);

}  // namespace varnel
