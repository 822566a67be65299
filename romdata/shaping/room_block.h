#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnel {

// A change to the shape of a dungeon that cannot be made as asked: a block that would leave the grid, two
// blocks of a swap that overlap or differ in size, a passage beside a room without doors. The message says
// what and why, ready to show; nothing has been changed.
class ShapeRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A rectangle of rooms on the 16 x 8 grid of a room set, by the column and row of its top-left room. It may
// lie partly or wholly beyond the grid, as a paste or a drag proposes it, until refused.
struct RoomBlock {
    int column = 0;  // 0-15 on the grid
    int row = 0;     // 0-7 on the grid
    int width = 1;
    int height = 1;

    // The block of one room, and the smallest block that holds both rooms as opposite corners.
    static RoomBlock of(std::uint8_t room);
    static RoomBlock spanning(std::uint8_t corner, std::uint8_t other);

    int count() const { return width * height; }
    bool onGrid() const;
    bool contains(int column, int row) const;
    bool containsRoom(std::uint8_t room) const;
    bool overlaps(const RoomBlock& other) const;
    RoomBlock movedTo(int toColumn, int toRow) const { return {toColumn, toRow, width, height}; }
    // Its rooms row by row, top left first; only for a block on the grid.
    std::vector<std::uint8_t> rooms() const;

    friend bool operator==(const RoomBlock&, const RoomBlock&) = default;
};

// The room at a column and row of the grid, or -1 beyond it.
int roomAt(int column, int row);

// "22" for one room, "22-33" for a block: its top-left and bottom-right rooms, as the histories name them.
std::string blockName(const RoomBlock& block);

// Refuses, with ShapeRefused, a block that reaches beyond the grid: `what` names it in the message ("The 4 x
// 4 rooms pasted at 6E").
void requireOnGrid(const RoomBlock& block, const std::string& what);

// "4 x 2 rooms", "1 room".
std::string blockSize(const RoomBlock& block);

}  // namespace varnel
