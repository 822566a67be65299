/*
 * Works out the geometry of rectangular blocks of rooms on a room set's grid, where a room's
 * number is its row times kMapColumns plus its column. Blocks are built from room numbers and
 * tested against the grid and against each other. They can also be listed as room numbers and
 * turned into the names and sizes that messages and history steps show.
 */
#include "romdata/shaping/room_block.h"

#include "romdata/codecs.h"
#include "romdata/level_record.h"

#include <algorithm>

namespace varnel {

RoomBlock RoomBlock::of(std::uint8_t room) {
    // The remainder gives the column and the quotient gives the row: with 16 columns, room 0x23 is
    // column 3, row 2.
    return {room % kMapColumns, room / kMapColumns, 1, 1};
}

RoomBlock RoomBlock::spanning(std::uint8_t corner, std::uint8_t other) {
    // Either room may be the top left. With 16 columns, rooms 0x35 and 0x12 give columns 2-5 and
    // rows 1-3, which is a block at (2, 1) of 4 x 3.
    const int left = std::min(corner % kMapColumns, other % kMapColumns);
    const int right = std::max(corner % kMapColumns, other % kMapColumns);
    const int top = std::min(corner / kMapColumns, other / kMapColumns);
    const int bottom = std::max(corner / kMapColumns, other / kMapColumns);
    return {left, top, right - left + 1, bottom - top + 1};
}

bool RoomBlock::onGrid() const {
    return width > 0 && height > 0 && column >= 0 && row >= 0 && column + width <= kMapColumns &&
           row + height <= kMapRows;
}

bool RoomBlock::contains(int c, int r) const {
    // The far edges are exclusive: a block at column 2 of width 3 holds columns 2, 3 and 4.
    return c >= column && c < column + width && r >= row && r < row + height;
}

bool RoomBlock::containsRoom(std::uint8_t room) const {
    // A number past the grid, such as an unused FF, is never inside any block, even one proposed
    // partly beyond the grid.
    return room < kMapColumns * kMapRows && contains(room % kMapColumns, room / kMapColumns);
}

bool RoomBlock::overlaps(const RoomBlock& other) const {
    // The comparisons are strict, so blocks that only touch, such as columns 0-1 and 2-3, do not
    // overlap.
    return column < other.column + other.width && other.column < column + width &&
           row < other.row + other.height && other.row < row + height;
}

std::vector<std::uint8_t> RoomBlock::rooms() const {
    std::vector<std::uint8_t> all;
    // count() is negative when a width or height is negative, so the reserve is clamped to zero.
    all.reserve(static_cast<std::size_t>(std::max(0, count())));
    for (int r = row; r < row + height; ++r) {
        for (int c = column; c < column + width; ++c) {
            all.push_back(static_cast<std::uint8_t>(roomAt(c, r)));
        }
    }
    return all;
}

int roomAt(int column, int row) {
    if (column < 0 || column >= kMapColumns || row < 0 || row >= kMapRows) {
        return -1;
    }
    return row * kMapColumns + column;
}

std::string blockName(const RoomBlock& block) {
    const auto first = static_cast<std::uint8_t>(roomAt(block.column, block.row));
    // A single room is named by its own number alone, with no range.
    if (block.count() == 1) {
        return byteToHex(first);
    }
    const auto last =
        static_cast<std::uint8_t>(roomAt(block.column + block.width - 1, block.row + block.height - 1));
    return byteToHex(first) + "-" + byteToHex(last);
}

std::string blockSize(const RoomBlock& block) {
    if (block.count() == 1) {
        return "1 room";
    }
    return std::to_string(block.width) + " x " + std::to_string(block.height) + " rooms";
}

void requireOnGrid(const RoomBlock& block, const std::string& what) {
    if (block.onGrid()) {
        return;
    }
    throw ShapeRefused(what +
                       " would reach beyond the grid of 16 x 8 rooms, which ends at column F and row 7. "
                       "Nothing was changed.");
}

}  // namespace varnel
