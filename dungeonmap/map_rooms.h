#pragma once

#include "romdata/check/dungeon_check.h"
#include "romdata/layout_table.h"
#include "romdata/level_record.h"
#include "romdata/room_set_cache.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace varnel {

// A level's claim on a room, read from its level record: its entrance, compass room or boss room, or a
// tunnel or item stash of its stair list.
struct RoomMark {
    enum class Kind { Entrance, Compass, Boss, Tunnel, ItemStash };
    Kind kind = Kind::Entrance;
    int level = 1;  // 1-9
    friend bool operator==(const RoomMark&, const RoomMark&) = default;
};

// An error or a warning of the dungeon check about a room.
struct RoomFinding {
    Severity severity = Severity::Error;
    QString sentence;
    friend bool operator==(const RoomFinding&, const RoomFinding&) = default;
};

// Everything the map shows of one room: its bytes as the windows show them, its layout's codes, whether they
// hold edits the file has not seen, the levels whose entrance reaches it, the marks of the levels that name
// it and the check's findings about it.
struct RoomOnMap {
    RoomRecord record;
    LayoutColumns codes{};
    bool unsaved = false;
    std::uint16_t levels = 0;  // a LevelMask: bit 1 for level 1 ... bit 9 for level 9
    std::vector<RoomMark> marks;
    std::vector<RoomFinding> findings;
    friend bool operator==(const RoomOnMap&, const RoomOnMap&) = default;
};

// The levels a room belongs to, one bit per level: bit 1 for level 1 ... bit 9 for level 9.
using LevelMask = std::uint16_t;

constexpr LevelMask levelBit(int level) {
    return static_cast<LevelMask>(1U << level);
}

using SetRecords = std::array<RoomRecord, kRoomsPerSet>;
using SetLevels = std::array<std::optional<LevelRecord>, 9>;  // by level 1-9: those the set holds

// The marks of every room of a set from the records of the levels it holds, in level order and, within a
// level, entrance, compass, boss, then the stair list in its order. A stair entry is a tunnel or item stash
// by the layout of the room it names; an entry that names another kind of room, or a room number off the
// grid, gets no mark (the check tells of those).
std::array<std::vector<RoomMark>, kRoomsPerSet> marksOfLevels(const SetLevels& levels,
                                                              const SetRecords& records);

// The errors and warnings among `findings` about the rooms of a set, by room; notes are left out.
std::array<std::vector<RoomFinding>, kRoomsPerSet> roomFindings(const std::vector<DungeonFinding>& findings,
                                                                int set);

// "entrance of level 1", "item stash of level 4".
QString markText(const RoomMark& mark);
// The label over the room: "E1", "C1", "B1", "T1", "I1".
QString markLabel(const RoomMark& mark);

// "level 3", "levels 2 and 3", "levels 1, 2 and 5", "no level".
QString levelsText(LevelMask levels);

// What a room's record alone says, as its name and its hover say it: made once per record, since the rest
// of what a room shows (its level, above all) changes far more often.
struct RoomDescription {
    QString spoken;  // "layout 12, north Locked, east Wall, south Opened Door, west Bombable"
    QString hover;   // the layout and doors, enemies and item, a line each
};
RoomDescription describeRecord(const RoomOnMap& shown);

// How a screen reader names a room: "Room 3A, level 4, selected: layout 12, north Locked, east Wall, south
// Opened Door, west Bombable", then its marks, its findings and its unsaved edits.
QString roomSpokenName(int room, const RoomOnMap& shown, bool selected, const RoomDescription& description);
QString roomSpokenName(int room, const RoomOnMap& shown, bool selected);
// What hovering a room shows: its number, its level, layout, doors by side, enemies and item by their list
// names, the levels that name it, its findings.
QString roomToolTip(int room, const RoomOnMap& shown, const RoomDescription& description);
QString roomToolTip(int room, const RoomOnMap& shown);

}  // namespace varnel
