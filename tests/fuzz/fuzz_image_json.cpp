// The text form of an image, read from any text: the import's reader never crashes and throws nothing but
// its own refusal, which reaches a terminal harmless, and whatever it accepts says, field by field, exactly
// what the bytes it returns hold; its quick reading takes nothing the exact one would not. The
// input is either the text itself, or an edit spliced into the text of a varied image (so that the fuzzer
// reaches the checks deep inside a valid document), or the bytes of an image to write and read back.

#include "romdata/codecs.h"
#include "romdata/json/image_json.h"
#include "romdata/json/image_json_format.h"
#include "romdata/json/image_json_readers.h"
#include "romdata/room_record.h"
#include "romdata/room_set_cache.h"
#include "romdata/side.h"
#include "tests/fuzz/fuzzing.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

using varnel::fuzz::require;

namespace {

using namespace varnel;
using Json = nlohmann::json;

// Fills every byte of an image's data, in a fixed order, from `next`.
template <class Next>
ImageData fill(Next next) {
    ImageData data;
    for (auto& rooms : data.roomSets) {
        for (RoomRecord& room : rooms) {
            // The six next() calls sit in a braced list, which C++ evaluates left to right, so the
            // bytes fill the record in a fixed order.
            room = {next(), next(), next(), next(), next(), next()};
        }
    }
    for (auto& levels : data.levels) {
        for (LevelRecord& level : levels) {
            std::array<std::uint8_t, kLevelRecordSize> bytes{};
            std::generate(bytes.begin(), bytes.end(), next);
            // Level bytes go through parseLevelRecord, so a level holds whatever that parser makes
            // of twelve arbitrary bytes and not the raw bytes.
            level = parseLevelRecord(bytes);
        }
    }
    for (LayoutColumns& layout : data.layouts) {
        std::generate(layout.begin(), layout.end(), next);
    }
    return data;
}

// Every kind of room, door and entry occurs among these random bytes.
const std::string& variedText() {
    // The generator is a 32-bit xorshift with shifts 13, 17 and 5. Because the string is static,
    // the text is built once per process, and every splice in mode 1 starts from the same
    // document.
    static const std::string text = imageJsonText(fill([state = 0x2545F491u]() mutable {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Only the top eight bits of the state are returned, since those are the best mixed.
        return static_cast<std::uint8_t>(state >> 24);
    }));
    return text;
}

// If the value is not a string, get_ref throws nlohmann's type_error, which escapes the fuzz
// target and also fails the run.
std::uint8_t hexOf(const Json& value) {
    const std::string& text = value.get_ref<const std::string&>();
    require(text.size() == 2 && std::isxdigit(static_cast<unsigned char>(text[0])) != 0 &&
                std::isxdigit(static_cast<unsigned char>(text[1])) != 0,
            "an accepted hexadecimal value is two hexadecimal digits");
    return hexToByte(text);
}

// The bound is inclusive. The callers pass 127, 31, 3 and 15, so an entry of 32 for an item is
// rejected.
unsigned entryOf(const Json& value, unsigned last) {
    const auto entry = value.at("entry").get<unsigned>();
    require(entry <= last, "an accepted entry is within its list");
    return entry;
}

// A room takes one of three shapes: a tunnel with an "exits" pair, an item stash with "exit" and
// an optional "secondExit", or a room with "doors" and colours. The enemy, item and flag fields
// are checked on all three shapes.
void roomSays(const Json& j, const RoomRecord& record) {
    const DecodedRoom room = decodeRoomRecord(record);
    const RoomFields fields = roomFieldsOf(room);
    require(hexOf(j.at("layout")) == room.layoutNumber, "the layout is the layout number");
    if (j.contains("exits")) {
        require(room.layoutNumber == kTunnelLayout, "only a tunnel has two exits");
        require(hexOf(j["exits"].at(0)) == record.roomNS && hexOf(j["exits"].at(1)) == record.roomWE,
                "a tunnel's exits are its door bytes");
    } else if (j.contains("exit")) {
        require(room.layoutNumber == kItemStashLayout, "only an item stash has one exit");
        const std::uint8_t exit = hexOf(j["exit"]);
        // When "secondExit" is absent, the single exit must be both door bytes, so roomWE must
        // equal roomNS.
        require(exit == record.roomNS &&
                    (j.contains("secondExit") ? hexOf(j["secondExit"]) : exit) == record.roomWE,
                "an item stash's exit is its door bytes");
    } else {
        require(room.doors.has_value(), "only a room of columns or none has doors");
        for (const Side side : kSides) {
            const Json& door = j.at("doors").at(std::string(sideName(side)));
            const auto code = static_cast<unsigned>(doorOn(*room.doors, side));
            // A door may be written as its numeric code or as its name. A code whose entry in
            // kDoorNames is empty can only be accepted as a number.
            require(door.is_number() ? door.get<unsigned>() == code
                                     : !image_json::kDoorNames[code].empty() &&
                                           door.get_ref<const std::string&>() == image_json::kDoorNames[code],
                    "a door is its code, or the name of its code");
        }
        require(j.at("outerColour").get<unsigned>() == room.outerColour &&
                    j.at("innerColour").get<unsigned>() == room.innerColour,
                "the colours are the colour bits");
    }
    require(entryOf(j.at("enemy"), 127) == room.enemyListIndex, "the enemy entry is the enemy list index");
    const auto quantity = j.at("enemyQuantity").get<int>();
    // The quantity index selects from {3, 5, 6, 8}, so index 2 must appear in the JSON as 6.
    require(quantity == std::array{3, 5, 6, 8}[room.enemyQuantityIndex],
            "the quantity is one the lists show");
    require(entryOf(j.at("item"), 31) == room.itemCode, "the item entry is the item code");
    require(entryOf(j.at("roar"), 3) == room.roarValue, "the roar entry is the roar value");
    require(entryOf(j.at("special"), 15) == fields.specialCode, "the special entry is the special code");
    const auto position = j.at("itemPosition").get<unsigned>();
    // The JSON position is the low two bits of itemPosition plus one. For example, itemPosition 13
    // (binary 1101) must appear as position 2 with specialHighBits 3.
    require(position >= 1 && position <= 4 && position - 1 == (fields.itemPosition & 3U),
            "the item position is bits 5-4 of the special byte");
    // A missing "specialHighBits" counts as 0, so the key may be left out only when those bits are
    // clear.
    const unsigned high = j.contains("specialHighBits") ? j["specialHighBits"].get<unsigned>() : 0;
    require(high == fields.itemPosition >> 2U, "the high bits are bits 7-6 of the special byte");
    require(j.at("pushableBlock").get<bool>() == room.pushableBlock &&
                j.at("darkRoom").get<bool>() == room.darkRoom,
            "the flags are their bits");
}

void levelSays(const Json& j, const LevelRecord& level) {
    for (std::size_t i = 0; i < level.itemTiles.size(); ++i) {
        require(hexOf(j.at("itemTiles").at(i)) == level.itemTiles[i], "the item tiles are the record's");
    }
    for (std::size_t i = 0; i < level.stairs.size(); ++i) {
        require(hexOf(j.at("stairs").at(i)) == level.stairs[i], "the stair list is the record's");
    }
    require(hexOf(j.at("entrance")) == level.entrance && hexOf(j.at("compass")) == level.compass &&
                hexOf(j.at("levelNumber")) == level.levelNumber && hexOf(j.at("boss")) == level.boss,
            "the rooms and the level number are the record's");
    // The map is compared cell by cell. '#' marks a set cell and any other character an empty one,
    // and cells are indexed as row * kMapColumns + column.
    const MapCells cells = decodeMapDisplay(level.map);
    for (int row = 0; row < kMapRows; ++row) {
        const std::string& text = j.at("map").at(static_cast<std::size_t>(row)).get_ref<const std::string&>();
        for (int column = 0; column < kMapColumns; ++column) {
            require((text.at(static_cast<std::size_t>(column)) == '#') ==
                        cells[static_cast<std::size_t>(kMapColumns * row + column)],
                    "the map rows are the map bytes");
        }
    }
}

// An accepted text, read again by nlohmann's own document, says what the data holds, field by field.
void acceptedTextSays(const std::string& text, const ImageData& data) {
    // The text is parsed again with plain nlohmann::json, so this check does not depend on the
    // reader under test.
    const Json document = Json::parse(text);
    require(document.at("version") == kImageJsonVersion, "only the one version is accepted");
    for (int set = 0; set < kRoomSetCount; ++set) {
        const Json& rooms = document.at("roomSets").at(std::to_string(set + 1)).at("rooms");
        require(rooms.size() == kRoomsPerSet, "every room, once");
        for (int room = 0; room < kRoomsPerSet; ++room) {
            // Room keys are the byteToHex text of the room index, so the first room is looked up
            // as "00".
            roomSays(rooms.at(byteToHex(static_cast<std::uint8_t>(room))),
                     data.roomSets[static_cast<std::size_t>(set)][static_cast<std::size_t>(room)]);
        }
    }
    // Quest and level keys are decimal numbers counted from 1, unlike the hexadecimal keys of
    // rooms and layouts.
    for (int quest = 0; quest < kQuestCount; ++quest) {
        for (int level = 0; level < kLevelsPerQuest; ++level) {
            levelSays(document.at("quests")
                          .at(std::to_string(quest + 1))
                          .at("levels")
                          .at(std::to_string(level + 1)),
                      data.levels[static_cast<std::size_t>(quest)][static_cast<std::size_t>(level)]);
        }
    }
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        const Json& codes = document.at("layouts").at(byteToHex(static_cast<std::uint8_t>(layout)));
        for (std::size_t i = 0; i < kColumnsPerLayout; ++i) {
            require(hexOf(codes.at(i)) == data.layouts[static_cast<std::size_t>(layout)][i],
                    "the codes are the layout's");
        }
    }
}

// Whether a message is UTF-8 without a code point a terminal takes as a command (C0, DEL, C1).
bool printable(const std::string& message) {
    std::size_t i = 0;
    while (i < message.size()) {
        const auto byte = static_cast<unsigned char>(message[i]);
        // The sequence length comes from the lead byte: 0xC3 >> 5 is 6, giving two bytes. A stray
        // continuation byte or an invalid lead byte gives 0 and is rejected.
        const std::size_t length = byte < 0x80         ? 1
                                   : byte >> 5 == 0x6  ? 2
                                   : byte >> 4 == 0xE  ? 3
                                   : byte >> 3 == 0x1E ? 4
                                                       : 0;
        // A multi-byte sequence cut short by the end of the message is rejected rather than read
        // past the end.
        if (length == 0 || i + length > message.size()) {
            return false;
        }
        // The mask 0x7F >> length keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for
        // three, 0x07 for four. For example, C3 A9 decodes to (0x03 << 6) | 0x29 = 0xE9, which is
        // accepted.
        unsigned code = length == 1 ? byte : byte & (0x7FU >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(message[i + k]);
            if ((next & 0xC0U) != 0x80U) {
                return false;
            }
            code = code << 6U | (next & 0x3FU);
        }
        // This rejects C0 characters, including tab and newline, as well as DEL and the C1 range:
        // C2 85 decodes to 0x85 and fails.
        if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
            return false;
        }
        i += length;
    }
    return true;
}

void read(const std::string& text) {
    // The quick reader runs first. If it accepts the text, both the exact reader and the full
    // import must accept it too, with the same data.
    const std::optional<ImageData> quick = image_json::readQuickly(text);
    if (quick) {
        try {
            require(image_json::readExactly(text) == *quick,
                    "the quick reading reads what the exact one reads");
        } catch (const ImageJsonError&) {
            // Catching the error here turns an exact-reader refusal into a named failure instead
            // of an escaping exception.
            require(false, "whatever the quick reading takes, the exact one takes");
        }
    }
    ImageData data;
    try {
        data = imageDataFromJson(text);
    } catch (const ImageJsonError& e) {
        const std::string message = e.what();
        // Reaching this catch after the quick reader accepted the text means the import refused
        // something quick took.
        require(!quick, "a text the quick reading takes is taken");
        require(!message.empty(), "a refusal says why");
        // A pointer, when present, starts with '/', and the message must begin with it followed by
        // ": " and at least one more character, as in "/version: " followed by a reason.
        require(e.pointer().empty() || (e.pointer()[0] == '/' && message.rfind(e.pointer() + ": ", 0) == 0 &&
                                        message.size() > e.pointer().size() + 2),
                "a refusal begins with the pointer of its place, and says why after it");
        require(printable(message), "a refusal reaches a terminal harmless: UTF-8, no control character");
        // The 1000-character cap keeps refusals from quoting long stretches of the input.
        require(message.size() <= 1000, "a refusal repeats nothing long of the text");
        return;
    }
    // Any accepted text must be free of NUL bytes, because valid JSON text contains none.
    require(text.find('\0') == std::string::npos, "no text with a NUL byte is taken: JSON has none");
    acceptedTextSays(text, data);
    // The accepted data is written by imageJsonText and imported again, and must come back equal
    // to itself.
    require(imageDataFromJson(imageJsonText(data)) == data,
            "what is accepted is written and read back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    // The first input byte picks the mode: raw text, an edit spliced into the varied text, or an
    // image built from bytes and round-tripped.
    switch (in.byte() % 3) {
        case 0: {
            const auto rest = in.rest();
            read(std::string(rest.begin(), rest.end()));
            break;
        }
        case 1: {
            std::string text = variedText();
            // The splice point takes 24 bits, a word shifted up by 8 and then a byte, modulo size
            // + 1 so the end of the text is also a valid point. For example, word 0x0102 and byte
            // 0x03 give 66051, which for a 1000-character text is 66051 % 1001 = 986.
            const std::size_t at = (static_cast<std::size_t>(in.word()) << 8 | in.byte()) % (text.size() + 1);
            // Up to 15 characters are removed, clipped to what lies after the splice point, so
            // replace never reaches past the end of the text.
            const std::size_t removed = std::min<std::size_t>(in.byte() % 16, text.size() - at);
            const auto inserted = in.rest();
            text.replace(at, removed, std::string(inserted.begin(), inserted.end()));
            read(text);
            break;
        }
        default: {
            // In this mode every byte comes straight from the input, so any image the fuzzer can
            // express must survive writing and reading back unchanged.
            const ImageData written = fill([&in] { return in.byte(); });
            require(imageDataFromJson(imageJsonText(written)) == written,
                    "any image is written and read back the same");
            break;
        }
    }
    return 0;
}
