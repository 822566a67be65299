/*
 * Keeps which rooms of one room set are selected, as a flag per room, together with an anchor room
 * that the mouse gestures share. selectOnly, toggle and selectBlock set the anchor. extendTo reads
 * it to select the rectangle from the anchor to the room clicked. clear resets it to -1, and
 * selectAll sets it only when there is none. block() reads the flags back as one rectangle when
 * they form one.
 */
#include "dungeonmap/map_selection.h"

#include "romdata/level_record.h"

#include <algorithm>

namespace varnel {

int MapSelection::count() const {
    return static_cast<int>(std::count(rooms_.begin(), rooms_.end(), true));
}

void MapSelection::selectOnly(int room) {
    rooms_.fill(false);
    // at() throws std::out_of_range for a room outside the set.
    rooms_.at(static_cast<std::size_t>(room)) = true;
    anchor_ = room;
}

void MapSelection::extendTo(int room) {
    if (anchor_ < 0) {
        selectOnly(room);
        return;
    }
    // The old anchor is passed back, so a second Shift-click extends from the same room again
    // rather than from the room just reached.
    const int anchor = anchor_;
    selectBlock(RoomBlock::spanning(static_cast<std::uint8_t>(anchor), static_cast<std::uint8_t>(room)),
                false, anchor);
}

void MapSelection::toggle(int room) {
    auto& selected = rooms_.at(static_cast<std::size_t>(room));
    selected = !selected;
    anchor_ = room;
}

void MapSelection::selectBlock(const RoomBlock& block, bool add, int anchor) {
    if (!add) {
        rooms_.fill(false);
    }
    for (const std::uint8_t room : block.rooms()) {
        rooms_[room] = true;
    }
    anchor_ = anchor;
}

void MapSelection::selectAll() {
    rooms_.fill(true);
    // Without an anchor, room 0 (row 0, column 0) becomes it, so that a later Shift-click has a
    // room to extend from.
    if (anchor_ < 0) {
        anchor_ = 0;
    }
}

void MapSelection::clear() {
    rooms_.fill(false);
    anchor_ = -1;
}

std::optional<RoomBlock> MapSelection::block() const {
    int first = -1;
    int last = -1;
    for (int room = 0; room < kRoomsPerSet; ++room) {
        if (rooms_[static_cast<std::size_t>(room)]) {
            first = first < 0 ? room : first;
            last = room;
        }
    }
    if (first < 0) {
        return std::nullopt;
    }
    // The rectangle of the first and last room in reading order holds the whole selection only if it is one.
    int left = kMapColumns;
    int right = -1;
    // Only rooms between the first and the last can be selected, so the columns are scanned over
    // that range alone.
    for (int room = first; room <= last; ++room) {
        if (rooms_[static_cast<std::size_t>(room)]) {
            left = std::min(left, room % kMapColumns);
            right = std::max(right, room % kMapColumns);
        }
    }
    const RoomBlock block{left, first / kMapColumns, right - left + 1,
                          last / kMapColumns - first / kMapColumns + 1};
    // Example: columns 2–3 of row r plus column 2 of row r+1 give a 2×2 rectangle of 4 rooms
    // against 3 selected, so the result is nullopt.
    return block.count() == count() ? std::optional<RoomBlock>(block) : std::nullopt;
}

}  // namespace varnel
