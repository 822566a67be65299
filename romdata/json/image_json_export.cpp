// The writing half of the text form of an image: the decoders of the data library turn each record into named
// fields, and whatever the bytes hold beside a named field is written as a number.
//
// The text is laid out here rather than by nlohmann's dump, which puts every value of every object on a line
// of its own: a room would take 32 lines. Here each field of a room or a level is one line, with small
// objects and lists (the doors, an entry and its name, the 12 columns of a layout) inline, which reads and
// diffs better and costs a third of the time. nlohmann still writes every text that needs escaping (the
// names), and its parser reads the result back in the tests.

#include "romdata/codecs.h"
#include "romdata/json/image_json.h"
#include "romdata/json/image_json_format.h"
#include "romdata/name_tables.h"
#include "romdata/room_record.h"
#include "romdata/room_set_cache.h"
#include "romdata/side.h"

#include <nlohmann/json.hpp>

namespace varnel {

namespace {

namespace key = image_json::key;

// The names of a list, each already in quotes and escaped.
std::vector<std::string> quotedNames(const std::vector<std::string_view>& names) {
    std::vector<std::string> quoted;
    for (const std::string_view name : names) {
        quoted.push_back(nlohmann::json(name).dump());
    }
    return quoted;
}

struct Lists {
    std::vector<std::string> enemies = quotedNames(monsterComboEntries());
    std::vector<std::string> items = quotedNames(itemListEntries());
    std::vector<std::string> specials = quotedNames(specComboEntries());
    std::vector<std::string> roars = quotedNames(roarComboEntries());
};

const Lists& lists() {
    static const Lists names;
    return names;
}

// The text being written, two spaces an indentation step. The keys of the format need no escaping.
class Text {
public:
    std::string out;

    // Starts a field of an object on a line of its own: the comma after the one before, the key.
    void field(int depth, bool& first, std::string_view key) {
        out += first ? "\n" : ",\n";
        first = false;
        out.append(static_cast<std::size_t>(2 * depth), ' ');
        out += '"';
        out += key;
        out += "\": ";
    }
    // Ends an object or a list whose values were each on a line of their own.
    void close(int depth, char bracket) {
        out += '\n';
        out.append(static_cast<std::size_t>(2 * depth), ' ');
        out += bracket;
    }
    void hex(std::uint8_t value) {
        out += '"';
        out += byteToHex(value);
        out += '"';
    }
    void number(unsigned value) { out += std::to_string(value); }
    void boolean(bool value) { out += value ? "true" : "false"; }
    template <std::size_t N>
    void hexList(const std::array<std::uint8_t, N>& values) {
        out += '[';
        for (std::size_t i = 0; i < N; ++i) {
            out += i == 0 ? "" : ", ";
            hex(values[i]);
        }
        out += ']';
    }
    // An entry of one of the room properties lists: its number decides, its name is there for the reader.
    void entry(unsigned number, const std::vector<std::string>& names) {
        out += "{\"";
        out += key::kEntry;
        out += "\": ";
        this->number(number);
        if (number < names.size()) {
            out += ", \"";
            out += key::kName;
            out += "\": ";
            out += names[number];
        }
        out += '}';
    }
};

void writeDoors(Text& t, const DoorTypes& doors) {
    t.out += '{';
    for (const Side side : kSides) {
        t.out += side == kSides.front() ? "\"" : ", \"";
        t.out += sideName(side);
        t.out += "\": ";
        const DoorType type = doorOn(doors, side);
        const std::string_view name = image_json::kDoorNames[static_cast<std::size_t>(type)];
        if (name.empty()) {
            t.number(static_cast<unsigned>(type));
        } else {
            t.out += '"';
            t.out += name;
            t.out += '"';
        }
    }
    t.out += '}';
}

void writeRoom(Text& t, int depth, const RoomRecord& record) {
    const DecodedRoom room = decodeRoomRecord(record);
    // The windows' view of the room: a special code or item position without a list entry keeps its bits.
    const RoomFields fields = roomFieldsOf(room);
    const int inner = depth + 1;
    bool first = true;
    t.out += '{';
    t.field(inner, first, key::kLayout);
    t.hex(room.layoutNumber);
    switch (layoutKindOf(record)) {
        case LayoutKind::Tunnel:
            t.field(inner, first, key::kExits);
            t.hexList(std::array{*room.tunnelExit1, *room.tunnelExit2});
            break;
        case LayoutKind::ItemStash:
            t.field(inner, first, key::kExit);
            t.hex(*room.tunnelExit1);
            if (*room.tunnelExit2 != *room.tunnelExit1) {
                t.field(inner, first, key::kSecondExit);
                t.hex(*room.tunnelExit2);
            }
            break;
        case LayoutKind::Columns:
        case LayoutKind::None:
            t.field(inner, first, key::kDoors);
            writeDoors(t, *room.doors);
            t.field(inner, first, key::kOuterColour);
            t.number(room.outerColour);
            t.field(inner, first, key::kInnerColour);
            t.number(room.innerColour);
            break;
    }
    t.field(inner, first, key::kEnemy);
    t.entry(room.enemyListIndex, lists().enemies);
    t.field(inner, first, key::kEnemyQuantity);
    t.number(static_cast<unsigned>(image_json::kEnemyQuantities[room.enemyQuantityIndex]));
    t.field(inner, first, key::kItem);
    t.entry(room.itemCode, lists().items);
    t.field(inner, first, key::kItemPosition);
    t.number((fields.itemPosition & 3U) + 1);
    t.field(inner, first, key::kSpecial);
    t.entry(fields.specialCode, lists().specials);
    if (const unsigned high = fields.itemPosition >> 2U; high != 0) {
        t.field(inner, first, key::kSpecialHighBits);
        t.number(high);
    }
    t.field(inner, first, key::kRoar);
    t.entry(room.roarValue, lists().roars);
    t.field(inner, first, key::kPushableBlock);
    t.boolean(room.pushableBlock);
    t.field(inner, first, key::kDarkRoom);
    t.boolean(room.darkRoom);
    t.close(depth, '}');
}

void writeMap(Text& t, int depth, const MapBytes& bytes) {
    const MapCells cells = decodeMapDisplay(bytes);
    t.out += '[';
    for (int row = 0; row < kMapRows; ++row) {
        t.out += row == 0 ? "\n" : ",\n";
        t.out.append(static_cast<std::size_t>(2 * (depth + 1)), ' ');
        t.out += '"';
        for (int column = 0; column < kMapColumns; ++column) {
            const bool set = cells[static_cast<std::size_t>(kMapColumns * row + column)];
            t.out += set ? image_json::kMapRoom : image_json::kMapEmpty;
        }
        t.out += '"';
    }
    t.close(depth, ']');
}

void writeLevel(Text& t, int depth, const LevelRecord& level) {
    const int inner = depth + 1;
    bool first = true;
    t.out += '{';
    t.field(inner, first, key::kItemTiles);
    t.hexList(level.itemTiles);
    t.field(inner, first, key::kEntrance);
    t.hex(level.entrance);
    t.field(inner, first, key::kCompass);
    t.hex(level.compass);
    t.field(inner, first, key::kLevelNumber);
    t.hex(level.levelNumber);
    t.field(inner, first, key::kStairs);
    t.hexList(level.stairs);
    t.field(inner, first, key::kBoss);
    t.hex(level.boss);
    t.field(inner, first, key::kMap);
    writeMap(t, inner, level.map);
    t.close(depth, '}');
}

// An object of numbered members ("1" to "4", "00" to "7F"), each written by `write` at the depth given.
template <class Name, class Write>
void writeSeries(Text& t, int depth, int count, Name name, Write write) {
    bool first = true;
    t.out += '{';
    for (int index = 0; index < count; ++index) {
        t.field(depth + 1, first, name(index));
        write(index);
    }
    t.close(depth, '}');
}

std::string decimal(int index) {
    return std::to_string(index + 1);
}

std::string hexName(int index) {
    return byteToHex(static_cast<std::uint8_t>(index));
}

// A member holding one object of the given key: a room set's "rooms", a quest's "levels".
template <class Write>
void writeWrapped(Text& t, int depth, std::string_view key, Write write) {
    bool first = true;
    t.out += '{';
    t.field(depth + 1, first, key);
    write(depth + 1);
    t.close(depth, '}');
}

}  // namespace

std::string imageJsonText(const ImageData& data) {
    Text t;
    t.out.reserve(256 * 1024);
    bool first = true;
    t.out += '{';
    t.field(1, first, key::kFormat);
    t.out += nlohmann::json(image_json::kFormat).dump();
    t.field(1, first, key::kVersion);
    t.number(static_cast<unsigned>(kImageJsonVersion));
    t.field(1, first, key::kRoomSets);
    writeSeries(t, 1, kRoomSetCount, decimal, [&](int set) {
        writeWrapped(t, 2, key::kRooms, [&](int depth) {
            const auto& rooms = data.roomSets[static_cast<std::size_t>(set)];
            writeSeries(t, depth, kRoomsPerSet, hexName,
                        [&](int room) { writeRoom(t, depth + 1, rooms[static_cast<std::size_t>(room)]); });
        });
    });
    t.field(1, first, key::kQuests);
    writeSeries(t, 1, kQuestCount, decimal, [&](int quest) {
        writeWrapped(t, 2, key::kLevels, [&](int depth) {
            const auto& levels = data.levels[static_cast<std::size_t>(quest)];
            writeSeries(t, depth, kLevelsPerQuest, decimal, [&](int level) {
                writeLevel(t, depth + 1, levels[static_cast<std::size_t>(level)]);
            });
        });
    });
    t.field(1, first, key::kLayouts);
    writeSeries(t, 1, kLayoutCount, hexName,
                [&](int layout) { t.hexList(data.layouts[static_cast<std::size_t>(layout)]); });
    t.close(0, '}');
    t.out += '\n';
    return std::move(t.out);
}

std::string exportImageJson(const std::filesystem::path& image) {
    return imageJsonText(readImageData(image));
}

}  // namespace varnel
