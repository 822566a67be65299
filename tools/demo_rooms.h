#pragma once

#include "romdata/level_record.h"
#include "romdata/room_set_cache.h"
#include "tools/demo_plan.h"

#include <array>

namespace varnel::demo {

// The 128 rooms of a room set (1-4), in room order, made from the set's map and its levels' plans. A plan
// that contradicts itself (a door between two levels, a stair room off its spare cell...) throws
// std::logic_error, so a broken edit of the plan stops the build instead of writing a broken image.
std::array<RoomRecord, kRoomsPerSet> buildRoomSet(int set);

// A level's record: its plan, and the map display outlining the level's rooms on the map of its set.
LevelRecord buildLevelRecord(const LevelPlan& plan);

}  // namespace varnel::demo
