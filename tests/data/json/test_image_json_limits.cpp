// The text form refuses, as it reads, a text that could not be the text of an image: a NUL byte, which is no
// part of JSON, a text nested deeper or holding more values than the format allows, and a text far too long;
// so that no text, however made, costs much time or memory. Up to those limits every text is taken.

#include "romdata/json/image_json.h"
#include "romdata/name_tables.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace varnel {
namespace {

using Json = nlohmann::ordered_json;

// The most values the text of an image holds: every room with doors, colours, the high bits of its special
// byte and a name beside each entry. Counted here from the format as docs/image-json.md gives it.
constexpr std::size_t kMostValues = 6 + 4 * (2 + 128 * 26) + 2 * (2 + 9 * 30) + 42 * 13;
constexpr std::size_t kLongestText = 16 * 1024 * 1024;

class ImageJsonLimits : public ::testing::Test {
protected:
    test::TempDir dir;
    std::filesystem::path image = test::writeDemoImage(dir);
    std::string text = exportImageJson(image);
    ImageData data = imageDataFromJson(text);
};

struct Refusal {
    const char* what;
    std::function<std::string(const std::string&)> make;  // the refused text, from the export
    std::string pointer;
    std::string says;
};

// The line and column of byte `at`, both counted from 1, as a message gives them.
std::string lineAndColumn(const std::string& text, std::size_t at) {
    const std::string before = text.substr(0, at);
    const auto lines = std::count(before.begin(), before.end(), '\n');
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = lineStart == std::string::npos ? at + 1 : at - lineStart;
    return "line " + std::to_string(lines + 1) + ", column " + std::to_string(column);
}

// A NUL byte put before the first `before` in the export, and where it then lies.
std::string withNul(const std::string& text, const std::string& before) {
    std::string nul = text;
    return nul.insert(nul.find(before), 1, '\0');
}
std::string nulPlace(const std::string& text, const std::string& before) {
    return lineAndColumn(text, text.find(before)) + ": a NUL byte";
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

std::string repeated(const std::string& part, std::size_t times) {
    std::string text;
    text.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

std::string manyKeys(std::size_t count, const std::string& last) {
    std::string text = "{";
    for (std::size_t i = 0; i < count; ++i) {
        text += "\"k" + std::to_string(i) + "\": 0, ";
    }
    return text + last + "}";
}

const std::string kDoors = "\"doors\": {\"north\": ";

const Refusal kRefusals[] = {
    {"an export followed by a NUL and more",
     [](const std::string& t) { return t + std::string(1, '\0') + "}}"; }, "",
     "The text is not valid JSON: parse error at "},
    {"a NUL between two fields", [](const std::string& t) { return withNul(t, "\"version\""); }, "",
     "a NUL byte, which JSON allows only written \\u0000 in a string."},
    {"a NUL in a text in quotes", [](const std::string& t) { return withNul(t, "Dungeon Editor image"); }, "",
     "a NUL byte"},
    {"nothing but a NUL", [](const std::string&) { return std::string(1, '\0'); }, "",
     "parse error at line 1, column 1: a NUL byte"},
    {"a NUL after a fault of its own, which is told first",
     [](const std::string& t) { return replaced(t, "\"version\": 1,", "\"version\": 1,,") + '\0'; }, "",
     "parse error at line 3, column 16: syntax error while parsing object key"},
    {"a list in a door",
     [](const std::string& t) { return replaced(t, kDoors, kDoors + "[[\"wall\"]], \"x\": "); },
     "/roomSets/1/rooms/00/doors/north", "objects and lists go 6 deep at most in the text of an image"},
    {"an object as an entry number",
     [](const std::string& t) {
         return replaced(t, "\"enemy\": {\"entry\": ", "\"enemy\": {\"entry\": {\"a\": 1}, \"x\": ");
     },
     "/roomSets/1/rooms/00/enemy/entry", "6 deep at most"},
    {"a million brackets", [](const std::string&) { return std::string(1'000'000, '['); }, "/0/0/0/0/0/0",
     "6 deep at most"},
    {"a million values in a list", [](const std::string&) { return "[" + repeated("0,", 1'000'000) + "0]"; },
     "/" + std::to_string(kMostValues - 1),
     "the text of an image holds at most " + std::to_string(kMostValues) +
         " values, and this one is past them"},
    {"an object of 100,000 keys whose last repeats the first",
     [](const std::string&) { return manyKeys(100'000, "\"k0\": 1"); },
     "/k" + std::to_string(kMostValues - 1), "at most " + std::to_string(kMostValues) + " values"},
    {"one byte over sixteen mebibytes",
     [](const std::string& t) { return t + std::string(kLongestText + 1 - t.size(), ' '); }, "",
     "The text has 16777217 bytes, far more than the text of an image"},
    {"sixty-four mebibytes", [](const std::string& t) { return t + std::string(64 * 1024 * 1024, ' '); }, "",
     "a text of more than 16777216 bytes is not read"},
};

TEST_F(ImageJsonLimits, ATextNoImageCouldHaveIsRefusedAsItIsReadWithNothingWritten) {
    const auto before = test::readFile(image);
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.what);
        try {
            importImageJson(image, r.make(text));
            ADD_FAILURE() << "imported";
        } catch (const ImageJsonError& error) {
            EXPECT_EQ(error.pointer(), r.pointer);
            const std::string message = error.what();
            EXPECT_NE(message.find(r.says), std::string::npos) << message.substr(0, 500);
        }
        EXPECT_EQ(test::readFile(image), before);
    }
}

TEST_F(ImageJsonLimits, ANulByteIsToldAtItsLineAndColumn) {
    for (const std::string& before :
         {std::string("\"version\""), std::string("Dungeon Editor image"), std::string("\"layouts\"")}) {
        SCOPED_TRACE(before);
        try {
            imageDataFromJson(withNul(text, before));
            ADD_FAILURE() << "accepted";
        } catch (const ImageJsonError& error) {
            EXPECT_NE(std::string(error.what()).find(nulPlace(text, before)), std::string::npos)
                << error.what();
        }
    }
    const std::string after = text + std::string(1, '\0') + "garbage";
    try {
        imageDataFromJson(after);
        ADD_FAILURE() << "accepted";
    } catch (const ImageJsonError& error) {
        EXPECT_NE(std::string(error.what()).find(lineAndColumn(after, text.size()) + ": a NUL byte"),
                  std::string::npos)
            << error.what();
    }
}

// Every room a room of columns with every field it may have: the largest text the format allows.
std::string largestText(const std::string& text) {
    Json document = Json::parse(text);
    const auto entry = [](const std::vector<std::string_view>& names, int number) {
        return Json{{"entry", number}, {"name", std::string(names[static_cast<std::size_t>(number)])}};
    };
    for (auto& [set, rooms] : document["roomSets"].items()) {
        for (auto& [number, room] : rooms["rooms"].items()) {
            room = Json{{"layout", "05"},
                        {"doors", {{"north", "wall"}, {"south", "opened"}, {"east", "locked"}, {"west", 6}}},
                        {"outerColour", 1},
                        {"innerColour", 2},
                        {"enemy", entry(monsterComboEntries(), 70)},
                        {"enemyQuantity", 8},
                        {"item", entry(itemListEntries(), 3)},
                        {"itemPosition", 2},
                        {"special", entry(specComboEntries(), 4)},
                        {"specialHighBits", 2},
                        {"roar", entry(roarComboEntries(), 1)},
                        {"pushableBlock", true},
                        {"darkRoom", false}};
        }
    }
    return document.dump(1, '\t');
}

TEST_F(ImageJsonLimits, TheLargestTextOfAnImageIsTakenAndOneValueMoreIsNot) {
    const std::string largest = largestText(text);
    const ImageData read = imageDataFromJson(largest);
    EXPECT_EQ(read.layouts, data.layouts);
    EXPECT_EQ(read.levels, data.levels);
    EXPECT_EQ(read.roomSets[3][127].roomSpecial, 4U | 1U << 4U | 2U << 6U);

    const std::string oneMore = replaced(largest, "\"darkRoom\": false", "\"darkRoom\": false, \"x\": 0");
    try {
        imageDataFromJson(oneMore);
        ADD_FAILURE() << "accepted";
    } catch (const ImageJsonError& error) {
        EXPECT_NE(std::string(error.what()).find("at most " + std::to_string(kMostValues) + " values"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(ImageJsonLimits, ATextOfAnyLayoutUpToSixteenMebibytesIsTaken) {
    for (const std::size_t size : {std::size_t{3} * 1024 * 1024, kLongestText}) {
        SCOPED_TRACE(size);
        // The spaces after the first brace, where no value is.
        std::string spaced = text;
        spaced.insert(1, size - text.size(), ' ');
        ASSERT_EQ(spaced.size(), size);
        EXPECT_EQ(imageDataFromJson(spaced), data);
    }
}

}  // namespace
}  // namespace varnel
