// The reading half of the text form of an image: the whole text is checked and turned into the records'
// bytes before anything of the image is touched.

#include "romdata/codecs.h"
#include "romdata/json/dom_place.h"
#include "romdata/json/image_json.h"
#include "romdata/json/image_json_format.h"
#include "romdata/json/image_json_readers.h"
#include "romdata/json/image_json_rooms.h"
#include "romdata/json/json_place.h"
#include "romdata/json/shown_text.h"

#include <algorithm>

namespace varnel {

namespace {

using json_reading::Document;
using json_reading::DomPlace;
using json_reading::DomText;
using json_reading::Place;
using json_reading::quoted;
namespace key = image_json::key;

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The most the text of an image can be: the depth of a room's doors and entries, and every value with every
// field a room or level may have. The limits refuse a larger text as it is read, so that none, however large,
// costs more memory than the largest the format allows.
constexpr std::size_t count(int n) {
    return static_cast<std::size_t>(n);
}
constexpr std::size_t kEntryValues = 3;  // the object, its number and its name
// The object, layout, entries, quantity, item position, high bits and flags; then the most of doors and
// colours, a tunnel's exits and an item stash's exits.
constexpr std::size_t kRoomValues =
    1 + 1 + 4 * kEntryValues + 1 + 1 + 1 + 2 + std::max({1 + 4 + 2, 1 + 2, 2});
constexpr std::size_t kLevelValues =
    1 + (1 + std::tuple_size_v<decltype(LevelRecord::itemTiles)>)+4 +
    (1 + std::tuple_size_v<decltype(LevelRecord::stairs)>)+(1 + count(kMapRows));
constexpr json_reading::Limits kLimits = {
    .depth = 6,  // the text, its room sets, a room set, its rooms, a room, the room's doors
    .values = 1 + 5 + count(kRoomSetCount) * (2 + count(kRoomsPerSet) * kRoomValues) +
              count(kQuestCount) * (2 + count(kLevelsPerQuest) * kLevelValues) +
              count(kLayoutCount) * (1 + count(kColumnsPerLayout)),
};

// Some fifty times the text of an image, which no way of laying it out comes near.
constexpr std::size_t kLongestText = 16 * 1024 * 1024;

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
template <class Place, class Read>
void readSeries(const Place& place, const Series& series, Read read) {
    std::array<bool, 256> seen{};
    place.forEachField([&](std::string_view name, const auto& value) {
        const auto index = series.indexOf(name);
        if (!index) {
            value.fail(quoted(name) + " is not one of the " + std::string(series.members) + ", " +
                       series.range());
        }
        // Refused here too for a document read without that check (Document::readQuickly).
        if (seen[static_cast<std::size_t>(*index)]) {
            value.fail("this key is given twice in its object; keep one of them");
        }
        seen[static_cast<std::size_t>(*index)] = true;
        read(*index, value);
    });
    const auto missing = std::find(seen.begin(), seen.begin() + series.count, false);
    if (missing != seen.begin() + series.count) {
        const int index = static_cast<int>(missing - seen.begin());
        throw ImageJsonError(json_reading::childPointer(place.pointer(), series.name(index)),
                             "this one is missing: all the " + std::string(series.members) + " " +
                                 series.range() + " must be there");
    }
}

template <class Place, std::size_t N>
void readHexArray(const Place& place, std::array<std::uint8_t, N>& out, std::string_view what) {
    place.requireArray(N, what);
    place.forEachElement([&](std::size_t i, const auto& value) { out[i] = value.hexByte(); });
}

template <class Place>
MapBytes readMap(const Place& place) {
    place.requireArray(kMapRows, "rows");
    MapCells cells{};
    place.forEachElement([&](std::size_t row, const auto& line) {
        const std::string_view text = line.text();
        const bool valid = text.size() == kMapColumns && std::all_of(text.begin(), text.end(), [](char c) {
                               return c == image_json::kMapRoom || c == image_json::kMapEmpty;
                           });
        if (!valid) {
            line.fail("must be 16 characters, each \"#\" (a room shown on the map) or \".\", not " +
                      line.describe());
        }
        for (std::size_t column = 0; column < count(kMapColumns); ++column) {
            cells[count(kMapColumns) * row + column] = text[column] == image_json::kMapRoom;
        }
    });
    return encodeMapDisplay(cells);
}

template <class Place>
LevelRecord readLevel(const Place& place) {
    constexpr std::array kKeys = {key::kItemTiles, key::kEntrance, key::kCompass, key::kLevelNumber,
                                  key::kStairs,    key::kBoss,     key::kMap};
    const auto fields = place.fields(kKeys);
    fields.allowAll("a level");
    LevelRecord level;
    readHexArray(fields[0], level.itemTiles, "item tiles (two hexadecimal digits each)");
    level.entrance = fields[1].hexByte();
    level.compass = fields[2].hexByte();
    level.levelNumber = fields[3].hexByte();
    readHexArray(fields[4], level.stairs, "room numbers");
    level.boss = fields[5].hexByte();
    level.map = readMap(fields[6]);
    return level;
}

// The one field of a room set or a quest.
template <class Place>
Place onlyField(const Place& place, std::string_view name, std::string_view what) {
    const std::array keys = {name};
    const auto fields = place.fields(keys);
    fields.allowAll(what);
    return fields[0];
}

enum RootKey : std::uint8_t { kFormatKey, kVersionKey, kRoomSetsKey, kQuestsKey, kLayoutsKey };
constexpr std::array kRootKeys = {key::kFormat, key::kVersion, key::kRoomSets, key::kQuests, key::kLayouts};

template <class Fields>
void checkFormat(const Fields& root) {
    const auto format = root[kFormatKey];
    if (!format.isString() || format.text() != image_json::kFormat) {
        format.fail("must be " + inQuotes(image_json::kFormat) + ", not " + format.describe() +
                    ": this is not the text of an image");
    }
    const auto version = root[kVersionKey];
    // No number, however large, is refused for another reason than its version.
    if (!version.integerIn(kImageJsonVersion, kImageJsonVersion)) {
        version.fail("version " + version.describe() + " is not one this editor reads; it reads version " +
                     std::to_string(kImageJsonVersion));
    }
}

template <class Place>
ImageData readImage(const Place& root) {
    if (!root.isObject()) {
        throw ImageJsonError(
            {}, "The text is not the text of an image: it is " + root.describe() + ", not an object.");
    }
    const auto fields = root.fields(kRootKeys);
    // Format and version first: a file of another kind or version is named as such, not by its first field
    // this version does not know.
    checkFormat(fields);
    fields.allowAll("the text of an image");

    const image_json::Lists lists = image_json::roomLists();
    ImageData data;
    readSeries(fields[kRoomSetsKey], {kRoomSetCount, false, "room sets"}, [&](int set, const Place& place) {
        auto& rooms = data.roomSets[static_cast<std::size_t>(set)];
        const Place roomsPlace = onlyField(place, key::kRooms, "a room set");
        readSeries(roomsPlace, {kRoomsPerSet, true, "rooms"}, [&](int room, const Place& p) {
            rooms[static_cast<std::size_t>(room)] = image_json::readRoom(p, lists);
        });
    });
    readSeries(fields[kQuestsKey], {kQuestCount, false, "quests"}, [&](int quest, const Place& place) {
        auto& levels = data.levels[static_cast<std::size_t>(quest)];
        const Place levelsPlace = onlyField(place, key::kLevels, "a quest");
        readSeries(levelsPlace, {kLevelsPerQuest, false, "levels"}, [&](int level, const Place& p) {
            levels[static_cast<std::size_t>(level)] = readLevel(p);
        });
    });
    readSeries(fields[kLayoutsKey], {kLayoutCount, true, "layouts"}, [&](int layout, const Place& p) {
        readHexArray(p, data.layouts[static_cast<std::size_t>(layout)],
                     "column codes (two hexadecimal digits each)");
    });
    return data;
}

}  // namespace

// Every piece a message repeats from a text is made safe where it is put in; this is the last guard, so that
// nothing missed there reaches a terminal.
ImageJsonError::ImageJsonError(std::string pointer, const std::string& reason)
    : std::runtime_error(pointer.empty() ? json_reading::safeToPrint(reason)
                                         : json_reading::safeToPrint(pointer + ": " + reason)),
      pointer_(json_reading::safeToPrint(pointer)) {}

namespace image_json {

std::optional<ImageData> readQuickly(std::string_view text) {
    if (const auto dom = DomText::parse(text, kLimits.depth)) {
        try {
            return readImage(dom->root());
        } catch (const ImageJsonError&) {
        }
    }
    return std::nullopt;
}

ImageData readExactly(std::string_view text) {
    if (text.size() > kLongestText) {
        throw ImageJsonError({}, "The text has " + std::to_string(text.size()) +
                                     " bytes, far more than the text of an image (about 300,000); a text of "
                                     "more than " +
                                     std::to_string(kLongestText) + " bytes is not read.");
    }
    const Document document = Document::read(text, kLimits);
    return readImage(Place(document));
}

}  // namespace image_json

// simdjson reads a text several times faster than nlohmann's parser, which says where a text stops being
// JSON: a text refused is read again that way, and refused in the words the checks then find.
ImageData imageDataFromJson(std::string_view text) {
    if (auto data = image_json::readQuickly(text)) {
        return *std::move(data);
    }
    return image_json::readExactly(text);
}

std::vector<ChangedByte> importImageJson(const std::filesystem::path& image, std::string_view text) {
    const ImageData wanted = imageDataFromJson(text);
    const ImageData onDisk = readImageData(image);
    return writeImageData(image, wanted, onDisk);
}

}  // namespace varnel
