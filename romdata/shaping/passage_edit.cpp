/*
 * Reads and sets the door types on the two sides of a passage between neighbouring rooms of one
 * room set. The helpers pick the byte a side's door lives in: roomNS for north and south, roomWE
 * for east and west. passageDoors reads both sides and returns nothing when either room has a
 * special layout. setPassage writes the pair that pairedDoors gives into a copy of the image,
 * after refusing when either room is a tunnel or an item stash.
 */
#include "romdata/shaping/passage_edit.h"

#include "romdata/codecs.h"
#include "romdata/room_set_cache.h"
#include "romdata/shaping/room_block.h"

#include <stdexcept>

namespace varnel {

namespace {

// Only the byte is chosen here; which bits of it belong to the side is left to doorValue and
// doorTypeOf.
std::uint8_t& doorByte(RoomRecord& room, Side side) {
    return side == Side::North || side == Side::South ? room.roomNS : room.roomWE;
}

DoorType doorOf(const RoomRecord& room, Side side) {
    return doorTypeOf(side == Side::North || side == Side::South ? room.roomNS : room.roomWE, side);
}

void putDoor(RoomRecord& room, Side side, DoorType type) {
    std::uint8_t& byte = doorByte(room, side);
    const std::uint8_t field = doorValue(DoorType::Shutters, side);  // all three bits of the side
    // Clears only this side's bits and ORs in the new type, so the other door sharing the byte
    // keeps its value: setting a north door rewrites bits 7-5 of roomNS and leaves the south door
    // in bits 4-2 as it was.
    byte = static_cast<std::uint8_t>((byte & ~field) | doorValue(type, side));
}

const RoomRecord& roomOf(const ImageData& image, int set, std::uint8_t room) {
    // Checked before indexing, so a bad set throws std::out_of_range rather than reaching outside
    // roomSets.
    if (set < 1 || set > kRoomSetCount) {
        throw std::out_of_range("room set " + std::to_string(set) + " is not one of 1-4");
    }
    return image.roomSets[static_cast<std::size_t>(set - 1)][room];
}

}  // namespace

std::optional<PassageDoors> passageDoors(const ImageData& image, int set, const Passage& passage) {
    const RoomRecord& near = roomOf(image, set, passage.room);
    const RoomRecord& far = roomOf(image, set, farRoom(passage));
    if (isSpecialLayout(layoutNumberOf(near)) || isSpecialLayout(layoutNumberOf(far))) {
        return std::nullopt;
    }
    return PassageDoors{doorOf(near, passage.side), doorOf(far, oppositeSide(passage.side))};
}

ImageData setPassage(const ImageData& image, int set, const Passage& passage, DoorType chosen) {
    const std::uint8_t far = farRoom(passage);
    // Both rooms are checked before anything is copied or written, so a refusal leaves the image
    // untouched.
    for (const std::uint8_t room : {passage.room, far}) {
        const LayoutKind kind = layoutKindOf(roomOf(image, set, room));
        if (kind == LayoutKind::Tunnel || kind == LayoutKind::ItemStash) {
            throw ShapeRefused("Room " + byteToHex(room) + " is " +
                               (kind == LayoutKind::Tunnel ? "a tunnel" : "an item stash") +
                               ": where its doors would be, its bytes hold its exits, so " +
                               passageName(passage) + " cannot be set. Nothing was changed.");
        }
    }
    const PassageDoors doors = pairedDoors(chosen);
    // The change is made on a copy and the caller's image is not written. The set was already
    // checked by roomOf in the loop above, so the index below is in range.
    ImageData result = image;
    auto& rooms = result.roomSets[static_cast<std::size_t>(set - 1)];
    putDoor(rooms[passage.room], passage.side, doors.near);
    putDoor(rooms[far], oppositeSide(passage.side), doors.far);
    return result;
}

std::string passageStepName(const Passage& passage, const std::string& kindCaption) {
    return passageName(passage) + ": " + kindCaption;
}

}  // namespace varnel
