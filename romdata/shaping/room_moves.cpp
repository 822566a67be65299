/*
 * Rearranges, swaps, copies and pastes the rooms of one room set in an image, keeping what names a
 * moved room pointing at it. A move or a swap is first turned into a RoomMapping of old room
 * numbers to new ones. rearrangeRooms then applies that mapping: each record goes to its new
 * number, tunnel and item-stash exits are renumbered through followExits, and the set's level
 * records follow. A copy and paste works by block instead, remapping only the exits that lead
 * inside the copied block. Each operation returns a changed copy of the image, and the step-name
 * functions give the captions the histories show.
 */
#include "romdata/shaping/room_moves.h"

#include "romdata/codecs.h"
#include "romdata/level_record.h"

#include <stdexcept>

namespace varnel {

namespace {

// Numbers from 0 up to kRoomsPerSet - 1 are rooms of the set; anything past that, such as FF in an
// unused stair slot, is left unchanged by the follow functions.
constexpr bool onGrid(std::uint8_t room) {
    return room < kRoomsPerSet;
}

void requireSet(int set) {
    if (set < 1 || set > kRoomSetCount) {
        throw std::out_of_range("room set " + std::to_string(set) + " is not one of 1-4");
    }
}

std::array<RoomRecord, kRoomsPerSet>& roomsOf(ImageData& image, int set) {
    return image.roomSets[static_cast<std::size_t>(set - 1)];
}

// The exits of a tunnel or item stash, each passed through `follow`.
template <typename Follow>
void followExits(RoomRecord& room, Follow follow) {
    // Only tunnels and item stashes keep room numbers in their door bytes; rooms with columns or
    // with no layout keep doors there and are left alone.
    switch (layoutKindOf(room)) {
        case LayoutKind::Tunnel:
            room.roomNS = follow(room.roomNS);
            room.roomWE = follow(room.roomWE);
            break;
        case LayoutKind::ItemStash: {
            // This is tested before roomNS changes. The second byte counts as an exit only while
            // it equals the first, and it then takes the first's new value rather than being
            // followed on its own.
            const bool secondIsExit = room.roomWE == room.roomNS;
            room.roomNS = follow(room.roomNS);
            if (secondIsExit) {
                room.roomWE = room.roomNS;
            }
            break;
        }
        case LayoutKind::Columns:
        case LayoutKind::None:
            break;
    }
}

}  // namespace

RoomMapping identityMapping() {
    RoomMapping mapping{};
    for (std::size_t room = 0; room < mapping.size(); ++room) {
        mapping[room] = static_cast<std::uint8_t>(room);
    }
    return mapping;
}

RoomMapping moveMapping(const RoomBlock& from, int toColumn, int toRow) {
    requireOnGrid(from, "The " + blockSize(from) + " to move");
    const RoomBlock to = from.movedTo(toColumn, toRow);
    // The source is checked before the destination, so the message names whichever block leaves
    // the grid.
    requireOnGrid(to, "The " + blockSize(from) + " moved to column " + std::to_string(toColumn) + ", row " +
                          std::to_string(toRow));
    const int dc = toColumn - from.column;
    const int dr = toRow - from.row;
    RoomMapping mapping = identityMapping();
    for (int row = 0; row < kMapRows; ++row) {
        for (int column = 0; column < kMapColumns; ++column) {
            const auto room = static_cast<std::size_t>(roomAt(column, row));
            // Places in the old block move by the offset of the move. Places outside both blocks
            // keep the identity entry.
            if (from.contains(column, row)) {
                mapping[room] = static_cast<std::uint8_t>(roomAt(column + dc, row + dr));
            } else if (to.contains(column, row)) {
                // Back along the move until out of the block's new place: into a place the block left.
                int c = column - dc;
                int r = row - dr;
                // A 2-wide block at columns 2-3 moved to 3-4 gives dc = 1. Place 4 steps back to
                // 3, which is still in the new place, then to 2, which the block left, so the room
                // at 4 goes to 2 while the block's rooms go to 3 and 4. For a place apart from the
                // block, the first step already leaves it, which makes the move a swap.
                while (to.contains(c, r)) {
                    c -= dc;
                    r -= dr;
                }
                mapping[room] = static_cast<std::uint8_t>(roomAt(c, r));
            }
        }
    }
    return mapping;
}

RoomMapping swapMapping(const RoomBlock& first, const RoomBlock& second) {
    requireOnGrid(first, "The first " + blockSize(first) + " to swap");
    requireOnGrid(second, "The second " + blockSize(second) + " to swap");
    if (first.width != second.width || first.height != second.height) {
        throw ShapeRefused(
            "Rooms " + blockName(first) + " (" + blockSize(first) + ") and " + blockName(second) + " (" +
            blockSize(second) +
            ") differ in size: a swap trades two blocks of the same size. Nothing was changed.");
    }
    if (first.overlaps(second)) {
        throw ShapeRefused("Rooms " + blockName(first) + " and " + blockName(second) +
                           " overlap: a swap trades two blocks apart. Nothing was changed.");
    }
    RoomMapping mapping = identityMapping();
    const std::vector<std::uint8_t> a = first.rooms();
    const std::vector<std::uint8_t> b = second.rooms();
    for (std::size_t i = 0; i < a.size(); ++i) {
        // rooms() lists both blocks row by row from the top left, so a[i] and b[i] sit at the same
        // offset in their blocks. Because the blocks do not overlap, no entry is written twice.
        mapping[a[i]] = b[i];
        mapping[b[i]] = a[i];
    }
    return mapping;
}

ImageData rearrangeRooms(const ImageData& image, int set, const RoomMapping& mapping) {
    requireSet(set);
    std::array<bool, kRoomsPerSet> taken{};
    for (const std::uint8_t to : mapping) {
        // Every target must be on the grid and no two may repeat. With kRoomsPerSet entries, this
        // makes the mapping a permutation, so no record is overwritten or dropped. Otherwise
        // std::invalid_argument is thrown before any change.
        if (!onGrid(to) || taken[to]) {
            throw std::invalid_argument("a rearrangement of rooms must put every room in a place of its own");
        }
        taken[to] = true;
    }
    // Turns an old room number into its new one and leaves numbers past the grid as they are.
    const auto follow = [&](std::uint8_t room) { return onGrid(room) ? mapping[room] : room; };
    ImageData result = image;
    // Records are read from the untouched input and written into the copy, so a record already
    // placed is never read again as a source.
    const auto& before = image.roomSets[static_cast<std::size_t>(set - 1)];
    auto& after = roomsOf(result, set);
    for (std::size_t room = 0; room < before.size(); ++room) {
        RoomRecord moved = before[room];
        // Exits are followed with the same old-to-new mapping the records use, because every room
        // they name moves the same way.
        followExits(moved, follow);
        after[mapping[room]] = moved;
    }
    const int quest = questOfRoomSet(set);
    for (int level = 1; level <= kLevelsPerQuest; ++level) {
        // Only the levels whose rooms lie in this set are renumbered; the quest's other levels
        // name rooms of another set.
        if (!roomSetHoldsLevel(set, level)) {
            continue;
        }
        LevelRecord& record =
            result.levels[static_cast<std::size_t>(quest - 1)][static_cast<std::size_t>(level - 1)];
        record.entrance = follow(record.entrance);
        record.compass = follow(record.compass);
        record.boss = follow(record.boss);
        for (std::uint8_t& stair : record.stairs) {
            stair = follow(stair);
        }
    }
    return result;
}

ImageData moveRooms(const ImageData& image, int set, const RoomBlock& from, int toColumn, int toRow) {
    return rearrangeRooms(image, set, moveMapping(from, toColumn, toRow));
}

ImageData swapRooms(const ImageData& image, int set, const RoomBlock& first, const RoomBlock& second) {
    return rearrangeRooms(image, set, swapMapping(first, second));
}

CopiedRooms copyRooms(const ImageData& image, int set, const RoomBlock& block) {
    requireSet(set);
    requireOnGrid(block, "The " + blockSize(block) + " to copy");
    CopiedRooms copied{block, {}};
    const auto& rooms = image.roomSets[static_cast<std::size_t>(set - 1)];
    for (const std::uint8_t room : block.rooms()) {
        copied.records.push_back(rooms[room]);
    }
    return copied;
}

ImageData pasteRooms(const ImageData& image, int set, const CopiedRooms& rooms, int column, int row) {
    requireSet(set);
    // copyRooms always gives width times height records for a block on the grid, so anything else
    // is refused with std::invalid_argument.
    if (rooms.records.size() != static_cast<std::size_t>(rooms.block.count()) || !rooms.block.onGrid()) {
        throw std::invalid_argument("the copied rooms do not fill the block they were copied from");
    }
    const RoomBlock to = rooms.block.movedTo(column, row);
    // roomAt gives -1 when (column, row) is off the grid, so the message then names the column and
    // row instead of a room.
    const int at = roomAt(column, row);
    requireOnGrid(to, "The " + blockSize(to) + " pasted at " +
                          (at >= 0 ? "room " + byteToHex(static_cast<std::uint8_t>(at))
                                   : "column " + std::to_string(column) + ", row " + std::to_string(row)));
    const int dc = column - rooms.block.column;
    const int dr = row - rooms.block.row;
    const auto follow = [&](std::uint8_t exit) {
        // Only exits into the copied block move, by the paste's offset. The new block was checked
        // on the grid, so each shifted exit lands inside it. Exits that lead elsewhere keep their
        // numbers.
        return rooms.block.containsRoom(exit)
                   ? static_cast<std::uint8_t>(roomAt(exit % kMapColumns + dc, exit / kMapColumns + dr))
                   : exit;
    };
    ImageData result = image;
    auto& target = roomsOf(result, set);
    const std::vector<std::uint8_t> places = to.rooms();
    // Records and places are both listed row by row from the top left, so record i goes to the
    // same offset in the new block.
    for (std::size_t i = 0; i < places.size(); ++i) {
        RoomRecord pasted = rooms.records[i];
        followExits(pasted, follow);
        target[places[i]] = pasted;
    }
    return result;
}

std::vector<int> levelsChanged(const ImageData& before, const ImageData& after, int set) {
    requireSet(set);
    std::vector<int> changed;
    const auto quest = static_cast<std::size_t>(questOfRoomSet(set) - 1);
    for (int level = 1; level <= kLevelsPerQuest; ++level) {
        const auto index = static_cast<std::size_t>(level - 1);
        // Levels the set does not hold are never reported, even when their records differ.
        if (roomSetHoldsLevel(set, level) && before.levels[quest][index] != after.levels[quest][index]) {
            changed.push_back(level);
        }
    }
    return changed;
}

std::string moveStepName(const RoomBlock& from) {
    // A single room is named by its number; larger blocks are named only by their count.
    if (from.count() == 1) {
        return "Move Room " + blockName(from);
    }
    return "Move " + std::to_string(from.count()) + " Rooms";
}

std::string swapStepName(const RoomBlock& first, const RoomBlock& second) {
    return std::string(first.count() == 1 ? "Swap Room " : "Swap Rooms ") + blockName(first) + " and " +
           blockName(second);
}

std::string pasteStepName(const CopiedRooms& rooms) {
    return rooms.block.count() == 1 ? "Paste Room"
                                    : "Paste " + std::to_string(rooms.block.count()) + " Rooms";
}

}  // namespace varnel
