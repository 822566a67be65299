// The two readings of a text: simdjson's, which is quick and says nothing of a text it refuses, and
// nlohmann's parser's, which says where and why. Whatever the quick one takes the exact one takes the same; a
// key given twice, which simdjson's document keeps, is refused in every object the format has.

#include "romdata/json/image_json.h"
#include "romdata/json/image_json_readers.h"
#include "romdata/json/json_document.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace varnel {
namespace {

class ImageJsonReaders : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string text = exportImageJson(test::writeDemoImage(dir));
};

// The end of the JSON value that begins at `at`: strings and nesting followed, nothing else checked.
std::size_t valueEnd(const std::string& text, std::size_t at) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
                if (depth == 0 && i > at) {
                    return i + 1;
                }
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0) {
                return i + 1;
            }
        } else if (depth == 0 && (c == ',' || c == '\n')) {
            return i;
        }
    }
    return text.size();
}

// The first field of the object that opens after the anchors (found one after the other), given again right
// after itself.
std::string firstFieldTwice(const std::string& text, std::initializer_list<std::string> anchors) {
    std::size_t at = 0;
    for (const std::string& anchor : anchors) {
        at = text.find(anchor, at);
        EXPECT_NE(at, std::string::npos) << anchor;
        at += anchor.size();
    }
    const std::size_t key = text.find('"', at);
    const std::size_t end = valueEnd(text, text.find(':', valueEnd(text, key)) + 1);
    std::string twice = text;
    return twice.insert(end, ", " + text.substr(key, end - key));
}

struct Twice {
    const char* object;
    std::initializer_list<std::string> anchors;
    const char* pointer;
    const char* says = "this key is given twice in its object";
};

const Twice kTwice[] = {
    {"the whole", {"{"}, "/format"},
    // A room set given twice makes more values than an image's text holds, which is told first.
    {"the room sets", {"\"roomSets\": {"}, nullptr, "the text of an image holds at most 14416 values"},
    {"a room set", {"\"roomSets\": {", "\"1\": {"}, "/roomSets/1/rooms"},
    {"its rooms", {"\"rooms\": {"}, "/roomSets/1/rooms/00"},
    {"a room", {"\"rooms\": {", "\"00\": {"}, "/roomSets/1/rooms/00/layout"},
    {"a room's doors", {"\"doors\": {"}, "/roomSets/1/rooms/00/doors/north"},
    {"an entry", {"\"enemy\": {"}, "/roomSets/1/rooms/00/enemy/entry"},
    {"the quests", {"\"quests\": {"}, "/quests/1"},
    {"a quest", {"\"quests\": {", "\"1\": {"}, "/quests/1/levels"},
    {"its levels", {"\"quests\": {", "\"levels\": {"}, "/quests/1/levels/1"},
    {"a level", {"\"quests\": {", "\"levels\": {", "\"1\": {"}, "/quests/1/levels/1/itemTiles"},
    {"the layouts", {"\"layouts\": {"}, "/layouts/00"},
};

TEST_F(ImageJsonReaders, AKeyGivenTwiceIsRefusedInEveryObjectOfTheFormat) {
    for (const Twice& t : kTwice) {
        SCOPED_TRACE(t.object);
        const std::string twice = firstFieldTwice(text, t.anchors);
        EXPECT_FALSE(image_json::readQuickly(twice).has_value());
        try {
            imageDataFromJson(twice);
            ADD_FAILURE() << "accepted";
        } catch (const ImageJsonError& error) {
            if (t.pointer != nullptr) {
                EXPECT_EQ(error.pointer(), t.pointer);
            }
            EXPECT_NE(std::string(error.what()).find(t.says), std::string::npos) << error.what();
        }
    }
}

struct Text {
    const char* what;
    std::string from;  // the first of it in the export
    std::string to;
    bool taken;  // by the exact reading
};

const Text kTexts[] = {
    {"the export itself", "", "", true},
    {"a colour written -0", "\"outerColour\": 1", "\"outerColour\": -0", true},
    {"a colour written 1.0", "\"outerColour\": 1", "\"outerColour\": 1.0", false},
    {"a colour written 1e0", "\"outerColour\": 1", "\"outerColour\": 1e0", false},
    {"a version past 64 bits", "\"version\": 1", "\"version\": 18446744073709551617", false},
    {"a version past any double", "\"version\": 1", "\"version\": 1e400", false},
    {"a name with a lone surrogate", "\"Snakes\"", "\"Snakes\\ud800\"", false},
    {"a name with a surrogate pair", "\"Snakes\"", "\"Snakes\\ud83d\\ude00\"", false},
    {"a name with an escaped NUL", "\"Snakes\"", "\"Snak\\u0000es\"", false},
    {"a name written with escapes", "\"Snakes\"", "\"\\u0053nakes\"", true},
    {"a trailing comma", "\"darkRoom\": false", "\"darkRoom\": false,", false},
    {"the byte order mark before it", "{", "\xef\xbb\xbf{", true},
    {"a tab and a carriage return between fields", "\"version\": 1,", "\"version\":\t1,\r", true},
    {"a hexadecimal byte in lower case", "\"layout\": \"1F\"", "\"layout\": \"1f\"", true},
};

TEST_F(ImageJsonReaders, WhatTheQuickReadingTakesTheExactOneTakesTheSame) {
    for (const Text& t : kTexts) {
        SCOPED_TRACE(t.what);
        std::string edited = text;
        if (!t.from.empty()) {
            const std::size_t at = edited.find(t.from);
            ASSERT_NE(at, std::string::npos);
            edited.replace(at, t.from.size(), t.to);
        }
        const std::optional<ImageData> quick = image_json::readQuickly(edited);
        if (t.taken) {
            const ImageData exact = image_json::readExactly(edited);
            EXPECT_EQ(imageDataFromJson(edited), exact);
            if (quick) {
                EXPECT_EQ(*quick, exact);
            }
        } else {
            EXPECT_FALSE(quick.has_value());
            EXPECT_THROW(image_json::readExactly(edited), ImageJsonError);
        }
    }
    // The export, the text read nearly always, is read the quick way.
    EXPECT_TRUE(image_json::readQuickly(text).has_value());
}

struct Keys {
    const char* what;
    std::vector<std::string_view> keys;
    std::optional<std::size_t> repeat;
};

std::vector<std::string_view> manyKeys(const std::vector<std::string>& store) {
    return {store.begin(), store.end()};
}

std::vector<std::string> numbered(std::size_t count) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) {
        keys.push_back("k" + std::to_string((i * 7919) % count));  // every number once, out of order
    }
    return keys;
}

TEST(FirstRepeatedKey, IsTheFirstInTheOrderOfTheTextThatAnEarlierOneRepeats) {
    std::vector<std::string> many = numbered(1000);
    std::vector<std::string> twice = many;
    twice[700] = twice[3];    // repeats an earlier key, and sorts before the other repeat
    twice[400] = twice[999];  // repeats a later key: the first repeat is the later one, at 999
    std::vector<std::string> thrice = many;
    thrice[900] = thrice[10];
    thrice[950] = thrice[10];
    thrice[500] = thrice[20];
    const Keys cases[] = {
        {"none", {}, std::nullopt},
        {"one", {"a"}, std::nullopt},
        {"few, none twice", {"a", "b", "ab", "ba"}, std::nullopt},
        {"few, one twice", {"b", "a", "c", "a", "b"}, 3},
        {"few, the empty key twice", {"", "a", ""}, 2},
        {"a prefix is not the key", {"ab", "a", "abc"}, std::nullopt},
        {"many, none twice", manyKeys(many), std::nullopt},
        {"many, two repeats", manyKeys(twice), 700},
        {"many, one key thrice", manyKeys(thrice), 500},
    };
    for (const Keys& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(json_reading::firstRepeatedKey(k.keys), k.repeat);
    }
}

}  // namespace
}  // namespace varnel
