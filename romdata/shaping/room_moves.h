#pragma once

#include "romdata/image_data.h"
#include "romdata/room_record.h"
#include "romdata/room_set_cache.h"
#include "romdata/shaping/room_block.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

// Where each room of a set goes when rooms are rearranged: entry i is the new number of the room now at i.
// Always a permutation of 0x00-0x7F, so no room is ever lost.
using RoomMapping = std::array<std::uint8_t, kRoomsPerSet>;

RoomMapping identityMapping();

// The block's rooms go to the place whose top-left room is at (toColumn, toRow). The rooms they land on slide
// the other way into the places the block leaves, keeping their order, so that nothing is lost: on real
// dungeons every place of the grid holds a room of some level or a tunnel. For a place apart from the block
// this is a swap; for one it overlaps, a shift of the strip the block leaves. Both blocks must lie on the
// grid (ShapeRefused).
RoomMapping moveMapping(const RoomBlock& from, int toColumn, int toRow);
// Two blocks of the same size trade places, room for room; they must lie on the grid and not overlap
// (ShapeRefused).
RoomMapping swapMapping(const RoomBlock& first, const RoomBlock& second);

// The set's rooms put where `mapping` says, with everything that names them following: in every tunnel and
// item stash of the set, the exits; in each level record the set holds, the entrance, compass and boss rooms
// and the stair list. Numbers beyond 7F (an unused stair entry, FF) stay as they are. A level's map display
// is not moved: on real data it does not line up with the grid of rooms, and the user redraws it. An item
// stash's second exit byte, which no window shows, follows only where it names the same room as its exit.
ImageData rearrangeRooms(const ImageData& image, int set, const RoomMapping& mapping);

ImageData moveRooms(const ImageData& image, int set, const RoomBlock& from, int toColumn, int toRow);
ImageData swapRooms(const ImageData& image, int set, const RoomBlock& first, const RoomBlock& second);

// Rooms taken from a set, with the place they came from, so that a paste can tell which of their exits lead
// among themselves.
struct CopiedRooms {
    RoomBlock block;
    std::vector<RoomRecord> records;  // row by row, top left first
    friend bool operator==(const CopiedRooms&, const CopiedRooms&) = default;
};

CopiedRooms copyRooms(const ImageData& image, int set, const RoomBlock& block);
// Writes the copied rooms over the block at (column, row) of a set, of this image or another. The exits of a
// tunnel or item stash among them that led into the copied block lead into the pasted one, so a copied
// group works on its own; other exits and every level record stay as they are. The block must fit on the
// grid there (ShapeRefused).
ImageData pasteRooms(const ImageData& image, int set, const CopiedRooms& rooms, int column, int row);

// The levels (1-9) of the set's quest whose records differ between the two images.
std::vector<int> levelsChanged(const ImageData& before, const ImageData& after, int set);

// How the histories name the steps: "Move 6 Rooms", "Move Room 22", "Swap Rooms 22-33 and 44-55",
// "Paste 4 Rooms".
std::string moveStepName(const RoomBlock& from);
std::string swapStepName(const RoomBlock& first, const RoomBlock& second);
std::string pasteStepName(const CopiedRooms& rooms);

}  // namespace varnel
