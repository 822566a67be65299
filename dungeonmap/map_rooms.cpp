/*
 * Turns a set's room records, level records and check findings into what the dungeon map shows and
 * says of each room. marksOfLevels and roomFindings sort marks and findings into one list per
 * room. describeRecord decodes a record into a spoken line and a hover text. roomSpokenName and
 * roomToolTip join that description with the room's levels, marks, findings and unsaved state. The
 * overloads without a description decode the record on every call.
 */
#include "dungeonmap/map_rooms.h"

#include "artwork/door_kinds.h"
#include "romdata/codecs.h"
#include "romdata/name_tables.h"
#include "romdata/room_record.h"
#include "romdata/room_set_cache.h"

#include <QStringList>

namespace varnel {

namespace {

// A stair entry holding this value names no room and gets no mark.
constexpr std::uint8_t kNoStair = 0xFF;
// Clockwise from the top, as a user reads a room's sides off the map.
constexpr std::array<Side, 4> kSidesClockwise = {Side::North, Side::East, Side::South, Side::West};

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

QString hex(std::uint8_t byte) {
    return QString::fromStdString(byteToHex(byte));
}

QString doorCaption(DoorType type) {
    const std::optional<DoorKind> kind = doorKindOf(type);
    return kind ? text(doorKindCaption(*kind)) : QStringLiteral("Wall");
}

// "layout 12, north Locked, ...", "tunnel to rooms 12 and 34": what a room is, before its marks.
QString roomKind(const RoomOnMap& shown, bool spoken) {
    const DecodedRoom room = decodeRoomRecord(shown.record);
    const QString layout = hex(room.layoutNumber);
    switch (layoutKindOf(room.layoutNumber)) {
        // Tunnels and item stashes are told by their exits alone; a missing exit is shown as room
        // number 0.
        case LayoutKind::Tunnel:
            return QString("tunnel, exits to rooms %1 and %2")
                .arg(hex(room.tunnelExit1.value_or(0)), hex(room.tunnelExit2.value_or(0)));
        case LayoutKind::ItemStash:
            return QString("item stash, exit to room %1").arg(hex(room.tunnelExit1.value_or(0)));
        case LayoutKind::None:
        case LayoutKind::Columns:
            break;
    }
    QStringList parts;
    // A layout number of kind None is still given, flagged as naming no layout.
    parts << (layoutKindOf(room.layoutNumber) == LayoutKind::None ? "layout " + layout + " (names no layout)"
                                                                  : "layout " + layout);
    QStringList doors;
    for (const Side side : kSidesClockwise) {
        // A record without decoded doors reads as a wall on every side.
        const DoorType type = room.doors ? doorOn(*room.doors, side) : DoorType::Wall;
        doors << (spoken ? text(sideName(side)) + " " + doorCaption(type)
                         : text(sideCaption(side)) + ": " + doorCaption(type));
    }
    // Spoken, layout and doors make one comma list; written, the doors go on a second line.
    return spoken ? (parts + doors).join(", ") : parts.join(", ") + "\n" + doors.join(", ");
}

QString findingText(const RoomFinding& finding) {
    return text(severityName(finding.severity)) + ": " + finding.sentence;
}

}  // namespace

std::array<std::vector<RoomMark>, kRoomsPerSet> marksOfLevels(const SetLevels& levels,
                                                              const SetRecords& records) {
    std::array<std::vector<RoomMark>, kRoomsPerSet> marks;
    // A room number off the grid adds no mark, so a stray entrance, compass or boss byte is
    // dropped.
    const auto mark = [&](std::uint8_t room, RoomMark::Kind kind, int level) {
        if (room < kRoomsPerSet) {
            marks[room].push_back({kind, level});
        }
    };
    // levels[0] holds level 1; a level the set lacks is skipped.
    for (int level = 1; level <= static_cast<int>(levels.size()); ++level) {
        const std::optional<LevelRecord>& record = levels[static_cast<std::size_t>(level - 1)];
        if (!record) {
            continue;
        }
        mark(record->entrance, RoomMark::Kind::Entrance, level);
        mark(record->compass, RoomMark::Kind::Compass, level);
        mark(record->boss, RoomMark::Kind::Boss, level);
        for (const std::uint8_t stair : record->stairs) {
            if (stair == kNoStair || stair >= kRoomsPerSet) {
                continue;
            }
            // The named room's layout decides the mark; any other layout gets none.
            const LayoutKind kind = layoutKindOf(records[stair]);
            if (kind == LayoutKind::Tunnel) {
                mark(stair, RoomMark::Kind::Tunnel, level);
            } else if (kind == LayoutKind::ItemStash) {
                mark(stair, RoomMark::Kind::ItemStash, level);
            }
        }
    }
    return marks;
}

std::array<std::vector<RoomFinding>, kRoomsPerSet> roomFindings(const std::vector<DungeonFinding>& findings,
                                                                int set) {
    std::array<std::vector<RoomFinding>, kRoomsPerSet> byRoom;
    for (const DungeonFinding& finding : findings) {
        // Kept: findings of this set that name a room on its grid and are errors or warnings.
        if (finding.set != set || !finding.room || *finding.room >= kRoomsPerSet ||
            finding.severity == Severity::Note) {
            continue;
        }
        // The place goes with the sentence: a level's finding says which level it is about.
        const QString sentence = finding.level
                                     ? QString::fromStdString(findingPlace(finding) + ": " + finding.sentence)
                                     : QString::fromStdString(finding.sentence);
        byRoom[*finding.room].push_back({finding.severity, sentence});
    }
    return byRoom;
}

QString markText(const RoomMark& mark) {
    // Indexed in the order of RoomMark::Kind, so the two must stay in step.
    static const char* const kWhat[] = {"entrance", "compass room", "boss room", "tunnel", "item stash"};
    return QString("%1 of level %2").arg(kWhat[static_cast<int>(mark.kind)]).arg(mark.level);
}

QString markLabel(const RoomMark& mark) {
    // Same order as markText's words: a tunnel mark of level 4 reads T4.
    static const char kLetters[] = {'E', 'C', 'B', 'T', 'I'};
    return QString("%1%2").arg(QLatin1Char(kLetters[static_cast<int>(mark.kind)])).arg(mark.level);
}

QString levelsText(LevelMask levels) {
    QStringList numbers;
    for (int level = 1; level <= 9; ++level) {
        if ((levels & levelBit(level)) != 0) {
            numbers << QString::number(level);
        }
    }
    // With bits 1, 2 and 5 set this gives "levels 1, 2 and 5"; only bits 1 to 9 are read.
    if (numbers.isEmpty()) {
        return QStringLiteral("no level");
    }
    if (numbers.size() == 1) {
        return "level " + numbers.front();
    }
    const QString last = numbers.takeLast();
    return "levels " + numbers.join(", ") + " and " + last;
}

RoomDescription describeRecord(const RoomOnMap& shown) {
    RoomDescription description;
    description.spoken = roomKind(shown, true);
    const DecodedRoom decoded = decodeRoomRecord(shown.record);
    QStringList lines;
    QString kind = roomKind(shown, false);
    // The written kind opens the hover text, so its first letter is raised.
    kind[0] = kind[0].toUpper();
    lines << kind;
    // Special layouts get no enemy or dark-room line; every room gets its item line.
    if (!isSpecialLayout(decoded.layoutNumber)) {
        // Only the low two bits of the quantity index are used: index 2 reads 6.
        static const char* const kQuantities[] = {"3", "5", "6", "8"};
        const auto enemies = monsterComboEntries();
        lines << "Enemies: " + text(enemies.at(decoded.enemyListIndex)) + " (" +
                     kQuantities[decoded.enemyQuantityIndex & 3U] + ")";
        if (decoded.darkRoom) {
            lines << "Dark room";
        }
    }
    lines << "Item: " + text(itemListEntries().at(decoded.itemCode));
    description.hover = lines.join("\n");
    return description;
}

QString roomSpokenName(int room, const RoomOnMap& shown, bool selected, const RoomDescription& description) {
    // Number, levels, selection and record come first; marks follow after commas, findings and
    // unsaved edits after semicolons.
    QString name = "Room " + hex(static_cast<std::uint8_t>(room)) + ", " + levelsText(shown.levels) +
                   (selected ? ", selected: " : ": ") + description.spoken;
    for (const RoomMark& mark : shown.marks) {
        name += ", " + markText(mark);
    }
    for (const RoomFinding& finding : shown.findings) {
        name += "; " + findingText(finding);
    }
    if (shown.unsaved) {
        name += "; unsaved edits";
    }
    return name;
}

QString roomSpokenName(int room, const RoomOnMap& shown, bool selected) {
    return roomSpokenName(room, shown, selected, describeRecord(shown));
}

QString roomToolTip(int room, const RoomOnMap& shown, const RoomDescription& description) {
    QStringList lines;
    lines << "Room " + hex(static_cast<std::uint8_t>(room)) + (shown.unsaved ? " (unsaved edits)" : "");
    // A room that no level reaches reads "In no level" rather than "no level".
    QString level = shown.levels != 0 ? levelsText(shown.levels) : QStringLiteral("in no level");
    level[0] = level[0].toUpper();
    lines << level << description.hover;
    QStringList levels;
    for (const RoomMark& mark : shown.marks) {
        levels << markText(mark);
    }
    if (!levels.isEmpty()) {
        QString named = levels.join(", ");
        named[0] = named[0].toUpper();
        lines << named;
    }
    for (const RoomFinding& finding : shown.findings) {
        QString said = findingText(finding);
        said[0] = said[0].toUpper();
        lines << said;
    }
    return lines.join("\n");
}

QString roomToolTip(int room, const RoomOnMap& shown) {
    return roomToolTip(room, shown, describeRecord(shown));
}

}  // namespace varnel
