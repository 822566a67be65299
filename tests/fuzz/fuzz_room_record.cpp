// The room record codec on any six bytes, and on any fields the windows could hand it.

#include "romdata/room_record.h"
#include "tests/fuzz/fuzzing.h"

#include <stdexcept>

using varnel::fuzz::require;

namespace {

using namespace varnel;

// The tunnel and item-stash layouts encode a room differently from every other layout.
bool isSpecial(std::uint8_t layout) {
    return layout == kTunnelLayout || layout == kItemStashLayout;
}

// Decodes a raw record, checks each field's range, then encodes the shown fields again and
// compares the result with the original record.
void recordRoundTrips(const RoomRecord& r) {
    const DecodedRoom d = decodeRoomRecord(r);
    require(d.layoutNumber <= 0x3F && d.outerColour <= 3 && d.innerColour <= 3 && d.enemyCode <= 63 &&
                d.enemyQuantityIndex <= 3 && d.enemyListIndex <= 127 && d.itemCode <= 31 && d.roarValue <= 3,
            "every decoded field is in its range");
    // Only normal layouts carry doors. The special layouts leave the decoded doors empty.
    require(d.doors.has_value() != isSpecial(d.layoutNumber), "doors exactly for the normal layouts");
    const RoomRecord e = encodeRoomRecord(roomFieldsOf(d));  // must not throw: decoded fields fit
    // A second decode and encode must reproduce e, even where e differs from r.
    require(encodeRoomRecord(roomFieldsOf(decodeRoomRecord(e))) == e, "encoding what was shown is stable");
    // For a normal room every bit must come back. For a special room only the exits, enemy and
    // layout are checked.
    if (!isSpecial(d.layoutNumber)) {
        // Fields without a list entry keep the room's own bits, so every normal room survives unedited.
        require(e == r, "a normal room is written back as it was read");
        return;
    }
    require(e.roomNS == r.roomNS, "exit 1 survives");
    // A tunnel keeps its second exit. An item stash writes its first exit into roomWE too.
    require(e.roomWE == (d.layoutNumber == kTunnelLayout ? r.roomWE : r.roomNS),
            "exit 2 is kept or mirrored");
    require(e.roomMonster == kSpecialLayoutMonster && e.roomLayout == d.layoutNumber,
            "a special layout writes its fixed enemy and the bare layout number");
}

// Builds fields with masks one bit wider than each range, so that roughly half the draws overflow
// and must be refused.
void fieldsRoundTrip(fuzz::FuzzInput& in) {
    RoomFields f;
    f.layoutNumber = in.byte() & 0x7F;
    f.enemyListIndex = in.byte();
    f.enemyQuantityIndex = in.byte() & 7;
    f.pushableBlock = (in.byte() & 1) != 0;
    f.darkRoom = (in.byte() & 1) != 0;
    f.roarValue = in.byte() & 7;
    f.itemCode = in.byte() & 0x3F;
    f.specialCode = in.byte() & 0x1F;
    f.itemPosition = in.byte() & 0x1F;
    f.northDoor = in.byte();
    f.southDoor = in.byte();
    f.eastDoor = in.byte();
    f.westDoor = in.byte();
    f.outerColour = in.byte() & 7;
    f.innerColour = in.byte() & 7;
    f.tunnelExit1 = in.byte();
    f.tunnelExit2 = in.byte();
    // The limits encodeRoomRecord must accept exactly. North and west doors may use only bits 5 to
    // 7, and south and east doors only bits 2 to 4. For example, southDoor 0x20 does not fit.
    const bool fits = f.layoutNumber <= 0x3F && f.enemyListIndex <= 127 && f.enemyQuantityIndex <= 3 &&
                      f.roarValue <= 3 && f.itemCode <= 31 && f.specialCode <= 15 && f.itemPosition <= 15 &&
                      (f.northDoor & 0x1F) == 0 && (f.westDoor & 0x1F) == 0 && (f.southDoor & ~0x1C) == 0 &&
                      (f.eastDoor & ~0x1C) == 0 && f.outerColour <= 3 && f.innerColour <= 3;
    RoomRecord r;
    try {
        // A field that does not fit is expected to raise std::invalid_argument instead of being
        // masked.
        r = encodeRoomRecord(f);
    } catch (const std::invalid_argument&) {
        require(!fits, "fields that fit their bits are encoded");
        return;
    }
    require(fits, "a field that does not fit its bits is refused, not spilled into its neighbours");
    const DecodedRoom d = decodeRoomRecord(r);
    require(d.layoutNumber == f.layoutNumber && d.itemCode == f.itemCode, "layout and item read back");
    // A special layout decodes only its layout, item and exit, so only those can be compared.
    if (isSpecial(f.layoutNumber)) {
        require(d.tunnelExit1 == f.tunnelExit1, "exit 1 reads back");
        return;
    }
    const RoomFields shown = roomFieldsOf(d);
    require(shown.enemyListIndex == f.enemyListIndex && shown.enemyQuantityIndex == f.enemyQuantityIndex &&
                shown.pushableBlock == f.pushableBlock && shown.darkRoom == f.darkRoom &&
                shown.roarValue == f.roarValue && shown.northDoor == f.northDoor &&
                shown.southDoor == f.southDoor && shown.eastDoor == f.eastDoor &&
                shown.westDoor == f.westDoor && shown.outerColour == f.outerColour &&
                shown.innerColour == f.innerColour && shown.itemPosition == f.itemPosition,
            "every field of a normal room reads back");
    require(shown.specialCode == f.specialCode, "the special code reads back, with or without a list entry");
    // Codes 8 to 15 still read back through roomFieldsOf, but the decoded optional must then be
    // empty.
    require(f.specialCode > 7 ? !d.specialCode : d.specialCode == f.specialCode,
            "only special codes 0-7 have a list entry");
}

}  // namespace

// Fewer than six input bytes leave the record's tail zero.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    varnel::fuzz::FuzzInput in(data, size);
    const auto b = in.bytes(6);
    RoomRecordBytes bytes{};
    std::copy(b.begin(), b.end(), bytes.begin());
    recordRoundTrips(recordFromBytes(bytes));
    // recordFromBytes and recordBytes must be exact inverses on all six bytes.
    require(recordBytes(recordFromBytes(bytes)) == bytes, "record and bytes convert both ways");
    fieldsRoundTrip(in);
    return 0;
}
