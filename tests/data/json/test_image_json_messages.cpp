// What a refusal of the text form repeats from the text reaches a terminal harmless: keys, names, numbers and
// the parser's own report, control characters escaped as JSON escapes them and long input cut short, in the
// pointer as in the reason; and a value of the wrong kind is told what the field takes.

#include "romdata/json/image_json.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace varnel {
namespace {

using Json = nlohmann::ordered_json;

// Whether a message is UTF-8 without a code point a terminal takes as a command (C0, DEL, C1). Decoded here
// rather than by the code under test.
bool printable(const std::string& message) {
    // Walks the message one UTF-8 sequence at a time and fails at the first byte that does not
    // decode or that decodes to a control character.
    std::size_t i = 0;
    while (i < message.size()) {
        const auto byte = static_cast<unsigned char>(message[i]);
        // The lead byte gives the sequence length. For example 0xC3 >> 5 is 0x6, so it takes 2
        // bytes, and 0xE2 >> 4 is 0xE, so it takes 3. A lone continuation byte (0x80 to 0xBF) or a
        // byte from 0xF8 up gets 0 and is refused.
        const std::size_t length = byte < 0x80         ? 1
                                   : byte >> 5 == 0x6  ? 2
                                   : byte >> 4 == 0xE  ? 3
                                   : byte >> 3 == 0x1E ? 4
                                                       : 0;
        // A sequence cut off by the end of the message is refused as well.
        if (length == 0 || i + length > message.size()) {
            return false;
        }
        // Only the lead byte's payload bits are kept. For 2 bytes the mask is 0x7F >> 2 = 0x1F, so
        // 0xC2 gives 0x02, and with the next byte 0x9B the code becomes 0x02 << 6 | 0x1B = 0x9B.
        unsigned code = length == 1 ? byte : byte & (0x7FU >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(message[i + k]);
            // Each byte after the lead must have the form 10xxxxxx, or the text is not UTF-8.
            if ((next & 0xC0U) != 0x80U) {
                return false;
            }
            code = code << 6U | (next & 0x3FU);
        }
        // Refuses C0 (which includes tab and newline), DEL at 0x7F and C1 from 0x80 to 0x9F, so
        // 0x9B fails here. A letter such as é (0xE9) passes.
        if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
            return false;
        }
        i += length;
    }
    return true;
}

// Members are initialized in declaration order, so dir exists before the demo image is written
// into it and exported. Each test gets a fresh directory and its own text.
class ImageJsonMessages : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string text = exportImageJson(test::writeDemoImage(dir));
};

// An empty pointer means the test does not compare the error's pointer. The says field is a
// substring that must appear somewhere in the message.
struct Case {
    const char* what;
    std::function<std::string(const std::string&)> make;  // the refused text, from the export
    std::string pointer;
    std::string says;
};

Json& room(Json& document, const char* number) {
    return document["roomSets"]["1"]["rooms"][number];
}

std::function<std::string(const std::string&)> edited(std::function<void(Json&)> edit) {
    return [edit](const std::string& text) {
        Json document = Json::parse(text);
        edit(document);
        return document.dump(2);
    };
}

// The first `from` in the export replaced by `to`, bytes that no JSON library would write among them.
std::function<std::string(const std::string&)> replaced(std::string from, std::string to) {
    // The text is taken by value and only its first occurrence of `from` is replaced. A missing
    // `from` is reported through EXPECT_NE, which does not stop the test.
    return [from, to](std::string text) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
}

// kForty is the 40 characters that an over-long key or name keeps before the message adds "...".
const std::string kRoom = "/roomSets/1/rooms/3A";
const std::string kForty(40, 'k');

const Case kCases[] = {
    {"an unknown key holding escape sequences", edited([](Json& d) { room(d, "3A")["\x1b[2J\x1b[H"] = 1; }),
     kRoom + "/\\u001b[2J\\u001b[H", "\"\\u001b[2J\\u001b[H\" is not a field of a room with layout "},
    {"a key holding a NUL, which keeps the reason after it",
     edited([](Json& d) { room(d, "3A")[std::string("a\0b", 3)] = 1; }), kRoom + "/a\\u0000b",
     "\"a\\u0000b\" is not a field of a room with layout "},
    {"a key of ten megabytes", edited([](Json& d) { room(d, "3A")[std::string(10'000'000, 'k')] = 1; }),
     kRoom + "/" + kForty + "...", "\"" + kForty + "\"... is not a field of a room"},
    {"a key with a slash, a tilde and a bell", edited([](Json& d) { room(d, "3A")["a/b~\a"] = 1; }),
     kRoom + "/a~1b~0\\u0007", "\"a/b~\\u0007\" is not a field"},
    {"a C1 control, DEL and a backslash in a key", edited([](Json& d) {
         // The literal is split after \xc2\x9b because a \x escape takes every hex digit that
         // follows it, and "\x9b2" would be read as one escape.
         room(d, "3A")
             ["\xc2\x9b"
              "2J\x7f\\"] = 1;
     }),
     kRoom + "/\\u009b2J\\u007f\\\\", "\"\\u009b2J\\u007f\\\\\" is not a field"},
    {"a letter beyond ASCII, kept as it is", edited([](Json& d) { room(d, "3A")["caf\xc3\xa9"] = 1; }),
     kRoom + "/caf\xc3\xa9", "\"caf\xc3\xa9\" is not a field"},
    {"a room number holding an escape sequence", edited([](Json& d) {
         // The room is copied under the new key before the old key is erased. The other order
         // would copy from a key that no longer exists.
         Json& rooms = d["roomSets"]["1"]["rooms"];
         rooms["3A\x1b[2J"] = rooms["3A"];
         rooms.erase("3A");
     }),
     "/roomSets/1/rooms/3A\\u001b[2J", "\"3A\\u001b[2J\" is not one of the rooms"},
    {"a name checked against its entry, holding an escape sequence", edited([](Json& d) {
         // The name does not match what entry 1 holds, so it is refused. The quoted name in the
         // message must still have its ESC escaped.
         room(d, "3A")["enemy"] = Json{{"entry", 1}, {"name", "Blue\x1b[31mHorses"}};
     }),
     kRoom + "/enemy/name", "\"Blue\\u001b[31mHorses\" is not the name of entry 1 of the enemy list"},
    {"a name of a megabyte", edited([](Json& d) {
         // A megabyte name must come back as its first 40 characters followed by "...".
         room(d, "3A")["enemy"] = Json{{"entry", 1}, {"name", std::string(1'000'000, 'n')}};
     }),
     kRoom + "/enemy/name", "\"" + std::string(40, 'n') + "\"... is not the name of entry 1"},
    {"a key given twice, holding an escape sequence",
     replaced("\"darkRoom\": false", "\"darkRoom\": false, \"\\u001b[2J\": 1, \"\\u001b[2J\": 2"),
     "/roomSets/1/rooms/00/\\u001b[2J", "this key is given twice"},
    {"a number of a thousand digits", replaced("\"version\": 1", "\"version\": 1." + std::string(1000, '0')),
     "/version", "version 1." + std::string(38, '0') + "... is not one this editor reads"},
    {"a text the parser stops in, left open",
     replaced("\"version\": 1", "\"version\": \"" + std::string(100'000, 'x')), "",
     "must be escaped to \\u000A or \\n; last read: '\"" + std::string(39, 'x') + "...'"},
    {"bytes that are not UTF-8 in a text", replaced("\"Varnel Dungeon Editor image\"", "\"\xff\xfe\""), "",
     "ill-formed UTF-8 byte; last read: '\"\\xff'"},
    {"an enemy quantity in quotes", edited([](Json& d) { room(d, "3A")["enemyQuantity"] = "3"; }),
     kRoom + "/enemyQuantity", "must be 3, 5, 6 or 8, not \"3\""},
    {"an enemy quantity with a fraction", edited([](Json& d) { room(d, "3A")["enemyQuantity"] = 5.5; }),
     kRoom + "/enemyQuantity", "must be 3, 5, 6 or 8, a whole number, not 5.5"},
    {"an enemy quantity past any whole number",
     replaced("\"enemyQuantity\": 5", "\"enemyQuantity\": 300000000000000000000"), "",
     "must be 3, 5, 6 or 8, a whole number, not 300000000000000000000"},
    {"an enemy quantity as a flag", edited([](Json& d) { room(d, "3A")["enemyQuantity"] = false; }),
     kRoom + "/enemyQuantity", "must be 3, 5, 6 or 8, not false"},
};

TEST_F(ImageJsonMessages, WhatARefusalRepeatsFromTheTextIsEscapedAndShort) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        try {
            // An accepted case is a failure. Only ImageJsonError is caught, so any other exception
            // ends the test as an error.
            imageDataFromJson(c.make(text));
            ADD_FAILURE() << "accepted";
        } catch (const ImageJsonError& error) {
            const std::string message = error.what();
            if (!c.pointer.empty()) {
                EXPECT_EQ(error.pointer(), c.pointer);
            }
            // rfind(prefix, 0) == 0 tests whether the message starts with the pointer followed by
            // ": ". When the pointer is empty, the prefix is empty and the check always holds.
            EXPECT_EQ(message.rfind(error.pointer() + (error.pointer().empty() ? "" : ": "), 0), 0U)
                << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            // Checks the whole message, including the pointer part, for bytes a terminal could act
            // on.
            EXPECT_TRUE(printable(message)) << message;
            // The 600-byte ceiling is what makes the ten-megabyte key and the
            // hundred-thousand-character text fail unless they are cut.
            EXPECT_LT(message.size(), 600U) << message.substr(0, 600);
        }
    }
}

}  // namespace
}  // namespace varnel
