#pragma once

#include "romdata/room_set_cache.h"
#include "romdata/shaping/room_block.h"

#include <array>
#include <cstdint>
#include <optional>

namespace varnel {

// The rooms selected on the dungeon map, as a user makes them: a click selects one and makes it the anchor,
// Shift extends from the anchor to a rectangle, Ctrl adds or takes away one room, a rubber band selects a
// rectangle, Ctrl+A the whole set.
class MapSelection {
public:
    using Rooms = std::array<bool, kRoomsPerSet>;

    const Rooms& rooms() const { return rooms_; }
    bool contains(int room) const {
        return room >= 0 && room < kRoomsPerSet && rooms_[static_cast<std::size_t>(room)];
    }
    int count() const;
    // The room Shift extends from, or -1.
    int anchor() const { return anchor_; }

    void selectOnly(int room);
    // From the anchor to `room`, replacing what was selected; without an anchor, the room alone.
    void extendTo(int room);
    // Adds the room, or takes it away if it was selected; it becomes the anchor either way.
    void toggle(int room);
    // The block, replacing the selection or added to it; its first corner becomes the anchor.
    void selectBlock(const RoomBlock& block, bool add, int anchor);
    void selectAll();
    void clear();

    // The selection as one rectangle of rooms, when it is one.
    std::optional<RoomBlock> block() const;

private:
    Rooms rooms_{};
    int anchor_ = -1;
};

}  // namespace varnel
