// The reading half of the text form of an image: the whole text is checked and turned into the records'
// bytes before anything of the image is touched.

#include "romdata/codecs.h"
#include "romdata/json/image_json.h"
#include "romdata/json/image_json_format.h"
#include "romdata/json/json_reading.h"
#include "romdata/name_tables.h"
#include "romdata/room_record.h"
#include "romdata/room_set_cache.h"
#include "romdata/side.h"

#include <algorithm>

namespace varnel {

namespace {

using json_reading::Document;
using json_reading::Place;
namespace key = image_json::key;

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The keys of an object that holds a numbered series: the room sets "1" to "4", the rooms "00" to "7F"...
struct Series {
    int count = 0;
    bool hex = false;  // two upper-case hexadecimal digits from "00"; else one digit from "1"
    std::string_view members;

    std::string name(int index) const {
        return hex ? byteToHex(static_cast<std::uint8_t>(index)) : std::to_string(index + 1);
    }
    // Only the names exactly as name() writes them: "3a", "03" or " 3" name nothing.
    std::optional<int> indexOf(std::string_view key) const {
        const auto digit = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        int index = -1;
        if (hex && key.size() == 2 && digit(key[0]) >= 0 && digit(key[1]) >= 0) {
            index = 16 * digit(key[0]) + digit(key[1]);
        } else if (!hex && key.size() == 1 && digit(key[0]) >= 1 && digit(key[0]) <= 9) {
            index = digit(key[0]) - 1;
        }
        if (index < 0 || index >= count) {
            return std::nullopt;
        }
        return index;
    }
    std::string range() const { return inQuotes(name(0)) + " to " + inQuotes(name(count - 1)); }
};

// Every member exactly once, in any order; `read` gets them in the order of the text.
template <class Read>
void readSeries(const Place& place, const Series& series, Read read) {
    std::vector<bool> seen(static_cast<std::size_t>(series.count));
    place.forEachField([&](std::string_view name, const Place& value) {
        const auto index = series.indexOf(name);
        if (!index) {
            value.fail(inQuotes(name) + " is not one of the " + std::string(series.members) + ", " +
                       series.range());
        }
        seen[static_cast<std::size_t>(*index)] = true;
        read(*index, value);
    });
    const auto missing = std::find(seen.begin(), seen.end(), false);
    if (missing != seen.end()) {
        const int index = static_cast<int>(missing - seen.begin());
        throw ImageJsonError(json_reading::childPointer(place.pointer(), series.name(index)),
                             "this one is missing: all the " + std::string(series.members) + " " +
                                 series.range() + " must be there");
    }
}

struct Lists {
    std::vector<std::string_view> enemies = monsterComboEntries();
    std::vector<std::string_view> items = itemListEntries();
    std::vector<std::string_view> specials = specComboEntries();
    std::vector<std::string_view> roars = roarComboEntries();
};

// The entry number decides; a name beside it must be that entry's, so that a number edited without its name
// (or the other way round) is caught rather than guessed at: the lists repeat some names.
unsigned readEntry(const Place& place, const std::vector<std::string_view>& names, int last,
                   std::string_view list) {
    constexpr std::array<std::string_view, 2> kKeys = {key::kEntry, key::kName};
    place.requireObject(kKeys, "an entry of the " + std::string(list));
    const auto number = static_cast<unsigned>(place.field(key::kEntry).integer(0, last));
    if (const auto name = place.optionalField(key::kName)) {
        const std::string_view text = name->text();
        if (number >= names.size()) {
            name->fail("entry " + std::to_string(number) + " of the " + std::string(list) +
                       " has no name; leave the name out");
        }
        if (text != names[number]) {
            name->fail(
                inQuotes(text) + " is not the name of entry " + std::to_string(number) + " of the " +
                std::string(list) + ", which is " + inQuotes(names[number]) +
                "; the entry number decides, so correct the number or the name, or leave the name out");
        }
    }
    return number;
}

std::uint8_t readDoor(const Place& place, Side side) {
    int code = -1;
    if (place.isString()) {
        const auto& names = image_json::kDoorNames;
        const auto found = std::find(names.begin(), names.end(), place.text());
        if (found != names.end() && !found->empty()) {
            code = static_cast<int>(found - names.begin());
        }
    } else if (place.isInteger()) {
        code = place.integer(0, 7);
    }
    if (code < 0) {
        std::string names;
        for (const std::string_view name : image_json::kDoorNames) {
            names += name.empty() ? "" : inQuotes(name) + ", ";
        }
        place.fail("must be a door type, one of " + names + "or a number from 0 to 7, not " +
                   place.describe());
    }
    return doorValue(static_cast<DoorType>(code), side);
}

// The fields of each kind of room, in the order the export writes them.
constexpr std::array kColumnsRoomKeys = {
    key::kLayout,        key::kDoors,         key::kOuterColour,  key::kInnerColour, key::kEnemy,
    key::kEnemyQuantity, key::kItem,          key::kItemPosition, key::kSpecial,     key::kSpecialHighBits,
    key::kRoar,          key::kPushableBlock, key::kDarkRoom};
constexpr std::array kTunnelKeys = {key::kLayout, key::kExits,         key::kEnemy,   key::kEnemyQuantity,
                                    key::kItem,   key::kItemPosition,  key::kSpecial, key::kSpecialHighBits,
                                    key::kRoar,   key::kPushableBlock, key::kDarkRoom};
constexpr std::array kItemStashKeys = {key::kLayout,       key::kExit,          key::kSecondExit,
                                       key::kEnemy,        key::kEnemyQuantity, key::kItem,
                                       key::kItemPosition, key::kSpecial,       key::kSpecialHighBits,
                                       key::kRoar,         key::kPushableBlock, key::kDarkRoom};

std::span<const std::string_view> roomKeysFor(LayoutKind kind) {
    switch (kind) {
        case LayoutKind::Tunnel:
            return kTunnelKeys;
        case LayoutKind::ItemStash:
            return kItemStashKeys;
        case LayoutKind::Columns:
        case LayoutKind::None:
            break;
    }
    return kColumnsRoomKeys;
}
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

// The bytes that hold doors and colours in other rooms hold the exits of a tunnel or an item stash.
void readDoorBytes(const Place& room, std::uint8_t layout, RoomRecord& r) {
    switch (layoutKindOf(layout)) {
        case LayoutKind::Tunnel: {
            const Place exits = room.field(key::kExits);
            exits.requireArray(2, "exits (room numbers)");
            r.roomNS = exits.element(0).hexByte();
            r.roomWE = exits.element(1).hexByte();
            return;
        }
        case LayoutKind::ItemStash: {
            r.roomNS = room.field(key::kExit).hexByte();
            const auto second = room.optionalField(key::kSecondExit);
            r.roomWE = second ? second->hexByte() : r.roomNS;
            return;
        }
        case LayoutKind::Columns:
        case LayoutKind::None:
            break;
    }
    const Place doors = room.field(key::kDoors);
    std::vector<std::string_view> sides;
    for (const Side side : kSides) {
        sides.push_back(sideName(side));
    }
    doors.requireObject(sides, "the doors");
    std::array<std::uint8_t, 4> values{};
    for (const Side side : kSides) {
        values[sideIndex(side)] = readDoor(doors.field(sideName(side)), side);
    }
    const auto colour = [&](std::string_view name) {
        return static_cast<std::uint8_t>(room.field(name).integer(0, 3));
    };
    r.roomNS = static_cast<std::uint8_t>(values[sideIndex(Side::North)] | values[sideIndex(Side::South)] |
                                         colour(key::kOuterColour));
    r.roomWE = static_cast<std::uint8_t>(values[sideIndex(Side::West)] | values[sideIndex(Side::East)] |
                                         colour(key::kInnerColour));
}

RoomRecord readRoom(const Place& room, const Lists& lists) {
    room.requireObject();
    const std::uint8_t layout =
        room.field(key::kLayout).hexByte(0x3F, "a layout number from \"00\" to \"3F\" in quotes");
    room.requireObject(roomKeysFor(layoutKindOf(layout)), roomKind(layout));
    RoomRecord r;
    readDoorBytes(room, layout, r);

    const unsigned enemy = readEntry(room.field(key::kEnemy), lists.enemies, 127, "enemy list");
    const Place quantityPlace = room.field(key::kEnemyQuantity);
    const int quantity = quantityPlace.integer(0, 255);
    const auto& quantities = image_json::kEnemyQuantities;
    const auto found = std::find(quantities.begin(), quantities.end(), quantity);
    if (found == quantities.end()) {
        quantityPlace.fail("must be 3, 5, 6 or 8, not " + std::to_string(quantity));
    }
    const auto quantityIndex = static_cast<unsigned>(found - quantities.begin());
    const unsigned item = readEntry(room.field(key::kItem), lists.items, 31, "item list");
    const auto position = static_cast<unsigned>(room.field(key::kItemPosition).integer(1, 4) - 1);
    const unsigned special =
        readEntry(room.field(key::kSpecial), lists.specials, image_json::kLastSpecialCode, "special list");
    const auto highPlace = room.optionalField(key::kSpecialHighBits);
    const auto high = static_cast<unsigned>(highPlace ? highPlace->integer(0, 3) : 0);
    const unsigned roar = readEntry(room.field(key::kRoar), lists.roars, 3, "roar list");
    const bool pushable = room.field(key::kPushableBlock).boolean();
    const bool dark = room.field(key::kDarkRoom).boolean();

    // The enemy list index is spread over two bytes: its low six bits in the enemy byte, the group half in
    // bit 7 of the layout byte.
    r.roomMonster = static_cast<std::uint8_t>((enemy & 0x3FU) | quantityIndex << 6U);
    r.roomLayout = static_cast<std::uint8_t>(layout | (enemy >= 64 ? 0x80U : 0U) | (pushable ? 0x40U : 0U));
    r.roomItems = static_cast<std::uint8_t>(item | roar << 5U | (dark ? 0x80U : 0U));
    r.roomSpecial = static_cast<std::uint8_t>(special | position << 4U | high << 6U);
    return r;
}

template <std::size_t N>
void readHexArray(const Place& place, std::array<std::uint8_t, N>& out, std::string_view what) {
    place.requireArray(N, what);
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = place.element(i).hexByte();
    }
}

MapBytes readMap(const Place& place) {
    place.requireArray(kMapRows, "rows");
    MapCells cells{};
    for (int row = 0; row < kMapRows; ++row) {
        const Place line = place.element(static_cast<std::size_t>(row));
        const std::string_view text = line.text();
        const bool valid = text.size() == kMapColumns && std::all_of(text.begin(), text.end(), [](char c) {
                               return c == image_json::kMapRoom || c == image_json::kMapEmpty;
                           });
        if (!valid) {
            line.fail("must be 16 characters, each \"#\" (a room shown on the map) or \".\", not " +
                      line.describe());
        }
        for (int column = 0; column < kMapColumns; ++column) {
            cells[static_cast<std::size_t>(kMapColumns * row + column)] =
                text[static_cast<std::size_t>(column)] == image_json::kMapRoom;
        }
    }
    return encodeMapDisplay(cells);
}

LevelRecord readLevel(const Place& place) {
    constexpr std::array kKeys = {key::kItemTiles, key::kEntrance, key::kCompass, key::kLevelNumber,
                                  key::kStairs,    key::kBoss,     key::kMap};
    place.requireObject(kKeys, "a level");
    LevelRecord level;
    readHexArray(place.field(key::kItemTiles), level.itemTiles, "item tiles (two hexadecimal digits each)");
    level.entrance = place.field(key::kEntrance).hexByte();
    level.compass = place.field(key::kCompass).hexByte();
    level.levelNumber = place.field(key::kLevelNumber).hexByte();
    readHexArray(place.field(key::kStairs), level.stairs, "room numbers");
    level.boss = place.field(key::kBoss).hexByte();
    level.map = readMap(place.field(key::kMap));
    return level;
}

void checkFormat(const Place& root) {
    const Place format = root.field(key::kFormat);
    if (!format.isString() || format.text() != image_json::kFormat) {
        format.fail("must be " + inQuotes(image_json::kFormat) + ", not " + format.describe() +
                    ": this is not the text of an image");
    }
    const Place version = root.field(key::kVersion);
    // Compared as written, so that no number, however large, is refused for another reason than its version.
    const std::string written = version.describe();
    if (!version.isInteger() || written != std::to_string(kImageJsonVersion)) {
        version.fail("version " + written + " is not one this editor reads; it reads version " +
                     std::to_string(kImageJsonVersion));
    }
}

}  // namespace

ImageJsonError::ImageJsonError(std::string pointer, const std::string& reason)
    : std::runtime_error(pointer.empty() ? reason : pointer + ": " + reason), pointer_(std::move(pointer)) {}

ImageData imageDataFromJson(std::string_view text) {
    const Document document = Document::parse(text);
    const Place root(document);
    if (!root.isObject()) {
        throw ImageJsonError(
            {}, "The text is not the text of an image: it is " + root.describe() + ", not an object.");
    }
    // Format and version first: a file of another kind or version is named as such, not by its first field
    // this version does not know.
    checkFormat(root);
    constexpr std::array kKeys = {key::kFormat, key::kVersion, key::kRoomSets, key::kQuests, key::kLayouts};
    root.requireObject(kKeys, "the text of an image");

    const Lists lists;
    ImageData data;
    readSeries(root.field(key::kRoomSets), {kRoomSetCount, false, "room sets"},
               [&](int set, const Place& place) {
                   constexpr std::array kSetKeys = {key::kRooms};
                   place.requireObject(kSetKeys, "a room set");
                   auto& rooms = data.roomSets[static_cast<std::size_t>(set)];
                   readSeries(place.field(key::kRooms), {kRoomsPerSet, true, "rooms"},
                              [&](int room, const Place& p) {
                                  rooms[static_cast<std::size_t>(room)] = readRoom(p, lists);
                              });
               });
    readSeries(root.field(key::kQuests), {kQuestCount, false, "quests"}, [&](int quest, const Place& place) {
        constexpr std::array kQuestKeys = {key::kLevels};
        place.requireObject(kQuestKeys, "a quest");
        auto& levels = data.levels[static_cast<std::size_t>(quest)];
        readSeries(
            place.field(key::kLevels), {kLevelsPerQuest, false, "levels"},
            [&](int level, const Place& p) { levels[static_cast<std::size_t>(level)] = readLevel(p); });
    });
    readSeries(root.field(key::kLayouts), {kLayoutCount, true, "layouts"}, [&](int layout, const Place& p) {
        readHexArray(p, data.layouts[static_cast<std::size_t>(layout)],
                     "column codes (two hexadecimal digits each)");
    });
    return data;
}

std::vector<ChangedByte> importImageJson(const std::filesystem::path& image, std::string_view text) {
    const ImageData wanted = imageDataFromJson(text);
    const ImageData onDisk = readImageData(image);
    return writeImageData(image, wanted, onDisk);
}

}  // namespace varnel
