/*
 * Converts a room's six attribute bytes to the fields the editor shows and back. decodeRoomRecord
 * splits the bytes into a DecodedRoom, and roomFieldsOf maps that onto the editable RoomFields.
 * encodeRoomRecord packs RoomFields into bytes after checking that every field fits its bits.
 * encodeRoomSave builds on encodeRoomRecord to keep the bytes of tunnel and item-stash rooms that
 * no control shows.
 */
#include "romdata/room_record.h"

#include <stdexcept>
#include <string>

namespace varnel {

// The byte order matches the six tables, and recordFromBytes reads the same order back.
RoomRecordBytes recordBytes(const RoomRecord& r) {
    return {r.roomNS, r.roomWE, r.roomMonster, r.roomLayout, r.roomItems, r.roomSpecial};
}

RoomRecord recordFromBytes(const RoomRecordBytes& b) {
    return {b[0], b[1], b[2], b[3], b[4], b[5]};
}

namespace {

DoorType doorType(unsigned bits) {
    // Only the low three bits count, so a shifted byte with higher bits still set is accepted:
    // 0x36 >> 2 = 0x0D gives 5, Locked.
    return static_cast<DoorType>(bits & 7U);
}

void require(bool ok, const char* field, unsigned value) {
    if (!ok) {
        throw std::invalid_argument(std::string("room field ") + field + " has the value " +
                                    std::to_string(value) + ", which does not fit its bits");
    }
}

void checkRanges(const RoomFields& f) {
    // Each limit is the largest value its bits hold, so the packing sums in encodeRoomRecord
    // cannot carry into a neighbouring field.
    require(f.layoutNumber <= 0x3F, "layoutNumber", f.layoutNumber);
    require(f.enemyListIndex <= 127, "enemyListIndex", f.enemyListIndex);
    require(f.enemyQuantityIndex <= 3, "enemyQuantityIndex", f.enemyQuantityIndex);
    require(f.roarValue <= 3, "roarValue", f.roarValue);
    require(f.itemCode <= 0x1F, "itemCode", f.itemCode);
    require(f.specialCode <= 0x0F, "specialCode", f.specialCode);
    require(f.itemPosition <= 0x0F, "itemPosition", f.itemPosition);
    // Doors are in-place values. North and west may use only bits 7-5 (0x20, Wall, passes; 0x04
    // fails), and south and east only bits 4-2.
    require((f.northDoor & 0x1F) == 0, "northDoor", f.northDoor);
    require((f.westDoor & 0x1F) == 0, "westDoor", f.westDoor);
    require((f.southDoor & ~0x1CU) == 0, "southDoor", f.southDoor);
    require((f.eastDoor & ~0x1CU) == 0, "eastDoor", f.eastDoor);
    require(f.outerColour <= 3, "outerColour", f.outerColour);
    require(f.innerColour <= 3, "innerColour", f.innerColour);
}

}  // namespace

DecodedRoom decodeRoomRecord(const RoomRecord& r) {
    DecodedRoom d;
    d.layoutNumber = layoutNumberOf(r);
    // Bits 7-6 are read as flags whatever the layout.
    d.pushableBlock = (r.roomLayout & 0x40) != 0;
    d.enemyGroup = (r.roomLayout & 0x80) != 0;
    // For these two layouts the NS and WE bytes are room numbers, so no door types are decoded and
    // doors stays empty.
    if (d.layoutNumber == kTunnelLayout) {
        d.tunnelExit1 = r.roomNS;
        d.tunnelExit2 = r.roomWE;
    } else if (d.layoutNumber == kItemStashLayout) {
        d.tunnelExit1 = r.roomNS;
        // No box shows it, but it is the room's own second exit if the room becomes a tunnel.
        d.tunnelExit2 = r.roomWE;
    } else {
        // NS holds north in bits 7-5 and south in bits 4-2; WE holds west in bits 7-5 and east in
        // bits 4-2. For example, NS 0x36 gives north 1 (Wall) and south 5 (Locked).
        d.doors = DoorTypes{doorType(r.roomNS >> 5U), doorType(r.roomNS >> 2U), doorType(r.roomWE >> 2U),
                            doorType(r.roomWE >> 5U)};
    }
    // Colour bits 1-0 are read for every layout, so a special room's colours are the low bits of
    // its exit numbers.
    d.outerColour = r.roomNS & 3;
    d.innerColour = r.roomWE & 3;
    d.enemyQuantityIndex = static_cast<std::uint8_t>(r.roomMonster >> 6U);
    d.enemyCode = r.roomMonster & 0x3F;
    // The group flag from the layout byte selects the upper half of the list. Monster byte 0x85
    // with layout bit 7 set gives quantity 2, code 5 and list index 69.
    d.enemyListIndex = static_cast<std::uint8_t>(d.enemyCode + (d.enemyGroup ? 64 : 0));
    d.darkRoom = (r.roomItems & 0x80) != 0;
    d.roarValue = (r.roomItems >> 5U) & 3;
    d.itemCode = r.roomItems & 0x1F;
    d.specialByte = r.roomSpecial;
    // A position is decoded only when bits 7-6 are clear, giving 0-3; otherwise it stays empty and
    // specialByte keeps the bits.
    if ((r.roomSpecial & 0xC0) == 0) {
        d.itemPosition = static_cast<std::uint8_t>(r.roomSpecial >> 4U);
    }
    // Codes 8-15 stay empty, for the same reason.
    if (const std::uint8_t special = r.roomSpecial & 0x0F; special <= 7) {
        d.specialCode = special;
    }
    return d;
}

std::uint8_t RoomFields::door(Side side) const {
    switch (side) {
        case Side::North:
            return northDoor;
        case Side::South:
            return southDoor;
        case Side::East:
            return eastDoor;
        case Side::West:
            return westDoor;
    }
    // Reached only for a side value outside the four cases.
    return northDoor;
}

void RoomFields::setDoor(Side side, DoorType type) {
    // The value is shifted for the side it is stored under, matching what checkRanges accepts for
    // that side.
    const std::uint8_t value = doorValue(type, side);
    switch (side) {
        case Side::North:
            northDoor = value;
            break;
        case Side::South:
            southDoor = value;
            break;
        case Side::East:
            eastDoor = value;
            break;
        case Side::West:
            westDoor = value;
            break;
    }
}

RoomFields roomFieldsOf(const DecodedRoom& d) {
    RoomFields f;
    f.layoutNumber = d.layoutNumber;
    f.enemyListIndex = d.enemyListIndex;
    f.enemyQuantityIndex = d.enemyQuantityIndex;
    f.pushableBlock = d.pushableBlock;
    f.darkRoom = d.darkRoom;
    f.roarValue = d.roarValue;
    f.itemCode = d.itemCode;
    // A field without a list entry keeps the room's own bits, never a value of another room.
    f.specialCode = d.specialCode.value_or(d.specialByte & 0x0F);
    f.itemPosition = d.itemPosition.value_or(static_cast<std::uint8_t>(d.specialByte >> 4U));
    // Without door types, as for the special layouts, the door fields keep their Wall defaults.
    if (d.doors) {
        for (const Side side : kSides) {
            f.setDoor(side, doorOn(*d.doors, side));
        }
    }
    f.outerColour = d.outerColour;
    f.innerColour = d.innerColour;
    // Rooms other than the special layouts get 0, which encodeRoomRecord never writes for them.
    f.tunnelExit1 = d.tunnelExit1.value_or(0);
    f.tunnelExit2 = d.tunnelExit2.value_or(0);
    return f;
}

RoomRecord encodeRoomRecord(const RoomFields& f) {
    // Checking first means no byte is built from an out-of-range field.
    checkRanges(f);
    // Indices 64-127 are the group half: 69 becomes code 5, with bit 7 set in the layout byte.
    const bool group = f.enemyListIndex >= 64;
    const auto enemyCode = static_cast<std::uint8_t>(group ? f.enemyListIndex - 64 : f.enemyListIndex);
    RoomRecord r;
    if (isSpecialLayout(f.layoutNumber)) {
        r.roomNS = f.tunnelExit1;
        // Any special layout other than the tunnel writes exit 1 into both bytes.
        r.roomWE = f.layoutNumber == kTunnelLayout ? f.tunnelExit2 : f.tunnelExit1;
        r.roomMonster = kSpecialLayoutMonster;
        r.roomLayout = f.layoutNumber;
        r.roomItems = f.itemCode;
        r.roomSpecial = static_cast<std::uint8_t>(16 * f.itemPosition + f.specialCode);
        return r;
    }
    // After checkRanges the fields use separate bits, so the sums act as ORs. North Wall 0x20,
    // plus south Locked 0x14, plus colour 2 gives 0x36.
    r.roomNS = static_cast<std::uint8_t>(f.northDoor + f.southDoor + f.outerColour);
    r.roomWE = static_cast<std::uint8_t>(f.eastDoor + f.westDoor + f.innerColour);
    r.roomMonster = static_cast<std::uint8_t>(enemyCode + 64 * f.enemyQuantityIndex);
    r.roomLayout =
        static_cast<std::uint8_t>(f.layoutNumber + (group ? 0x80 : 0) + (f.pushableBlock ? 0x40 : 0));
    r.roomItems = static_cast<std::uint8_t>(f.itemCode + (f.darkRoom ? 0x80 : 0) + 32 * f.roarValue);
    r.roomSpecial = static_cast<std::uint8_t>(16 * f.itemPosition + f.specialCode);
    return r;
}

RoomRecord encodeRoomSave(const RoomFields& shown, const RoomRecord& loaded) {
    RoomRecord r = encodeRoomRecord(shown);
    // Only a room that is special both as loaded and as shown keeps loaded bits; one that changes
    // to or from a special layout gets encodeRoomRecord unchanged.
    if (!isSpecialLayout(shown.layoutNumber) || !isSpecialLayout(layoutNumberOf(loaded))) {
        return r;
    }
    r.roomMonster = loaded.roomMonster;
    // The layout number and item code come from the fields, and the flag bits above them come from
    // the loaded bytes.
    r.roomLayout = static_cast<std::uint8_t>((loaded.roomLayout & 0xC0U) | shown.layoutNumber);
    r.roomItems = static_cast<std::uint8_t>((loaded.roomItems & 0xE0U) | shown.itemCode);
    const bool loadedStash = layoutKindOf(layoutNumberOf(loaded)) == LayoutKind::ItemStash;
    // The unshown second exit survives only from stash to stash, and only when it differed. A
    // tunnel saved as a stash gets exit 1 in both bytes.
    if (shown.layoutNumber == kItemStashLayout && loadedStash && loaded.roomWE != loaded.roomNS) {
        r.roomWE = loaded.roomWE;
    }
    return r;
}

}  // namespace varnel
