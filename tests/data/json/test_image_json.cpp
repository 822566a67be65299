// The text form of an image: an export imported again writes nothing, an edited field writes exactly its
// bytes, and a refused text writes nothing and names the place of its fault.

#include "romdata/image_access.h"
#include "romdata/json/image_json.h"
#include "romdata/level_record.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using Bytes = std::vector<std::uint8_t>;
using Changes = std::map<std::size_t, std::uint8_t>;
using Json = nlohmann::ordered_json;

// Where the bytes lie, spelled out from the image's format rather than taken from the code under test.
enum Table { NS, EW, MON, ROOM, OBJ, SPEC };
// The room sets start at 0x18710, one after another, from set 1. Each set holds six tables of 0x80
// rooms in enum order, so 0x300 bytes per set. For example, set 1, EW, room 0x41 gives 0x18710 + 0
// + 0x80 + 0x41 = 0x187D1.
std::size_t roomByte(int set, Table table, int room) {
    return 0x18710 + 0x300 * static_cast<std::size_t>(set - 1) + 0x80 * static_cast<std::size_t>(table) +
           static_cast<std::size_t>(room);
}
// Each layout takes 12 column bytes. For example, layout 0x0A, column 4 gives 0x160EE + 120 + 4 =
// 0x1616A.
std::size_t layoutByte(int layout, int column) {
    return 0x160EE + 12 * static_cast<std::size_t>(layout) + static_cast<std::size_t>(column);
}
// `k` counts bytes from the start of the level record that levelRecordBase places for that quest
// and level.
std::size_t levelByte(int quest, int level, std::size_t k) {
    return levelRecordBase(quest, level) + k;
}

// Checks that each reported change names the byte the image really held before. A repeated offset
// keeps its last value in the map, so the diff comparisons below would then disagree.
Changes asChanges(const std::vector<ChangedByte>& changes, const Bytes& before) {
    Changes map;
    for (const ChangedByte& c : changes) {
        EXPECT_EQ(c.before, before.at(c.offset)) << "at " << offsetText(c.offset);
        map[static_cast<std::size_t>(c.offset)] = c.after;
    }
    return map;
}

// Members start in declaration order. The image needs `dir`, and both `before` and `text` need the
// image, so reordering these fields breaks the fixture.
class ImageJson : public ::testing::Test {
protected:
    TempDir dir;
    fs::path image = test::writeDemoImage(dir);
    Bytes before = test::readFile(image);
    std::string text = exportImageJson(image);
};

// A round trip must leave both the bytes and the change list empty.
TEST_F(ImageJson, AnExportImportedAgainWritesNothingNotEvenOpeningTheImageForWriting) {
    // With every write permission removed, opening the image for writing would not go unnoticed,
    // which backs up "not even opening" beyond the byte comparison.
    fs::permissions(image, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(importImageJson(image, text).empty());
    EXPECT_EQ(test::readFile(image), before);
    // Any JSON reader takes the text, and finds the version at the top.
    const Json document = Json::parse(text);
    // The size check comes first so that `begin()` and `std::next` never pass the end.
    // ordered_json keeps keys in the order they were read, so positions can be checked.
    ASSERT_GE(document.size(), 2U);
    EXPECT_EQ(document.begin().key(), "format");
    EXPECT_EQ(std::next(document.begin()).key(), "version");
    EXPECT_EQ(document["version"], kImageJsonVersion);
}

// `what` names the case in SCOPED_TRACE. `edit` changes a freshly parsed export.
struct Edit {
    const char* what;
    std::function<void(Json&)> edit;
    // The whole-file diff the edit must make, from the bytes before it.
    std::function<Changes(const Bytes&)> expected;
};

// The set is keyed by its decimal number and the room by two hex digits. Non-const `operator[]`
// adds any key it does not find, so a misspelt room here creates a new room instead of failing.
Json& room(Json& document, int set, const char* number) {
    return document["roomSets"][std::to_string(set)]["rooms"][number];
}

// Quests and levels are both keyed by decimal text, such as "2" and "3".
Json& level(Json& document, int quest, int number) {
    return document["quests"][std::to_string(quest)]["levels"][std::to_string(number)];
}

// The byte at `offset` becomes `change(old)`.
Changes changed(const Bytes& b,
                std::initializer_list<std::pair<std::size_t, std::function<unsigned(unsigned)>>> edits) {
    // Each function gets the old byte and returns the new one, cut to 8 bits by the cast. A later
    // pair for the same offset replaces an earlier one.
    Changes changes;
    for (const auto& [offset, change] : edits) {
        changes[offset] = static_cast<std::uint8_t>(change(b.at(offset)));
    }
    return changes;
}

const Edit kEdits[] = {
    {"a door, by name", [](Json& d) { room(d, 1, "41")["doors"]["east"] = "bombable"; },
     [](const Bytes& b) {
         // East sits in bits 4-2 of the EW byte. 0xE3 clears them, and "bombable" is expected as
         // 4, so 0xFF would become 0xF3.
         return changed(b, {{roomByte(1, EW, 0x41), [](unsigned v) { return (v & 0xE3U) | 4U << 2; }}});
     }},
    {"door type 6, which has no name, by number", [](Json& d) { room(d, 1, "41")["doors"]["north"] = 6; },
     [](const Bytes& b) {
         // North sits in bits 7-5 of the NS byte. 0x1F keeps the rest, and type 6 gives 0xC0
         // there.
         return changed(b, {{roomByte(1, NS, 0x41), [](unsigned v) { return (v & 0x1FU) | 6U << 5; }}});
     }},
    {"an enemy by entry alone, from the group half to the single half",
     [](Json& d) {
         room(d, 1, "51")["enemy"] = Json{{"entry", 5}};
     },
     [](const Bytes& b) {
         // The entry goes in the low six bits of MON. Clearing bit 7 of ROOM chooses the single
         // half.
         return changed(b, {{roomByte(1, MON, 0x51), [](unsigned v) { return (v & 0xC0U) | 5U; }},
                            {roomByte(1, ROOM, 0x51), [](unsigned v) { return v & 0x7FU; }}});
     }},
    {"an enemy by entry and name, into the group half",
     [](Json& d) {
         room(d, 1, "00")["enemy"] = Json{{"entry", 66}, {"name", "1 headed Dragon"}};
     },
     [](const Bytes& b) {
         // Entry 66 lies in the group half: 66 - 64 leaves 2 for MON, and bit 7 of ROOM is set.
         return changed(b, {{roomByte(1, MON, 0x00), [](unsigned v) { return (v & 0xC0U) | 2U; }},
                            {roomByte(1, ROOM, 0x00), [](unsigned v) { return v | 0x80U; }}});
     }},
    {"a tunnel's second exit", [](Json& d) { room(d, 1, "53")["exits"][1] = "7F"; },
     [](const Bytes& b) {
         // In a tunnel, the exits take whole door bytes, and the second exit is the EW byte.
         return changed(b, {{roomByte(1, EW, 0x53), [](unsigned) { return 0x7FU; }}});
     }},
    {"an item stash's exit, held in both door bytes", [](Json& d) { room(d, 1, "73")["exit"] = "10"; },
     [](const Bytes& b) {
         // The one exit is expected in both NS and EW.
         return changed(b, {{roomByte(1, NS, 0x73), [](unsigned) { return 0x10U; }},
                            {roomByte(1, EW, 0x73), [](unsigned) { return 0x10U; }}});
     }},
    {"a room made a tunnel",
     [](Json& d) {
         // Doors and colours are removed because a tunnel room does not take them; the refusal
         // "doors in a tunnel room" shows that rule.
         Json& r = room(d, 2, "00");
         r["layout"] = "3E";
         r.erase("doors");
         r.erase("outerColour");
         r.erase("innerColour");
         // The two exits are expected in NS and EW, and layout 3E in the low six bits of ROOM,
         // with bits 7-6 kept.
         r["exits"] = Json::array({"12", "34"});
     },
     [](const Bytes& b) {
         return changed(b, {{roomByte(2, NS, 0x00), [](unsigned) { return 0x12U; }},
                            {roomByte(2, EW, 0x00), [](unsigned) { return 0x34U; }},
                            {roomByte(2, ROOM, 0x00), [](unsigned v) { return (v & 0xC0U) | 0x3EU; }}});
     }},
    {"the item position", [](Json& d) { room(d, 1, "00")["itemPosition"] = 4; },
     [](const Bytes& b) {
         // Item position 4 is expected as bits 5-4 both set, with the other SPEC bits kept by
         // 0xCF.
         return changed(b, {{roomByte(1, SPEC, 0x00), [](unsigned v) { return (v & 0xCFU) | 0x30U; }}});
     }},
    {"bits 7-6 of the special byte", [](Json& d) { room(d, 3, "00")["specialHighBits"] = 3; },
     [](const Bytes& b) {
         // A value of 3 sets both bits 7-6 and leaves the rest.
         return changed(b, {{roomByte(3, SPEC, 0x00), [](unsigned v) { return v | 0xC0U; }}});
     }},
    {"a level's boss", [](Json& d) { level(d, 2, 3)["boss"] = "7E"; },
     [](const Bytes& b) {
         // The boss is byte 21 of the level record.
         return changed(b, {{levelByte(2, 3, 21), [](unsigned) { return 0x7EU; }}});
     }},
    {"the last entry of a stair list, in lower case", [](Json& d) { level(d, 1, 1)["stairs"][9] = "0c"; },
     [](const Bytes& b) {
         // The tenth stair entry is byte 20. Lower-case hex must be read the same as upper case.
         return changed(b, {{levelByte(1, 1, 20), [](unsigned) { return 0x0CU; }}});
     }},
    {"the top right cell of a map",
     [](Json& d) {
         // Map rows are 16 characters, one per byte from byte 22 on. A cell is bit 7 of its byte,
         // so toggling one character flips that bit.
         std::string row = level(d, 1, 9)["map"][0];
         row[15] = row[15] == '#' ? '.' : '#';
         level(d, 1, 9)["map"][0] = row;
     },
     [](const Bytes& b) {
         return changed(b, {{levelByte(1, 9, 22 + 15), [](unsigned v) { return v ^ 0x80U; }}});
     }},
    {"a column of a layout", [](Json& d) { d["layouts"]["0A"][4] = "F7"; },
     [](const Bytes& b) {
         // The fourth column of layout 0x0A takes the code F7 whole.
         return changed(b, {{layoutByte(0x0A, 4), [](unsigned) { return 0xF7U; }}});
     }},
};

TEST_F(ImageJson, AnEditedFieldWritesExactlyItsBytes) {
    // Each edit starts from a fresh demo image in copy.nes, so edits never add up across cases.
    for (const Edit& e : kEdits) {
        SCOPED_TRACE(e.what);
        const fs::path copy = test::writeDemoImage(dir, "copy.nes");
        Json document = Json::parse(text);
        e.edit(document);
        const Changes expected = e.expected(before);
        // An expected value equal to the old byte would vanish from the diff and make the case
        // pass without testing anything.
        for (const auto& [offset, value] : expected) {
            ASSERT_NE(before.at(offset), value) << "the edit changes nothing at " << offsetText(offset);
        }
        // nlohmann's own layout: the reader does not depend on the export's.
        const std::vector<ChangedByte> changes = importImageJson(copy, document.dump(2));
        // Both the bytes on disk and the change list returned must equal the expected map exactly,
        // so no other byte may move.
        EXPECT_EQ(test::changedBytes(before, test::readFile(copy)), expected);
        EXPECT_EQ(asChanges(changes, before), expected);
    }
}

struct Refusal {
    const char* what;
    // Turns the export into the refused text.
    std::function<std::string(const std::string&)> make;  // the refused text, from the export
    // The JSON Pointer of the first fault, or empty when the fault is in the text as a whole.
    const char* pointer;
    // A part the message must contain.
    const char* says;
};

// Parses, edits and prints again with an indent of 2.
std::function<std::string(const std::string&)> edited(std::function<void(Json&)> edit) {
    return [edit](const std::string& text) {
        Json document = Json::parse(text);
        edit(document);
        return document.dump(2);
    };
}

// This is for faults a parsed document cannot hold, such as a duplicate key or bad syntax. When
// `from` is absent, the expectation fails first, and `replace` at npos then throws
// std::out_of_range.
std::function<std::string(const std::string&)> replaced(std::string from, std::string to) {
    return [from, to](std::string text) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
}

const Refusal kRefusals[] = {
    {"an unknown field", edited([](Json& d) { room(d, 1, "3A")["door"] = "wall"; }),
     "/roomSets/1/rooms/3A/door", "\"door\" is not a field of a room with layout "},
    {"a colour out of range", edited([](Json& d) { room(d, 1, "3A")["outerColour"] = 4; }),
     "/roomSets/1/rooms/3A/outerColour", "must be a whole number from 0 to 3, not 4"},
    {"an enemy entry out of range", edited([](Json& d) {
         // 128 is one past the highest entry, 127.
         room(d, 1, "3A")["enemy"] = Json{{"entry", 128}};
     }),
     "/roomSets/1/rooms/3A/enemy/entry", "from 0 to 127"},
    {"a layout number out of range", edited([](Json& d) { room(d, 1, "3A")["layout"] = "40"; }),
     "/roomSets/1/rooms/3A/layout", "a layout number from \"00\" to \"3F\""},
    {"a misspelt door type", edited([](Json& d) { room(d, 1, "3A")["doors"]["north"] = "walll"; }),
     "/roomSets/1/rooms/3A/doors/north", "must be a door type, one of \"opened\", \"wall\""},
    {"a room number as a number", edited([](Json& d) { level(d, 1, 1)["entrance"] = 5; }),
     "/quests/1/levels/1/entrance", "two hexadecimal digits in quotes, such as \"3A\", not 5"},
    {"a flag as a text", edited([](Json& d) { room(d, 4, "7F")["pushableBlock"] = "yes"; }),
     "/roomSets/4/rooms/7F/pushableBlock", "must be true or false, not \"yes\""},
    {"a whole number written with a fraction",
     edited([](Json& d) { room(d, 1, "3A")["enemyQuantity"] = 5.5; }), "/roomSets/1/rooms/3A/enemyQuantity",
     "whole number"},
    {"an enemy quantity the lists do not offer",
     edited([](Json& d) { room(d, 1, "3A")["enemyQuantity"] = 4; }), "/roomSets/1/rooms/3A/enemyQuantity",
     "must be 3, 5, 6 or 8, not 4"},
    {"a name that is not its entry's", edited([](Json& d) {
         // Entry 1 exists but has another name, and the message must give that name.
         room(d, 1, "3A")["enemy"] = Json{{"entry", 1}, {"name", "Nothing"}};
     }),
     "/roomSets/1/rooms/3A/enemy/name",
     "\"Nothing\" is not the name of entry 1 of the enemy list, which is \"Blue Horses\""},
    {"a name for a special code without one", edited([](Json& d) {
         // A name is refused for an entry that has none.
         room(d, 1, "3A")["special"] = Json{{"entry", 11}, {"name", "Unknown"}};
     }),
     "/roomSets/1/rooms/3A/special/name", "entry 11 of the special list has no name"},
    {"doors in a tunnel room", edited([](Json& d) { room(d, 1, "53")["doors"] = room(d, 1, "3A")["doors"]; }),
     "/roomSets/1/rooms/53/doors", "is not a field of a tunnel room (layout 3E)"},
    {"a missing field", edited([](Json& d) { room(d, 2, "3A").erase("darkRoom"); }),
     "/roomSets/2/rooms/3A/darkRoom", "this field is missing"},
    {"a missing room", edited([](Json& d) { d["roomSets"]["4"]["rooms"].erase("7F"); }),
     "/roomSets/4/rooms/7F", "all the rooms \"00\" to \"7F\" must be there"},
    {"a room beyond the last", edited([](Json& d) { room(d, 1, "80") = room(d, 1, "7F"); }),
     "/roomSets/1/rooms/80", "\"80\" is not one of the rooms, \"00\" to \"7F\""},
    {"a room number in lower case", edited([](Json& d) {
         // The room is moved under a lower-case key. Room numbers must be upper case, unlike stair
         // entries.
         Json& rooms = d["roomSets"]["1"]["rooms"];
         rooms["3a"] = rooms["3A"];
         rooms.erase("3A");
     }),
     "/roomSets/1/rooms/3a", "\"3a\" is not one of the rooms"},
    {"a map row with another character",
     edited([](Json& d) { level(d, 2, 9)["map"][7] = "#######x########"; }), "/quests/2/levels/9/map/7",
     "must be 16 characters"},
    {"a stair list one short", edited([](Json& d) { level(d, 1, 4)["stairs"].erase(9); }),
     "/quests/1/levels/4/stairs", "must be a list of 10 room numbers, not of 9"},
    {"a layout one code short", edited([](Json& d) { d["layouts"]["29"].erase(11); }), "/layouts/29",
     "must be a list of 12 column codes"},
    {"a fault at the end after a good edit", edited([](Json& d) {
         // The first edit is valid. The second fault must still stop the whole import, so not even
         // the door is written.
         room(d, 1, "00")["doors"]["north"] = "shutters";
         d["layouts"].erase("29");
     }),
     "/layouts/29", "this one is missing"},
    {"a key twice", replaced("\"darkRoom\": false", "\"darkRoom\": false, \"darkRoom\": true"),
     "/roomSets/1/rooms/00/darkRoom", "this key is given twice in its object"},
    {"a key with a slash, as its pointer escapes it", edited([](Json& d) { level(d, 1, 2)["a/b~"] = 1; }),
     "/quests/1/levels/2/a~1b~0", "\"a/b~\" is not a field of a level"},
    {"another version", edited([](Json& d) { d["version"] = 2; }), "/version",
     "version 2 is not one this editor reads; it reads version 1"},
    {"no version", edited([](Json& d) { d.erase("version"); }), "/version", "this field is missing"},
    {"another format", edited([](Json& d) { d["format"] = "something else"; }), "/format",
     "this is not the text of an image"},
    {"not an object", [](const std::string&) { return std::string("[1, 2]"); }, "",
     "it is a list, not an object"},
    {"truncated", [](const std::string& text) { return text.substr(0, text.size() / 2); }, "",
     "The text is not valid JSON: parse error at line "},
    {"invalid JSON", replaced("\"version\": 1,", "\"version\": 1,,"), "",
     "The text is not valid JSON: parse error at line 3"},
    {"empty", [](const std::string&) { return std::string(); }, "", "The text is not valid JSON"},
};

// Each case must throw ImageJsonError. Returning normally counts as a failure.
TEST_F(ImageJson, ARefusedTextWritesNothingAndNamesThePlaceOfItsFirstFault) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.what);
        const fs::path copy = test::writeDemoImage(dir, "copy.nes");
        try {
            importImageJson(copy, r.make(text));
            ADD_FAILURE() << "imported";
        } catch (const ImageJsonError& error) {
            // Whole-text faults carry an empty pointer.
            EXPECT_EQ(error.pointer(), r.pointer);
            const std::string message = error.what();
            EXPECT_NE(message.find(r.says), std::string::npos) << message;
            // The message must begin with the pointer followed by ": ". `rfind(…, 0)` returning 0
            // means a match at the start.
            if (!std::string_view(r.pointer).empty()) {
                EXPECT_EQ(message.rfind(std::string(r.pointer) + ": ", 0), 0U) << message;
            }
        }
        // Whatever was thrown, the copy must still hold the demo bytes.
        EXPECT_EQ(test::readFile(copy), before);
    }
}

}  // namespace
}  // namespace varnel
