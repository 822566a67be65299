#pragma once

// Reading the room set maps of demo_plan.h.

#include "romdata/room_record.h"
#include "tools/demo_plan.h"

#include <string>

namespace varnel::demo {

// A fault of the plan itself: the build stops rather than write a broken image.
[[noreturn]] void planError(int set, const std::string& what);

std::string roomText(int room);

// The mark of a room on the map ('.', '*', '!' or a level digit), and the mark of a level's rooms.
char cellMark(const SetMap& map, int room);
char levelMark(int level);

// Every line the right length, every mark known, and doors only between two rooms of the same level.
void checkMap(int set, const SetMap& map);

// The door of each side of a room as the map draws it; sides on the edge of the grid are walls.
DoorTypes doorsOf(const SetMap& map, int room);

struct Shutters {
    bool any = false;
    bool oneWay = false;  // the other side is an opened door: it closes behind the player
};
Shutters shuttersOf(const SetMap& map, int room);

}  // namespace varnel::demo
