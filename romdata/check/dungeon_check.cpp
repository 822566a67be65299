/*
 * Checks each room set of an image and the levels it holds, and turns what it finds into findings
 * in a fixed order. checkDungeons walks the sets in turn: readSetRooms builds the set's masks,
 * levelsOf gathers the levels the set holds, and one SetCheck appends to the shared vector, first
 * the room findings from checkRooms, then each level's from checkLevel. The byte and file entry
 * points only produce an ImageData before handing it to that loop. The remaining functions turn a
 * finding into a severity name, a place, a rule code and a compiler-style line, and count findings
 * by severity.
 */
#include "romdata/check/dungeon_check.h"

#include "romdata/check/dungeon_reach.h"
#include "romdata/codecs.h"
#include "romdata/image_access.h"
#include "romdata/image_data.h"
#include "romdata/image_header.h"
#include "romdata/room_set_cache.h"

#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace varnel {

namespace {

// A stair entry with this value is skipped, so it is never reported as a stair beyond the grid.
constexpr std::uint8_t kNoStair = 0xFF;  // an unused entry of the stair list
constexpr std::string_view kBeyondGrid = "beyond the last room 7F";

// A room byte names a room of the set only below kRoomsPerSet; 0x80 and above give the "beyond the
// last room 7F" findings.
bool onGrid(std::uint8_t room) {
    return room < kRoomsPerSet;
}

// How the sentences name what lets the player through a side.
std::string_view passageName(DoorType type) {
    // Wall breaks out to the same text the function returns after the switch, so a value outside
    // the enum is also named "a wall".
    switch (type) {
        case DoorType::Opened:
            return "an opened door";
        case DoorType::FakeWallSound:
        case DoorType::FakeWallSilent:
            return "a fake wall";
        case DoorType::Bombable:
            return "a bombable wall";
        case DoorType::Locked:
        case DoorType::LockedSecond:
            return "a locked door";
        case DoorType::Shutters:
            return "shutters";
        case DoorType::Wall:
            break;
    }
    return "a wall";
}

struct SetLevel {
    LevelId id;
    LevelRecord record;
};

// The levels a set holds: six at most, kept without an allocation.
struct SetLevels {
    std::array<SetLevel, 6> levels{};
    std::size_t count = 0;
    std::span<const SetLevel> all() const { return std::span(levels).first(count); }
};

// Pairs each level the set holds with its record, indexed from 0: quest 2, level 3 reads
// data.levels[1][2]. Levels come out in ascending order, which is the level order of the findings.
SetLevels levelsOf(const ImageData& data, int set) {
    SetLevels levels;
    const int quest = questOfRoomSet(set);
    for (int level = 1; level <= kLevelsPerQuest; ++level) {
        if (roomSetHoldsLevel(set, level)) {
            levels.levels.at(levels.count++) = {
                {quest, level},
                data.levels[static_cast<std::size_t>(quest - 1)][static_cast<std::size_t>(level - 1)]};
        }
    }
    return levels;
}

// A sentence from its parts, in one allocation: a damaged image can give thousands of findings.
std::string sentence(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (const std::string_view part : parts) {
        size += part.size();
    }
    std::string text;
    text.reserve(size);
    for (const std::string_view part : parts) {
        text += part;
    }
    return text;
}

// The findings of one room set, in the order they are added.
class SetCheck {
public:
    SetCheck(int set, std::vector<DungeonFinding>& out) : set_(set), out_(out) {}

    void checkRooms(const SetRooms& rooms, std::span<const SetLevel> levels) {
        // The player comes into a level through the south side of its entrance, so a passage there may
        // lead off the grid.
        RoomMask entrances;
        for (const SetLevel& level : levels) {
            if (onGrid(level.record.entrance)) {
                entrances.add(level.record.entrance);
            }
        }
        // A copy, so that the south bits of the entrances can be cleared: an entrance 0x73 on the
        // bottom row with an opened south door gives no PassageOffGrid.
        std::array<RoomMask, 4> offGrid = rooms.outward;
        offGrid[sideIndex(Side::South)] = offGrid[sideIndex(Side::South)] & ~entrances;
        const std::array<RoomMask, 4> oneWay = oneWayPassages(rooms);
        // Every room with a non-columns layout, plus every room with an off-grid or one-way
        // passage on any side; forEach visits only these.
        RoomMask flagged = rooms.special;
        for (std::size_t side = 0; side < offGrid.size(); ++side) {
            flagged = flagged | offGrid[side] | oneWay[side];
        }
        // Only the rooms with something to say, in room order.
        flagged.forEach([&](std::uint8_t room) {
            const CheckedRoom checked = rooms[room];
            // None reports the layout number; a tunnel has both exits checked, an item stash only
            // the one in roomNS, and a columns room nothing. Every room then goes to checkSides,
            // which reports only the sides set in offGrid or oneWay.
            switch (checked.kind) {
                case LayoutKind::None:
                    addRoom(Severity::Error, FindingRule::LayoutUnknown, room,
                            sentence({"room ", byteToHex(room), " has layout number ",
                                      byteToHex(checked.layoutNumber), ", which names no layout"}));
                    break;
                case LayoutKind::Tunnel:
                    checkExit(room, checked.roomNS, FindingRule::TunnelExitOffGrid,
                              "exit 1 of the tunnel room ");
                    checkExit(room, checked.roomWE, FindingRule::TunnelExitOffGrid,
                              "exit 2 of the tunnel room ");
                    break;
                case LayoutKind::ItemStash:
                    checkExit(room, checked.roomNS, FindingRule::StashExitOffGrid,
                              "the exit of the item stash room ");
                    break;
                case LayoutKind::Columns:
                    break;
            }
            checkSides(checked, room, offGrid, oneWay);
        });
    }

    void checkLevel(const SetRooms& rooms, const SetLevel& level) {
        const LevelRecord& r = level.record;
        checkLevelRoom(level.id, r.entrance, FindingRule::EntranceOffGrid, "the entrance ");
        checkLevelRoom(level.id, r.compass, FindingRule::CompassOffGrid, "the compass room ");
        checkLevelRoom(level.id, r.boss, FindingRule::BossOffGrid, "the boss room ");
        // Entries are numbered from 1 in the sentences. A stair beyond the grid carries no room,
        // since it names none on the map; one on the grid must have a tunnel or item stash layout.
        for (std::size_t i = 0; i < r.stairs.size(); ++i) {
            const std::uint8_t stair = r.stairs[i];
            if (stair == kNoStair) {
                continue;
            }
            const std::string entry = std::to_string(i + 1);
            if (!onGrid(stair)) {
                addLevel(Severity::Error, FindingRule::StairOffGrid, level.id, std::nullopt,
                         sentence({"stair ", entry, " names ", byteToHex(stair), ", ", kBeyondGrid}));
            } else if (!isSpecialLayout(rooms[stair].layoutNumber)) {
                addLevel(Severity::Error, FindingRule::StairNotTunnel, level.id, stair,
                         sentence({"stair ", entry, " names room ", byteToHex(stair),
                                   ", which is neither a tunnel nor an item stash"}));
            }
        }
        // Reaching needs an entrance on the grid; an entrance beyond it was reported just above,
        // and no reach findings follow.
        if (!onGrid(r.entrance)) {
            return;
        }
        const RoomMask reached = reachableRooms(rooms, r);
        // A room beyond the grid is skipped here, as checkLevelRoom has reported it already, so
        // the boss or compass room gets at most one finding.
        const auto unreached = [&](Severity severity, FindingRule rule, std::uint8_t room,
                                   std::string_view what) {
            if (onGrid(room) && !reached.has(room)) {
                addLevel(severity, rule, level.id, room,
                         sentence({what, byteToHex(room), " cannot be reached from the entrance ",
                                   byteToHex(r.entrance)}));
            }
        };
        // An unreachable boss blocks the level and is an error; an unreachable compass is only a
        // warning.
        unreached(Severity::Error, FindingRule::BossUnreachable, r.boss, "the boss room ");
        unreached(Severity::Warning, FindingRule::CompassUnreachable, r.compass, "the compass room ");
    }

private:
    // `exit` is the room byte the tunnel or stash leads to; one beyond the grid is an error on the
    // room that holds it.
    void checkExit(std::uint8_t room, std::uint8_t exit, FindingRule rule, std::string_view which) {
        if (!onGrid(exit)) {
            addRoom(Severity::Error, rule, room,
                    sentence({which, byteToHex(room), " is ", byteToHex(exit), ", ", kBeyondGrid}));
        }
    }

    void checkSides(const CheckedRoom& checked, std::uint8_t room, const std::array<RoomMask, 4>& offGrid,
                    const std::array<RoomMask, 4>& oneWay) {
        // The off-grid test comes first. The oneWay masks are built from inward passages, which
        // exclude the grid's edge, so a side is reported under at most one rule.
        for (const Side side : kSides) {
            if (offGrid[sideIndex(side)].has(room)) {
                addRoom(Severity::Warning, FindingRule::PassageOffGrid, room,
                        sentence({"the ", sideName(side), " side of room ", byteToHex(room),
                                  " leads off the grid through ", passageName(checked.door(side))}),
                        side);
            } else if (oneWay[sideIndex(side)].has(room)) {
                addRoom(Severity::Note, FindingRule::PassageIntoWall, room,
                        sentence({"the ", sideName(side), " side of room ", byteToHex(room),
                                  " leads through ", passageName(checked.door(side)), " into room ",
                                  byteToHex(*neighbourRoom(room, side)), ", whose ",
                                  sideName(oppositeSide(side)), " side is a plain wall"}),
                        side);
            }
        }
    }

    void checkLevelRoom(const LevelId& level, std::uint8_t room, FindingRule rule, std::string_view what) {
        if (!onGrid(room)) {
            addLevel(Severity::Error, rule, level, std::nullopt,
                     sentence({what, byteToHex(room), " is ", kBeyondGrid}));
        }
    }

    // A room finding carries no level; `side` is set only for the passage rules.
    void addRoom(Severity severity, FindingRule rule, std::uint8_t room, std::string text,
                 std::optional<Side> side = std::nullopt) {
        out_.push_back({severity, rule, set_, std::nullopt, room, side, std::move(text)});
    }

    // A level finding never carries a side; `room` is empty where the room it names lies beyond
    // the grid.
    void addLevel(Severity severity, FindingRule rule, const LevelId& level, std::optional<std::uint8_t> room,
                  std::string text) {
        out_.push_back({severity, rule, set_, level, room, std::nullopt, std::move(text)});
    }

    int set_;
    std::vector<DungeonFinding>& out_;
};

}  // namespace

// Sets are numbered from 1, so set 1 reads data.roomSets[0]. All findings of a set are added
// before the next set is read.
std::vector<DungeonFinding> checkDungeons(const ImageData& data) {
    std::vector<DungeonFinding> findings;
    for (int set = 1; set <= kRoomSetCount; ++set) {
        const SetRooms rooms = readSetRooms(data.roomSets[static_cast<std::size_t>(set - 1)]);
        const SetLevels levels = levelsOf(data, set);
        SetCheck check(set, findings);
        check.checkRooms(rooms, levels.all());
        for (const SetLevel& level : levels.all()) {
            check.checkLevel(rooms, level);
        }
    }
    return findings;
}

std::vector<DungeonFinding> checkDungeons(std::span<const std::uint8_t> image) {
    // The last byte the check reads lies before kDungeonBytesEnd, so an image at least that long
    // holds every record imageDataOf is asked for.
    if (image.size() < kDungeonBytesEnd) {
        throw std::invalid_argument("an image of " + std::to_string(image.size()) +
                                    " bytes ends before the level records it would be checked for");
    }
    return checkDungeons(imageDataOf(image));
}

std::vector<DungeonFinding> checkDungeonImage(const std::filesystem::path& image) {
    // Checked for editing and for size before anything is read, and only the rooms and levels are
    // read. The file is closed before the check runs, so it is not held open while the findings
    // are built.
    ImageFile file = ImageFile::openForReading(image);
    checkImageForEditing(file);
    file.requireSize(kDungeonBytesEnd, "the level records");
    const ImageData data = readImageData(file, ImageParts::RoomsAndLevels);
    file.close();
    return checkDungeons(data);
}

// The fallback after the switch gives "error" for a value outside the enum.
std::string_view severityName(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return "error";
        case Severity::Warning:
            return "warning";
        case Severity::Note:
            return "note";
    }
    return "error";
}

std::string findingPlace(const DungeonFinding& finding) {
    // A level finding is placed by its level, any other finding by its set, even when it names a
    // room.
    return finding.level ? levelTitle(finding.level->quest, finding.level->level)
                         : roomSetCaption(finding.set);
}

// These strings are what scripts match on, so an existing case must keep its text; a value outside
// the enum gives "unknown".
std::string_view ruleCode(FindingRule rule) {
    switch (rule) {
        case FindingRule::LayoutUnknown:
            return "layout-unknown";
        case FindingRule::TunnelExitOffGrid:
            return "tunnel-exit-off-grid";
        case FindingRule::StashExitOffGrid:
            return "stash-exit-off-grid";
        case FindingRule::PassageOffGrid:
            return "passage-off-grid";
        case FindingRule::PassageIntoWall:
            return "passage-into-wall";
        case FindingRule::EntranceOffGrid:
            return "entrance-off-grid";
        case FindingRule::CompassOffGrid:
            return "compass-off-grid";
        case FindingRule::BossOffGrid:
            return "boss-off-grid";
        case FindingRule::StairOffGrid:
            return "stair-off-grid";
        case FindingRule::StairNotTunnel:
            return "stair-not-tunnel";
        case FindingRule::BossUnreachable:
            return "boss-unreachable";
        case FindingRule::CompassUnreachable:
            return "compass-unreachable";
    }
    return "unknown";
}

std::string compilerLine(std::string_view image, const DungeonFinding& finding) {
    // Without a room, both ": room " and the number are left out, so a level finding reads "IMAGE:
    // 1st Quest Level 4: error: the entrance … is beyond the last room 7F".
    const std::string room = finding.room ? byteToHex(*finding.room) : std::string();
    return sentence({image, ": ", findingPlace(finding), finding.room ? ": room " : "", room, ": ",
                     severityName(finding.severity), ": ", finding.sentence});
}

// Each finding adds one to the count of its severity; an empty span gives all zeros.
FindingCounts countFindings(std::span<const DungeonFinding> findings) {
    FindingCounts counts;
    for (const DungeonFinding& finding : findings) {
        switch (finding.severity) {
            case Severity::Error:
                ++counts.errors;
                break;
            case Severity::Warning:
                ++counts.warnings;
                break;
            case Severity::Note:
                ++counts.notes;
                break;
        }
    }
    return counts;
}

}  // namespace varnel
