/*
 * Reads one room of the text form of an image into the four bytes of a RoomRecord, through either
 * kind of Place, so that the quick and the exact reading share every check. readRoom reads the
 * layout first, because its kind decides which keys a room may have and what its door bytes hold.
 * readDoorBytes then fills roomNS and roomWE with doors and colours, or with exits. readEntry
 * checks each list entry against its name before the values are packed into the bytes.
 */
#include "romdata/json/image_json_rooms.h"

#include "romdata/codecs.h"
#include "romdata/json/dom_place.h"
#include "romdata/json/image_json.h"
#include "romdata/json/image_json_format.h"
#include "romdata/json/json_place.h"
#include "romdata/json/shown_text.h"
#include "romdata/name_tables.h"
#include "romdata/side.h"

#include <algorithm>

namespace varnel::image_json {

namespace {

using json_reading::quoted;

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The fields of every kind of room, in the order the export writes them: a room of columns has its doors and
// colours, a tunnel its exits and an item stash its exit, where the others hold theirs.
enum RoomKey : std::uint8_t {
    kLayoutKey,
    kDoorsKey,
    kOuterColourKey,
    kInnerColourKey,
    kExitsKey,
    kExitKey,
    kSecondExitKey,
    kEnemyKey,
    kEnemyQuantityKey,
    kItemKey,
    kItemPositionKey,
    kSpecialKey,
    kSpecialHighBitsKey,
    kRoarKey,
    kPushableBlockKey,
    kDarkRoomKey,
};
constexpr std::array kRoomKeys = {key::kLayout,          key::kDoors, key::kOuterColour,   key::kInnerColour,
                                  key::kExits,           key::kExit,  key::kSecondExit,    key::kEnemy,
                                  key::kEnemyQuantity,   key::kItem,  key::kItemPosition,  key::kSpecial,
                                  key::kSpecialHighBits, key::kRoar,  key::kPushableBlock, key::kDarkRoom};
// RoomKey values index kRoomKeys, so adding a key to one without the other stops the build, as
// does passing the most a Fields can hold.
static_assert(kRoomKeys.size() == kDarkRoomKey + 1 && kRoomKeys.size() <= json_reading::Fields::kMost);

// Each key becomes the bit at its enum value, so {kLayoutKey, kDoorsKey} gives 0b11; the highest
// key, kDarkRoomKey, is 15 and fits the 32 bits.
constexpr std::uint32_t bits(std::initializer_list<RoomKey> keys) {
    std::uint32_t mask = 0;
    for (const RoomKey key : keys) {
        mask |= 1U << key;
    }
    return mask;
}
constexpr std::uint32_t kEveryRoomKey =
    bits({kLayoutKey, kEnemyKey, kEnemyQuantityKey, kItemKey, kItemPositionKey, kSpecialKey,
          kSpecialHighBitsKey, kRoarKey, kPushableBlockKey, kDarkRoomKey});

// Columns and None both fall through to the doors and colours, so only layouts 3E and 3F get exits
// instead.
std::uint32_t roomKeysFor(LayoutKind kind) {
    switch (kind) {
        case LayoutKind::Tunnel:
            return kEveryRoomKey | bits({kExitsKey});
        case LayoutKind::ItemStash:
            return kEveryRoomKey | bits({kExitKey, kSecondExitKey});
        case LayoutKind::Columns:
        case LayoutKind::None:
            break;
    }
    return kEveryRoomKey | bits({kDoorsKey, kOuterColourKey, kInnerColourKey});
}

// Names the room in the message for a key its layout does not allow.
std::string roomKind(std::uint8_t layout) {
    switch (layoutKindOf(layout)) {
        case LayoutKind::Tunnel:
            return "a tunnel room (layout 3E)";
        case LayoutKind::ItemStash:
            return "an item stash room (layout 3F)";
        case LayoutKind::Columns:
        case LayoutKind::None:
            break;
    }
    return "a room with layout " + byteToHex(layout);
}

// A list the entries of a room refer to, by the name messages give it.
struct List {
    const std::vector<std::string_view>& names;
    // The highest entry number accepted; it may be past the end of names, since some entries have
    // no name.
    int last;
    std::string_view name;
};

// The entry number decides; a name beside it must be that entry's, so that a number edited without its name
// (or the other way round) is caught rather than guessed at: the lists repeat some names.
template <class Place>
unsigned readEntry(const Place& place, const List& list) {
    constexpr std::array<std::string_view, 2> kKeys = {key::kEntry, key::kName};
    const auto fields = place.fields(kKeys);
    fields.allowOnly(0b11, [&] { return "an entry of the " + std::string(list.name); });
    // The entry number is required, and one outside 0 to last is refused here.
    const auto number = static_cast<unsigned>(fields[0].integer(0, list.last));
    if (const auto name = fields.optional(1)) {
        const std::string_view text = name->text();
        // Checked before indexing, so a numbered entry past the names is reported and never read
        // past the vector.
        if (number >= list.names.size()) {
            name->fail("entry " + std::to_string(number) + " of the " + std::string(list.name) +
                       " has no name; leave the name out");
        }
        if (text != list.names[number]) {
            name->fail(
                quoted(text) + " is not the name of entry " + std::to_string(number) + " of the " +
                std::string(list.name) + ", which is " + inQuotes(list.names[number]) +
                "; the entry number decides, so correct the number or the name, or leave the name out");
        }
    }
    return number;
}

template <class Place>
std::uint8_t readDoor(const Place& place, Side side) {
    // Stays -1 when the value is neither a known name nor a number, which leads to the message
    // below.
    int code = -1;
    if (place.isString()) {
        const auto& names = kDoorNames;
        const auto found = std::find(names.begin(), names.end(), place.text());
        // The unnamed slot is skipped, so code 6 can only be given as a number.
        if (found != names.end() && !found->empty()) {
            code = static_cast<int>(found - names.begin());
        }
    } else if (place.isInteger()) {
        code = place.integer(0, 7);
    }
    if (code < 0) {
        std::string names;
        for (const std::string_view name : kDoorNames) {
            // Each named type is followed by ", ", so the message reads on into "or a number from
            // 0 to 7".
            names += name.empty() ? "" : inQuotes(name) + ", ";
        }
        place.fail("must be a door type, one of " + names + "or a number from 0 to 7, not " +
                   place.describe());
    }
    return doorValue(static_cast<DoorType>(code), side);
}

// The bytes that hold doors and colours in other rooms hold the exits of a tunnel or an item stash.
template <class Fields>
void readDoorBytes(const Fields& room, std::uint8_t layout, RoomRecord& r) {
    switch (layoutKindOf(layout)) {
        case LayoutKind::Tunnel: {
            const auto exits = room[kExitsKey];
            exits.requireArray(2, "exits (room numbers)");
            std::array<std::uint8_t, 2> bytes{};
            exits.forEachElement([&](std::size_t i, const auto& exit) { bytes[i] = exit.hexByte(); });
            r.roomNS = bytes[0];
            r.roomWE = bytes[1];
            return;
        }
        case LayoutKind::ItemStash: {
            r.roomNS = room[kExitKey].hexByte();
            const auto second = room.optional(kSecondExitKey);
            // Without a second exit, the west-east byte repeats the first, since the writer leaves
            // it out only when the two are equal.
            r.roomWE = second ? second->hexByte() : r.roomNS;
            return;
        }
        case LayoutKind::Columns:
        case LayoutKind::None:
            break;
    }
    // Built once, in kSides order, so doors[i] below is the door of kSides[i].
    static const std::array<std::string_view, 4> sides = {sideName(kSides[0]), sideName(kSides[1]),
                                                          sideName(kSides[2]), sideName(kSides[3])};
    const auto doorsPlace = room[kDoorsKey];
    const auto doors = doorsPlace.fields(sides);
    doors.allowAll("the doors");
    std::array<std::uint8_t, 4> values{};
    for (std::size_t i = 0; i < kSides.size(); ++i) {
        // Stored by sideIndex rather than by i, so the order of kSides and the order of the values
        // need not match.
        values[sideIndex(kSides[i])] = readDoor(doors[i], kSides[i]);
    }
    const auto colour = [&](RoomKey key) { return static_cast<std::uint8_t>(room[key].integer(0, 3)); };
    // North and south are ORed with the outer colour into one byte, and west and east with the
    // inner colour into the other.
    r.roomNS = static_cast<std::uint8_t>(values[sideIndex(Side::North)] | values[sideIndex(Side::South)] |
                                         colour(kOuterColourKey));
    r.roomWE = static_cast<std::uint8_t>(values[sideIndex(Side::West)] | values[sideIndex(Side::East)] |
                                         colour(kInnerColourKey));
}

}  // namespace

Lists roomLists() {
    return {monsterComboEntries(), itemListEntries(), specComboEntries(), roarComboEntries()};
}

template <class Place>
RoomRecord readRoom(const Place& place, const Lists& lists) {
    const auto room = place.fields(kRoomKeys);
    // Capped at 3F because bits 6 and 7 of the layout byte carry the pushable block and the enemy
    // group; allowOnly waits for it so that a stray key is named against this room's kind.
    const std::uint8_t layout =
        room[kLayoutKey].hexByte(0x3F, "a layout number from \"00\" to \"3F\" in quotes");
    room.allowOnly(roomKeysFor(layoutKindOf(layout)), [layout] { return roomKind(layout); });
    RoomRecord r;
    readDoorBytes(room, layout, r);

    const unsigned enemy = readEntry(room[kEnemyKey], {lists.enemies, 127, "enemy list"});
    const auto quantityPlace = room[kEnemyQuantityKey];
    const auto& quantities = kEnemyQuantities;
    // Any other value, a text or a number, is told the four the lists offer.
    const std::optional<int> quantity = quantityPlace.integerIn(0, 255);
    const auto found =
        quantity ? std::find(quantities.begin(), quantities.end(), *quantity) : quantities.end();
    if (found == quantities.end()) {
        const bool fraction = quantityPlace.isNumber() && !quantityPlace.isInteger();
        quantityPlace.fail(std::string("must be 3, 5, 6 or 8") + (fraction ? ", a whole number" : "") +
                           ", not " + quantityPlace.describe());
    }
    // The index 0-3 goes into bits 6 and 7 of the enemy byte.
    const auto quantityIndex = static_cast<unsigned>(found - quantities.begin());
    const unsigned item = readEntry(room[kItemKey], {lists.items, 31, "item list"});
    // Written 1 to 4, stored 0 to 3.
    const auto position = static_cast<unsigned>(room[kItemPositionKey].integer(1, 4) - 1);
    const unsigned special = readEntry(room[kSpecialKey], {lists.specials, kLastSpecialCode, "special list"});
    const auto highPlace = room.optional(kSpecialHighBitsKey);
    // An absent field means 0, as the writer leaves it out only there.
    const auto high = static_cast<unsigned>(highPlace ? highPlace->integer(0, 3) : 0);
    const unsigned roar = readEntry(room[kRoarKey], {lists.roars, 3, "roar list"});
    const bool pushable = room[kPushableBlockKey].boolean();
    const bool dark = room[kDarkRoomKey].boolean();

    // The enemy list index is spread over two bytes: its low six bits in the enemy byte, the group half in
    // bit 7 of the layout byte.
    r.roomMonster = static_cast<std::uint8_t>((enemy & 0x3FU) | quantityIndex << 6U);
    r.roomLayout = static_cast<std::uint8_t>(layout | (enemy >= 64 ? 0x80U : 0U) | (pushable ? 0x40U : 0U));
    // Item 0-31 fills bits 0-4, roar 0-3 bits 5-6, and the dark room flag bit 7.
    r.roomItems = static_cast<std::uint8_t>(item | roar << 5U | (dark ? 0x80U : 0U));
    // Special 0-15 fills bits 0-3, the item position bits 4-5 and the high bits 6-7.
    r.roomSpecial = static_cast<std::uint8_t>(special | position << 4U | high << 6U);
    return r;
}

// The template is defined in this file, so both Place types the readers use are instantiated here.
template RoomRecord readRoom(const json_reading::Place&, const Lists&);
template RoomRecord readRoom(const json_reading::DomPlace&, const Lists&);

}  // namespace varnel::image_json
