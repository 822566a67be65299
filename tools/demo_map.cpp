#include "tools/demo_map.h"

#include "romdata/codecs.h"
#include "romdata/room_set_cache.h"

#include <stdexcept>

namespace varnel::demo {

namespace {

// The character between a room and its east neighbour, or its south neighbour.
char eastDoorChar(const SetMap& map, int room) {
    return map[static_cast<std::size_t>(2 * (room / 16))][static_cast<std::size_t>(2 * (room % 16) + 1)];
}
char southDoorChar(const SetMap& map, int room) {
    return map[static_cast<std::size_t>(2 * (room / 16) + 1)][static_cast<std::size_t>(2 * (room % 16))];
}

// `first` is the west room of a pair side by side, or the north room of a pair one above the other.
DoorType doorOf(char c, bool first) {
    switch (c) {
        case '-':
        case '|':
            return DoorType::Opened;
        case 's':
            return DoorType::FakeWallSound;
        case 'q':
            return DoorType::FakeWallSilent;
        case 'b':
            return DoorType::Bombable;
        case 'k':
            return DoorType::Locked;
        case 'l':
            return DoorType::LockedSecond;
        case 'h':
            return DoorType::Shutters;
        case '>':
        case 'v':
            // '>' and 'v' put the shutters on the second room, so the first room of the pair sees
            // an opened door and the second sees shutters. '<' and '^' are the reverse.
            return first ? DoorType::Opened : DoorType::Shutters;
        case '<':
        case '^':
            return first ? DoorType::Shutters : DoorType::Opened;
        default:
            return DoorType::Wall;
    }
}

void checkDoor(int set, char door, std::string_view allowed, char a, char b, int room) {
    if (allowed.find(door) == std::string_view::npos) {
        planError(set, std::string("no such door '") + door + "' beside room " + roomText(room));
    }
    // Both cells must carry the same level digit. A door beside a '.', '*' or '!' cell always
    // fails, so those cells must be walled in by ' '.
    const bool sameLevel = a == b && a >= '1' && a <= '9';
    // A blank (a wall) is allowed between any two cells.
    if (door != ' ' && !sameLevel) {
        planError(set, "a door leads out of the level at room " + roomText(room));
    }
}

}  // namespace

[[noreturn]] void planError(int set, const std::string& what) {
    throw std::logic_error("demo room set " + std::to_string(set) + ": " + what);
}

std::string roomText(int room) {
    return byteToHex(static_cast<std::uint8_t>(room));
}

char cellMark(const SetMap& map, int room) {
    return map[static_cast<std::size_t>(2 * (room / 16))][static_cast<std::size_t>(2 * (room % 16))];
}

char levelMark(int level) {
    return static_cast<char>('0' + level);
}

DoorTypes doorsOf(const SetMap& map, int room) {
    const int row = room / 16;
    const int column = room % 16;
    DoorTypes doors;
    if (row > 0) {
        doors.north = doorOf(southDoorChar(map, room - 16), false);
    }
    if (row < 7) {
        doors.south = doorOf(southDoorChar(map, room), true);
    }
    if (column > 0) {
        // Likewise the west door is the east-door character of room - 1, read as the second room
        // of the pair.
        doors.west = doorOf(eastDoorChar(map, room - 1), false);
    }
    if (column < 15) {
        doors.east = doorOf(eastDoorChar(map, room), true);
    }
    return doors;
}

void checkMap(int set, const SetMap& map) {
    for (std::string_view line : map) {
        // Every line must be exactly kMapWidth characters long, because the indexing above relies
        // on it.
        if (line.size() != kMapWidth) {
            planError(set, "a map line is not " + std::to_string(kMapWidth) + " characters long");
        }
    }
    for (int room = 0; room < kRoomsPerSet; ++room) {
        const char mark = cellMark(map, room);
        if (std::string_view(".*!123456789").find(mark) == std::string_view::npos) {
            planError(set, "room " + roomText(room) + " has no known mark");
        }
        if (room % 16 < 15) {
            checkDoor(set, eastDoorChar(map, room), " -sqbklh<>", mark, cellMark(map, room + 1), room);
        }
        if (room / 16 < 7) {
            checkDoor(set, southDoorChar(map, room), " |sqbklhv^", mark, cellMark(map, room + 16), room);
            // An odd character on an odd line sits between four rooms, not between two, so
            // anything there other than a blank stops the build.
            if (room % 16 < 15 && map[static_cast<std::size_t>(2 * (room / 16) + 1)]
                                     [static_cast<std::size_t>(2 * (room % 16) + 1)] != ' ') {
                planError(set, "something stands between two doors below room " + roomText(room));
            }
        }
    }
}

Shutters shuttersOf(const SetMap& map, int room) {
    const DoorTypes doors = doorsOf(map, room);
    Shutters s;
    // facing points to the neighbour's door on the side that faces back. Shutters become one-way
    // only when that facing door reads Opened, which happens only with '>', '<', 'v' or '^'.
    const auto look = [&](DoorType mine, int neighbour, DoorType DoorTypes::*facing) {
        if (mine == DoorType::Shutters) {
            s.any = true;
            // oneWay stays true once any side has set it.
            s.oneWay = s.oneWay || doorsOf(map, neighbour).*facing == DoorType::Opened;
        }
    };
    look(doors.north, room - 16, &DoorTypes::south);
    look(doors.south, room + 16, &DoorTypes::north);
    look(doors.west, room - 1, &DoorTypes::east);
    look(doors.east, room + 1, &DoorTypes::west);
    return s;
}

}  // namespace varnel::demo
