/*
 * Checks the conversion between a room's six raw bytes and its named fields. decodeRoomRecord
 * splits a RoomRecord into a DecodedRoom, roomFieldsOf turns that into editable RoomFields, and
 * encodeRoomRecord packs them back, refusing values that overflow their bits. Tunnel and
 * item-stash layouts read the door bytes as exits. encodeRoomSave encodes against the record as
 * loaded, so bits of a special room that no field carries survive a save.
 */
#include "romdata/room_record.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace varnel {
namespace {

RoomRecord record(std::uint8_t ns, std::uint8_t ew, std::uint8_t mon, std::uint8_t layout, std::uint8_t obj,
                  std::uint8_t special) {
    return {ns, ew, mon, layout, obj, special};
}

TEST(DecodeRoomRecord, DoorsAndColours) {
    // Each door byte is a high door in bits 5-7, a low door in bits 2-4 and a colour in bits 0-1.
    // 0x24 is 001 001 00: door value 1 (Wall) twice and colour 0.
    const DecodedRoom walls = decodeRoomRecord(record(0x24, 0x24, 0, 0x05, 0, 0));
    EXPECT_EQ(walls.doors, (DoorTypes{DoorType::Wall, DoorType::Wall, DoorType::Wall, DoorType::Wall}));
    EXPECT_EQ(walls.outerColour, 0);

    // NS 0xFF gives door 7 (Shutters) north and south with colour 3. EW 0x1A is 000 110 10: west 0
    // (Opened), east 6 (LockedSecond), inner colour 2.
    const DecodedRoom shutters = decodeRoomRecord(record(0xFF, 0x1A, 0, 0x05, 0, 0));
    ASSERT_TRUE(shutters.doors);
    EXPECT_EQ(shutters.doors->north, DoorType::Shutters);
    EXPECT_EQ(shutters.doors->south, DoorType::Shutters);
    EXPECT_EQ(shutters.outerColour, 3);
    EXPECT_EQ(shutters.doors->west, DoorType::Opened);
    EXPECT_EQ(shutters.doors->east, DoorType::LockedSecond);
    EXPECT_EQ(shutters.innerColour, 2);

    const DecodedRoom locked = decodeRoomRecord(record(0x18, 0x00, 0, 0x05, 0, 0));
    EXPECT_EQ(locked.doors->south, DoorType::LockedSecond);
    EXPECT_EQ(locked.doors->north, DoorType::Opened);
    EXPECT_FALSE(locked.tunnelExit1);
}

TEST(DecodeRoomRecord, EnemyGroupItemsAndSpecial) {
    // Monster 0x41 holds quantity 1 in bits 6-7 and code 1 in bits 0-5. Layout 0xC5 is layout 5,
    // bit 6 pushable and bit 7 group, and the group adds 64 for list index 65. Items 0xE3 is dark
    // bit 7, roar 3 in bits 5-6 and item 3. Special 0x37 is position 3 in the high nibble and code
    // 7 in the low.
    const DecodedRoom d = decodeRoomRecord(record(0x24, 0x24, 0x41, 0xC5, 0xE3, 0x37));
    EXPECT_EQ(d.layoutNumber, 5);
    EXPECT_TRUE(d.pushableBlock);
    EXPECT_TRUE(d.enemyGroup);
    EXPECT_EQ(d.enemyCode, 1);
    EXPECT_EQ(d.enemyListIndex, 65);
    EXPECT_EQ(d.enemyQuantityIndex, 1);
    EXPECT_TRUE(d.darkRoom);
    EXPECT_EQ(d.roarValue, 3);
    EXPECT_EQ(d.itemCode, 3);
    EXPECT_EQ(d.itemPosition, 3);
    EXPECT_EQ(d.specialCode, 7);

    // With layout bit 7 clear the list index is the bare code 0. Items 0x83 sets dark while its
    // roar bits are 0.
    const DecodedRoom darkSilent = decodeRoomRecord(record(0, 0, 0xC0, 0x40, 0x83, 0));
    EXPECT_TRUE(darkSilent.darkRoom);
    EXPECT_EQ(darkSilent.roarValue, 0) << "the dark room bit is not part of the roar";
    EXPECT_FALSE(darkSilent.enemyGroup);
    EXPECT_EQ(darkSilent.enemyListIndex, 0);
    EXPECT_EQ(darkSilent.enemyQuantityIndex, 3);
}

TEST(DecodeRoomRecord, FieldsWithoutAnEntrySaySo) {
    // Position 4 and code 8 have no list entry, so both decode empty.
    const DecodedRoom both = decodeRoomRecord(record(0x24, 0x24, 0, 0x05, 0, 0x48));
    EXPECT_FALSE(both.itemPosition);
    EXPECT_FALSE(both.specialCode);
    EXPECT_FALSE(decodeRoomRecord(record(0x24, 0x24, 0, 0x05, 0, 0x80)).itemPosition);
    EXPECT_EQ(decodeRoomRecord(record(0x24, 0x24, 0, 0x05, 0, 0x0F)).specialCode, std::nullopt);
    EXPECT_EQ(decodeRoomRecord(record(0x24, 0x24, 0, 0x05, 0, 0x30)).itemPosition, 3);
}

TEST(DecodeRoomRecord, SpecialLayoutsHoldExitsInsteadOfDoors) {
    // Layout 0x7E is 0x3E plus bit 6. The pushable block still decodes, but NS and EW become exits
    // and no doors are given.
    const DecodedRoom tunnel = decodeRoomRecord(record(0x12, 0x7F, 0x6A, 0x7E, 0, 0));
    EXPECT_EQ(tunnel.layoutNumber, kTunnelLayout);
    EXPECT_TRUE(tunnel.pushableBlock);
    EXPECT_FALSE(tunnel.doors);
    EXPECT_EQ(tunnel.tunnelExit1, 0x12);
    EXPECT_EQ(tunnel.tunnelExit2, 0x7F);
    EXPECT_EQ(tunnel.outerColour, 2) << "colours still come from the low bits";

    const DecodedRoom stash = decodeRoomRecord(record(0x05, 0x33, 0x6A, 0x3F, 0, 0));
    EXPECT_FALSE(stash.doors);
    EXPECT_EQ(stash.tunnelExit1, 0x05);
    EXPECT_EQ(stash.tunnelExit2, 0x33) << "unshown, but the room's own if it becomes a tunnel";
}

TEST(EncodeRoomRecord, NormalLayoutCombinesTheFields) {
    RoomFields f;
    f.layoutNumber = 0x29;
    f.enemyListIndex = 63;
    // Default RoomFields encode both door bytes as 0x24. Index 63 writes code 0x3F and leaves
    // layout bit 7 clear.
    EXPECT_EQ(encodeRoomRecord(f), record(0x24, 0x24, 0x3F, 0x29, 0x00, 0x00)) << "index 63: single half";
    f.enemyListIndex = 64;
    f.enemyQuantityIndex = 2;
    f.pushableBlock = true;
    f.darkRoom = true;
    f.roarValue = 2;
    f.itemCode = 0x1F;
    f.specialCode = 4;
    f.itemPosition = 2;
    f.northDoor = highDoorValue(DoorType::Shutters);
    f.southDoor = lowDoorValue(DoorType::Bombable);
    f.eastDoor = lowDoorValue(DoorType::Opened);
    f.westDoor = highDoorValue(DoorType::FakeWallSilent);
    f.outerColour = 1;
    f.innerColour = 3;
    // Index 64 gives code 0 with the group bit, and monster 2 << 6 = 0x80. Layout 0x29 | 0x40 |
    // 0x80 = 0xE9, items 0x80 | 2 << 5 | 0x1F = 0xDF and special 2 << 4 | 4 = 0x24. NS is Shutters
    // in bits 5-7, plus 4 in bits 2-4, plus colour 1, giving 0xF1; EW 0x60 | 0 | 3 = 0x63.
    EXPECT_EQ(encodeRoomRecord(f), record(0xF1, 0x63, 0x80, 0xE9, 0xDF, 0x24));
}

TEST(EncodeRoomRecord, SpecialLayoutsWriteExitsAndFixedBytes) {
    RoomFields f;
    f.layoutNumber = kTunnelLayout;
    f.tunnelExit1 = 0x12;
    f.tunnelExit2 = 0x7F;
    f.enemyListIndex = 100;
    f.enemyQuantityIndex = 3;
    f.pushableBlock = true;
    f.darkRoom = true;
    f.roarValue = 3;
    f.itemCode = 0x16;
    f.specialCode = 5;
    f.itemPosition = 1;
    // The monster byte comes out 0x6A despite index 100 and quantity 3. Pushable, group, dark and
    // roar are dropped, so items 0x16 is the code alone and special 0x15 is position 1, code 5.
    EXPECT_EQ(encodeRoomRecord(f), record(0x12, 0x7F, 0x6A, 0x3E, 0x16, 0x15));

    f.layoutNumber = kItemStashLayout;
    f.tunnelExit1 = 0x05;
    EXPECT_EQ(encodeRoomRecord(f), record(0x05, 0x05, 0x6A, 0x3F, 0x16, 0x15)) << "EW repeats the exit";
}

TEST(EncodeRoomRecord, RefusesFieldsThatWouldSpillIntoTheirNeighbours) {
    // Each lambda changes one field of default RoomFields. Encoding must throw rather than let the
    // extra bits reach the next field.
    const auto refused = [](auto change) {
        RoomFields f;
        change(f);
        EXPECT_THROW(encodeRoomRecord(f), std::invalid_argument);
    };
    refused([](RoomFields& f) { f.layoutNumber = 0x40; });
    refused([](RoomFields& f) { f.enemyListIndex = 128; });
    refused([](RoomFields& f) { f.enemyQuantityIndex = 4; });
    refused([](RoomFields& f) { f.roarValue = 4; });
    refused([](RoomFields& f) { f.itemCode = 0x20; });
    refused([](RoomFields& f) { f.specialCode = 0x10; });
    refused([](RoomFields& f) { f.itemPosition = 0x10; });
    // Door fields hold values already shifted into place. North and west take only bits 5-7, and
    // south and east only bits 2-4.
    refused([](RoomFields& f) { f.northDoor = 0x04; });
    refused([](RoomFields& f) { f.westDoor = 0x21; });
    refused([](RoomFields& f) { f.southDoor = 0x20; });
    refused([](RoomFields& f) { f.eastDoor = 0x02; });
    refused([](RoomFields& f) { f.outerColour = 4; });
    refused([](RoomFields& f) { f.innerColour = 4; });
}

TEST(RoomRecordRoundTrip, NormalRoomsComeBackUnchanged) {
    // Every value of each byte in turn, the others held at a busy normal room.
    const RoomRecord base = record(0xB9, 0x4E, 0x93, 0xD3, 0xA7, 0x25);
    for (int byte = 0; byte < 6; ++byte) {
        for (int v = 0; v < 256; ++v) {
            RoomRecord r = base;
            std::uint8_t* fields[] = {&r.roomNS,     &r.roomWE,    &r.roomMonster,
                                      &r.roomLayout, &r.roomItems, &r.roomSpecial};
            *fields[byte] = static_cast<std::uint8_t>(v);
            const std::uint8_t layout = r.roomLayout & 0x3F;
            // Masking with 0x3F also skips 0x7E, 0xBE and 0xFE, whose pushable and group bits are
            // dropped when encoded.
            if (layout == kTunnelLayout || layout == kItemStashLayout) {
                continue;  // the documented differences, checked below
            }
            ASSERT_EQ(encodeRoomRecord(roomFieldsOf(decodeRoomRecord(r))), r)
                << "byte " << byte << " = " << v;
        }
    }
}

TEST(RoomRecordRoundTrip, DocumentedDifferences) {
    // Special layouts: the monster byte becomes 0x6A, the layout byte loses bits 6-7, the item byte bits 5-7.
    EXPECT_EQ(encodeRoomRecord(roomFieldsOf(decodeRoomRecord(record(0x12, 0x7F, 0x81, 0x7E, 0xE5, 0x3F)))),
              record(0x12, 0x7F, 0x6A, 0x3E, 0x05, 0x3F));
    // For the item stash, EW 0x33 becomes the exit 0x05 and layout 0xBF loses bit 7, while items
    // 0x05 and special 0x20 pass through.
    EXPECT_EQ(encodeRoomRecord(roomFieldsOf(decodeRoomRecord(record(0x05, 0x33, 0x6A, 0xBF, 0x05, 0x20)))),
              record(0x05, 0x05, 0x6A, 0x3F, 0x05, 0x20));
}

// Fields that no list can show (a special code 8-15, a special byte with bit 6 or 7 set) keep the room's own
// bits on their way through the windows, so an untouched room is saved as it was read.
TEST(RoomRecordRoundTrip, FieldsWithoutAnEntryKeepTheRoomsOwnBits) {
    // 0xC3 is position 12, code 3, and 0xFF is 15 and 15. roomFieldsOf still yields these raw
    // nibbles although decoding has no entry for them.
    for (const int special : {0xC3, 0x48, 0x52, 0x0B, 0xFF, 0x80}) {
        const RoomRecord r = record(0x24, 0x24, 0, 5, 0, static_cast<std::uint8_t>(special));
        const RoomFields shown = roomFieldsOf(decodeRoomRecord(r));
        EXPECT_EQ(shown.specialCode, special & 0x0F) << special;
        EXPECT_EQ(shown.itemPosition, special >> 4) << special;
        EXPECT_EQ(encodeRoomRecord(shown), r) << special;
    }
}

// A save writes the bytes the windows show; only the bits a tunnel or item stash has no control for are kept
// as loaded, and only while the room stays a tunnel or item stash.
TEST(EncodeRoomSave, SpecialRoomsKeepTheBitsNoControlShows) {
    struct Case {
        const char* what;
        RoomRecord loaded;
        std::uint8_t layout;  // saved with this layout, nothing else edited
        RoomRecord saved;
    };
    // A tunnel made an item stash copies exit 0x12 into EW and keeps monster 0x81, layout bit 6
    // and item bits 5-7. A normal room made special has no exits, so it writes 0x00 twice and
    // items 0xE3 becomes 0x03. A tunnel made normal gets walls with colours 0x12 & 3 = 2 and 0x34
    // & 3 = 0, so NS 0x26, and layout 7 | 0x40 = 0x47.
    const Case cases[] = {
        {"tunnel as loaded", record(0x12, 0x34, 0x81, 0x7E, 0xE5, 0x3B), 0x3E,
         record(0x12, 0x34, 0x81, 0x7E, 0xE5, 0x3B)},
        {"item stash as loaded", record(0x05, 0x99, 0x23, 0xBF, 0xA5, 0xC4), 0x3F,
         record(0x05, 0x99, 0x23, 0xBF, 0xA5, 0xC4)},
        {"tunnel made an item stash", record(0x12, 0x34, 0x81, 0x7E, 0xE5, 0x3B), 0x3F,
         record(0x12, 0x12, 0x81, 0x7F, 0xE5, 0x3B)},
        {"item stash made a tunnel: its own second exit byte", record(0x05, 0x99, 0x23, 0xBF, 0xA5, 0xC4),
         0x3E, record(0x05, 0x99, 0x23, 0xBE, 0xA5, 0xC4)},
        {"normal room made a tunnel: the special list's choice is written",
         record(0xA6, 0x80, 0x86, 0xD2, 0xE3, 0x25), 0x3E, record(0x00, 0x00, 0x6A, 0x3E, 0x03, 0x25)},
        {"normal room made an item stash", record(0xA6, 0x80, 0x86, 0xD2, 0xE3, 0x25), 0x3F,
         record(0x00, 0x00, 0x6A, 0x3F, 0x03, 0x25)},
        {"tunnel made a normal room", record(0x12, 0x34, 0x81, 0x7E, 0xE5, 0x3B), 0x07,
         record(0x26, 0x24, 0x81, 0x47, 0xE5, 0x3B)},
        {"normal room as loaded", record(0xA6, 0x80, 0x86, 0xD2, 0xE3, 0x25), 0x12,
         record(0xA6, 0x80, 0x86, 0xD2, 0xE3, 0x25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoomFields shown = roomFieldsOf(decodeRoomRecord(c.loaded));
        shown.layoutNumber = c.layout;
        EXPECT_EQ(encodeRoomSave(shown, c.loaded), c.saved);
    }
}

TEST(EncodeRoomSave, EditsOfASpecialRoomAreWritten) {
    const RoomRecord loaded = record(0x12, 0x34, 0x81, 0x7E, 0xE5, 0x3B);
    RoomFields shown = roomFieldsOf(decodeRoomRecord(loaded));
    shown.tunnelExit1 = 0x21;
    shown.tunnelExit2 = 0x43;
    shown.itemCode = 0x1A;
    shown.itemPosition = 1;
    shown.specialCode = 6;
    // Items 0xFA is the loaded bits 5-7 (0xE0) with the new code 0x1A. Monster 0x81 and layout
    // 0x7E stay as loaded.
    EXPECT_EQ(encodeRoomSave(shown, loaded), record(0x21, 0x43, 0x81, 0x7E, 0xFA, 0x16));

    // An item stash writes its exit twice, as it was loaded; a second exit byte of its own stays.
    const RoomRecord stash = record(0x72, 0x72, 0x6A, 0x3F, 0x05, 0x20);
    shown = roomFieldsOf(decodeRoomRecord(stash));
    shown.tunnelExit1 = 0x05;
    EXPECT_EQ(encodeRoomSave(shown, stash), record(0x05, 0x05, 0x6A, 0x3F, 0x05, 0x20));
    const RoomRecord oddStash = record(0x72, 0xC1, 0x6A, 0x3F, 0x05, 0x20);
    // shown still carries exit 2 as 0x72, yet EW keeps the loaded 0xC1, which differs from that
    // stash's NS.
    EXPECT_EQ(encodeRoomSave(shown, oddStash), record(0x05, 0xC1, 0x6A, 0x3F, 0x05, 0x20));
    // Fields out of range are refused as encodeRoomRecord refuses them.
    shown.itemCode = 0x20;
    EXPECT_THROW(encodeRoomSave(shown, loaded), std::invalid_argument);
}

}  // namespace
}  // namespace varnel
