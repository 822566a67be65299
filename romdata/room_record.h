#pragma once

#include "romdata/layout_table.h"
#include "romdata/side.h"

#include <array>
#include <cstdint>
#include <optional>

namespace varnel {

// The six attribute bytes of one room, in record order (their meaning: romdata/room_record.h).
struct RoomRecord {
    std::uint8_t roomNS = 0;
    std::uint8_t roomWE = 0;
    std::uint8_t roomMonster = 0;
    std::uint8_t roomLayout = 0;
    std::uint8_t roomItems = 0;
    std::uint8_t roomSpecial = 0;
    friend bool operator==(const RoomRecord&, const RoomRecord&) = default;
};

// The layout number a room's layout byte holds in bits 5-0 (bits 7-6 are the enemy group and pushable block
// flags), and what kind of layout that is.
constexpr std::uint8_t layoutNumberOf(const RoomRecord& record) {
    return record.roomLayout & 0x3F;
}

// A record's bytes in table order (the order of the room-set tables, kRoomTableNames), for code that walks
// the six tables.
using RoomRecordBytes = std::array<std::uint8_t, 6>;
RoomRecordBytes recordBytes(const RoomRecord& record);
RoomRecord recordFromBytes(const RoomRecordBytes& bytes);

// The kind of layout a room has: columns, the tunnel, the item stash, or a number that names no layout.
constexpr LayoutKind layoutKindOf(const RoomRecord& record) {
    return layoutKindOf(layoutNumberOf(record));
}

// What a side of a room has, as its 3-bit code.
enum class DoorType : std::uint8_t {
    Opened = 0,
    Wall = 1,
    FakeWallSound = 2,
    FakeWallSilent = 3,
    Bombable = 4,
    Locked = 5,
    LockedSecond = 6,  // the game's second locked code; the door dialog never writes it
    Shutters = 7,
};

struct DoorTypes {
    DoorType north = DoorType::Wall;
    DoorType south = DoorType::Wall;
    DoorType east = DoorType::Wall;
    DoorType west = DoorType::Wall;
    friend bool operator==(const DoorTypes&, const DoorTypes&) = default;
};

constexpr DoorType doorOn(const DoorTypes& doors, Side side) {
    switch (side) {
        case Side::North:
            return doors.north;
        case Side::South:
            return doors.south;
        case Side::East:
            return doors.east;
        case Side::West:
            return doors.west;
    }
    return DoorType::Wall;
}

// North and west doors sit in bits 7-5 of their byte, south and east doors in bits 4-2. The door dialog keeps
// each side's value in place like that, so these give and take the in-place values.
constexpr std::uint8_t highDoorValue(DoorType type) {
    return static_cast<std::uint8_t>(static_cast<unsigned>(type) << 5);
}
constexpr std::uint8_t lowDoorValue(DoorType type) {
    return static_cast<std::uint8_t>(static_cast<unsigned>(type) << 2);
}
constexpr std::uint8_t doorValue(DoorType type, Side side) {
    return doorInHighBits(side) ? highDoorValue(type) : lowDoorValue(type);
}
// The door type of an in-place value of that side.
constexpr DoorType doorTypeOf(std::uint8_t value, Side side) {
    return static_cast<DoorType>((doorInHighBits(side) ? value >> 5U : value >> 2U) & 7U);
}

// The fields of a room record. Fields that can have no entry say so: door types do not exist for the tunnel
// and item-stash layouts (their door bytes are exits), special codes 8-15 and item positions with bit 6 or 7
// of the special byte set have no name in the editor's lists.
struct DecodedRoom {
    std::uint8_t layoutNumber = 0;  // 0x00-0x29 layouts, 0x3E tunnel, 0x3F item stash, 0x2A-0x3D none
    bool pushableBlock = false;
    bool enemyGroup = false;
    std::optional<DoorTypes> doors;
    std::uint8_t outerColour = 0;         // 0-3
    std::uint8_t innerColour = 0;         // 0-3
    std::uint8_t enemyCode = 0;           // 0-63
    std::uint8_t enemyQuantityIndex = 0;  // 0-3, shown as 3, 5, 6, 8
    std::uint8_t enemyListIndex = 0;      // 0-127: the code, plus 64 in the group half
    std::uint8_t itemCode = 0;            // 0-31
    std::uint8_t roarValue = 0;           // 0-3
    bool darkRoom = false;
    std::optional<std::uint8_t> specialCode;   // 0-7
    std::optional<std::uint8_t> itemPosition;  // 0-3
    std::uint8_t specialByte = 0;              // as read: where a field has no entry, its bits are kept
    std::optional<std::uint8_t> tunnelExit1;   // tunnel and item stash: a room number
    std::optional<std::uint8_t> tunnelExit2;   // tunnel; the item stash's unshown second exit byte
    friend bool operator==(const DecodedRoom&, const DecodedRoom&) = default;
};

DecodedRoom decodeRoomRecord(const RoomRecord& record);

// The fields as the room editor and its dialogs hold them when a room is saved.
struct RoomFields {
    std::uint8_t layoutNumber = 0;        // 0x00-0x3F
    std::uint8_t enemyListIndex = 0;      // 0-127
    std::uint8_t enemyQuantityIndex = 0;  // 0-3
    bool pushableBlock = false;
    bool darkRoom = false;
    std::uint8_t roarValue = 0;  // 0-3
    std::uint8_t itemCode = 0;   // 0-31
    // Bits 3-0 and 7-4 of the special byte. Codes 0-7 and positions 0-3 have an entry in the windows' lists;
    // the others (a special code 8-15, a special byte with bit 6 or 7 set) were read from an image and are
    // written back as read, so a room shown and saved without edits keeps its bytes.
    std::uint8_t specialCode = 0;   // 0-15
    std::uint8_t itemPosition = 0;  // 0-15
    // Door values in place, as the door dialog keeps them.
    std::uint8_t northDoor = highDoorValue(DoorType::Wall);
    std::uint8_t southDoor = lowDoorValue(DoorType::Wall);
    std::uint8_t eastDoor = lowDoorValue(DoorType::Wall);
    std::uint8_t westDoor = highDoorValue(DoorType::Wall);
    std::uint8_t outerColour = 0;  // 0-3
    std::uint8_t innerColour = 0;  // 0-3
    std::uint8_t tunnelExit1 = 0;  // tunnel and item stash
    std::uint8_t tunnelExit2 = 0;  // tunnel; an item stash holds it unshown and writes exit 1 twice

    std::uint8_t door(Side side) const;
    void setDoor(Side side, DoorType type);

    friend bool operator==(const RoomFields&, const RoomFields&) = default;
};

// The fields the room editor and its windows hold right after showing a decoded room, before any edit: the
// one mapping from what is read to what is shown, and with encodeRoomRecord the way back to bytes.
RoomFields roomFieldsOf(const DecodedRoom& room);

// A field outside its range throws std::invalid_argument naming it, rather than spilling into its neighbours.
// A tunnel or item stash writes the fixed enemy byte and drops the flags and the roar no control of such a
// room shows; its special code is written as the special list shows it, as for any other room, so that what
// the list shows is what the file gets.
RoomRecord encodeRoomRecord(const RoomFields& fields);

// The bytes a room save writes for the room shown as `shown`, which was loaded (or last saved) as `loaded`.
// They are encodeRoomRecord(shown), except for a room that was loaded with the tunnel or item-stash layout
// and is saved with one of them: images hold all kinds of values in the bytes of these rooms that their
// windows do not show, so such a room keeps, as loaded, its enemy byte, bits 7-6 of its layout byte and bits
// 7-5 of its item byte. An item stash writes its exit twice,
// unless it was loaded as an item stash whose second exit byte differed from its exit: that byte, which no
// control shows, is kept. A room that only now becomes a tunnel or item stash gets the fixed values of
// encodeRoomRecord. So a room shown and saved without a change keeps every byte.
RoomRecord encodeRoomSave(const RoomFields& shown, const RoomRecord& loaded);

// The enemy code of a special-layout room, whatever the enemy fields hold.
inline constexpr std::uint8_t kSpecialLayoutMonster = 0x6A;

}  // namespace varnel
