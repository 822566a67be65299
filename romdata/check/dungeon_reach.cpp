#include "romdata/check/dungeon_reach.h"
#include "romdata/room_set_cache.h"

#include <utility>

namespace varnel {

namespace {

constexpr bool onGrid(std::uint8_t room) {
    return room < kRoomsPerSet;
}

// The exits of the tunnels named in the stair list, as pairs the player walks between both ways.
struct TunnelLinks {
    std::array<std::pair<std::uint8_t, std::uint8_t>, 10> pairs{};
    std::size_t count = 0;
};

TunnelLinks tunnelLinks(const SetRooms& rooms, const LevelRecord& level) {
    TunnelLinks links;
    for (const std::uint8_t stair : level.stairs) {
        if (!onGrid(stair)) {
            continue;
        }
        const CheckedRoom room = rooms[stair];
        if (room.kind == LayoutKind::Tunnel && onGrid(room.roomNS) && onGrid(room.roomWE)) {
            links.pairs[links.count++] = {room.roomNS, room.roomWE};
        }
    }
    return links;
}

// The passages among the two sides whose doors a byte of the "NS" or "EW" table holds, for every value of
// the byte: looked up rather than worked out for each of the 512 rooms.
constexpr std::array<SideFlags, 256> passagesOfDoorByte(Side high, Side low) {
    std::array<SideFlags, 256> passages{};
    for (unsigned value = 0; value < passages.size(); ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        passages[value] = static_cast<SideFlags>((isPassage(doorTypeOf(byte, high)) ? sideFlag(high) : 0) |
                                                 (isPassage(doorTypeOf(byte, low)) ? sideFlag(low) : 0));
    }
    return passages;
}
constexpr std::array<SideFlags, 256> kNorthSouthPassages = passagesOfDoorByte(Side::North, Side::South);
constexpr std::array<SideFlags, 256> kWestEastPassages = passagesOfDoorByte(Side::West, Side::East);

// The rooms whose side is the edge of the grid, by sideIndex: the top row, the bottom row, the east column,
// the west column.
constexpr std::array<RoomMask, 4> kEdges = {
    RoomMask::of(0xFFFF, 0),
    RoomMask::of(0, 0xFFFF000000000000),
    RoomMask::of(0x8000800080008000, 0x8000800080008000),
    RoomMask::of(0x0001000100010001, 0x0001000100010001),
};

// One half of a set's masks, rooms 0x00-0x3F or 0x40-0x7F.
struct HalfMasks {
    std::array<std::uint64_t, 4> passages{};  // by sideIndex
    std::uint64_t doors = 0;
    std::uint64_t special = 0;
};

// The bits a room gives the masks, in one byte: its passages (bit sideIndex), then whether it has doors, then
// whether its layout is no columns layout.
constexpr unsigned kDoorsBit = 4;
constexpr unsigned kSpecialBit = 5;

// For each layout byte: the passages a room keeps (all of them, or none for the tunnel and the item stash),
// and its bits for having doors and for having no columns layout.
struct LayoutBits {
    std::array<std::uint8_t, 256> keep{};
    std::array<std::uint8_t, 256> kind{};
};

constexpr LayoutBits layoutBits() {
    LayoutBits bits;
    for (unsigned byte = 0; byte < 256; ++byte) {
        const std::uint8_t layout =
            layoutNumberOf(RoomRecord{0, 0, 0, static_cast<std::uint8_t>(byte), 0, 0});
        const bool hasDoors = !isSpecialLayout(layout);
        bits.keep[byte] = hasDoors ? kAllSides : 0;
        bits.kind[byte] =
            static_cast<std::uint8_t>(unsigned{hasDoors} << kDoorsBit |
                                      unsigned{layoutKindOf(layout) != LayoutKind::Columns} << kSpecialBit);
    }
    return bits;
}
constexpr LayoutBits kLayoutBits = layoutBits();

// All looked up: this runs for every room of an image.
std::uint8_t roomBits(const RoomRecord& record) {
    static_assert(sideFlag(Side::North) == 1 && sideFlag(Side::South) == 2 && sideFlag(Side::East) == 4 &&
                  sideFlag(Side::West) == 8);
    const unsigned passages = kNorthSouthPassages[record.roomNS] | kWestEastPassages[record.roomWE];
    return static_cast<std::uint8_t>((passages & kLayoutBits.keep[record.roomLayout]) |
                                     kLayoutBits.kind[record.roomLayout]);
}

// Half of the rooms: the bytes of eight rooms side by side in a word, then bit k of each of the eight
// gathered into one byte by a multiplication, for each of the six bits, which costs less than setting each
// mask's bit room by room. This runs for all 512 rooms of an image; the rooms themselves are looked at only
// where the masks point.
HalfMasks readHalf(std::span<const RoomRecord, kRoomsPerSet / 2> records) {
    constexpr std::uint64_t kLowBits = 0x0101010101010101;
    constexpr std::uint64_t kGather = 0x0102040810204080;  // bit 0 of byte i to bit 56 + i
    std::array<std::uint8_t, kRoomsPerSet / 2> bytes{};
    for (std::size_t room = 0; room < bytes.size(); ++room) {
        bytes[room] = roomBits(records[room]);
    }
    std::array<std::uint64_t, 6> masks{};
    for (unsigned group = 0; group < 8; ++group) {
        const std::uint8_t* b = bytes.data() + 8 * group;
        // Spelt out, so that the compiler makes it one load where bytes lie in this order.
        const std::uint64_t eight = std::uint64_t{b[0]} | std::uint64_t{b[1]} << 8 |
                                    std::uint64_t{b[2]} << 16 | std::uint64_t{b[3]} << 24 |
                                    std::uint64_t{b[4]} << 32 | std::uint64_t{b[5]} << 40 |
                                    std::uint64_t{b[6]} << 48 | std::uint64_t{b[7]} << 56;
        for (unsigned bit = 0; bit < masks.size(); ++bit) {
            masks[bit] |= ((eight >> bit & kLowBits) * kGather >> 56) << (8 * group);
        }
    }
    return {{masks[0], masks[1], masks[2], masks[3]}, masks[kDoorsBit], masks[kSpecialBit]};
}

}  // namespace

CheckedRoom checkedRoom(const RoomRecord& record) {
    CheckedRoom room;
    room.layoutNumber = layoutNumberOf(record);
    room.kind = layoutKindOf(room.layoutNumber);
    room.roomNS = record.roomNS;
    room.roomWE = record.roomWE;
    if (room.hasDoors()) {
        room.passages =
            static_cast<SideFlags>(kNorthSouthPassages[record.roomNS] | kWestEastPassages[record.roomWE]);
        room.walls = static_cast<SideFlags>(~room.passages & kAllSides);
    }
    return room;
}

SetRooms readSetRooms(std::span<const RoomRecord, kRoomsPerSet> records) {
    SetRooms set{records, {}, {}, {}, {}};
    const HalfMasks low = readHalf(records.first<64>());
    const HalfMasks high = readHalf(records.last<64>());
    const RoomMask doors = RoomMask::of(low.doors, high.doors);
    for (std::size_t side = 0; side < 4; ++side) {
        const RoomMask through = RoomMask::of(low.passages[side], high.passages[side]);
        set.inward[side] = through & ~kEdges[side];
        set.outward[side] = through & kEdges[side];
        set.walls[side] = doors & ~through;
    }
    set.special = RoomMask::of(low.special, high.special);
    return set;
}

std::array<RoomMask, 4> oneWayPassages(const SetRooms& rooms) {
    const auto inward = [&](Side side) { return rooms.inward[sideIndex(side)]; };
    const auto walls = [&](Side side) { return rooms.walls[sideIndex(side)]; };
    std::array<RoomMask, 4> oneWay{};
    oneWay[sideIndex(Side::North)] = inward(Side::North) & walls(Side::South).raised(kMapColumns);
    oneWay[sideIndex(Side::South)] = inward(Side::South) & walls(Side::North).lowered(kMapColumns);
    oneWay[sideIndex(Side::East)] = inward(Side::East) & walls(Side::West).lowered(1);
    oneWay[sideIndex(Side::West)] = inward(Side::West) & walls(Side::East).raised(1);
    return oneWay;
}

RoomMask reachableRooms(const SetRooms& rooms, const LevelRecord& level) {
    RoomMask reached;
    if (!onGrid(level.entrance)) {
        return reached;
    }
    const TunnelLinks links = tunnelLinks(rooms, level);
    const auto through = [&](Side side) { return rooms.inward[sideIndex(side)]; };
    // Spreads one step through every passage of every room reached, until a step reaches nothing new.
    reached.add(level.entrance);
    for (;;) {
        RoomMask next = reached | (reached & through(Side::North)).lowered(kMapColumns) |
                        (reached & through(Side::South)).raised(kMapColumns) |
                        (reached & through(Side::East)).raised(1) |
                        (reached & through(Side::West)).lowered(1);
        if (next == reached) {
            // Nothing more through doors: through the tunnels, if they lead anywhere new.
            for (std::size_t i = 0; i < links.count; ++i) {
                const auto [exit1, exit2] = links.pairs[i];
                if (next.has(exit1) || next.has(exit2)) {
                    next.add(exit1);
                    next.add(exit2);
                }
            }
            if (next == reached) {
                break;
            }
        }
        reached = next;
    }
    // The stair rooms themselves, reached from an exit; none leads further.
    for (const std::uint8_t stair : level.stairs) {
        if (!onGrid(stair)) {
            continue;
        }
        const CheckedRoom room = rooms[stair];
        const auto reachedExit = [&](std::uint8_t exit) { return onGrid(exit) && reached.has(exit); };
        const bool tunnel = room.kind == LayoutKind::Tunnel;
        if ((tunnel || room.kind == LayoutKind::ItemStash) &&
            (reachedExit(room.roomNS) || (tunnel && reachedExit(room.roomWE)))) {
            reached.add(stair);
        }
    }
    return reached;
}

}  // namespace varnel
