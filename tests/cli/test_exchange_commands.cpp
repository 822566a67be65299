// --export and --import as a script under version control meets them: the text written, the image changed
// byte for byte, the exit status, and the message naming the file when anything is refused.

#include "cli/command_line.h"
#include "romdata/layout_table.h"
#include "romdata/level_record.h"
#include "tests/support/image_fixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using Bytes = std::vector<std::uint8_t>;

struct Outcome {
    std::optional<int> status;
    std::string out;
    std::string err;
};

Outcome run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "varnel-dungeon-editor");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    std::ostringstream out;
    std::ostringstream err;
    EditorStart start;
    Outcome result;
    result.status = runCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, start);
    result.out = out.str();
    result.err = err.str();
    return result;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// An image whose rooms, levels and layouts all differ from the demo image's, with its header and length.
fs::path writeOtherImage(const TempDir& dir, const char* name) {
    const fs::path image = test::writeDemoImage(dir, name);
    Bytes bytes = test::readFile(image);
    for (std::size_t o = 0x160EE; o < 0x162E6; ++o) {
        bytes.at(o) = static_cast<std::uint8_t>(o * 7);
    }
    for (std::size_t o = 0x18710; o < 0x19310; ++o) {
        bytes.at(o) = static_cast<std::uint8_t>(o * 13 + 5);
    }
    test::writeFile(image, bytes);
    return image;
}

TEST(ExchangeCommands, ExportThenImportIntoAnotherImageMakesItByteIdentical) {
    const TempDir dir;
    const fs::path demo = test::writeDemoImage(dir, "demo.nes");
    const fs::path copy = writeOtherImage(dir, "copy.nes");
    const fs::path text = dir / "demo.json";
    const Bytes demoBytes = test::readFile(demo);

    const Outcome exported = run({"--export", demo.string(), text.string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out + exported.err, "");
    EXPECT_EQ(test::readFile(demo), demoBytes) << "the export only reads";
    const nlohmann::json json = nlohmann::json::parse(readText(text));
    EXPECT_EQ(json.at("version"), 1);
    EXPECT_EQ(json.begin().key(), "format") << "the format comes first";

    ASSERT_NE(test::readFile(copy), demoBytes);
    const Outcome imported = run({"--import", text.string(), copy.string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    EXPECT_TRUE(imported.out.starts_with(copy.string() + ": ")) << imported.out;
    EXPECT_EQ(test::readFile(copy), demoBytes);

    // Importing what the image already holds writes nothing and says so.
    const Outcome again = run({"--import", text.string(), copy.string()});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, copy.string() + ": 0 bytes changed\n");
}

TEST(ExchangeCommands, AnEditedTextChangesExactlyTheBytesOfTheFieldsEdited) {
    const TempDir dir;
    const fs::path image = test::writeDemoImage(dir, "demo.nes");
    const fs::path text = dir / "demo.json";
    ASSERT_EQ(run({"--export", image.string(), text.string()}).status, 0);
    const Bytes before = test::readFile(image);

    nlohmann::ordered_json json = nlohmann::ordered_json::parse(readText(text));
    json["quests"]["2"]["levels"]["3"]["boss"] = "5C";
    json["layouts"]["07"][11] = "91";
    json["roomSets"]["4"]["rooms"]["7F"]["pushableBlock"] =
        !json["roomSets"]["4"]["rooms"]["7F"]["pushableBlock"].get<bool>();
    writeText(text, json.dump(2));

    const Outcome r = run({"--import", text.string(), image.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Set 4, table ROOM (the layout byte, whose bit 6 is the pushable block), room 7F.
    const std::size_t layoutByte = 0x18710 + 3 * 0x300 + 3 * 0x80 + 0x7F;
    const std::map<std::size_t, std::uint8_t> expected = {
        {levelRecordBase(2, 3) + kBossOffset, 0x5C},
        {0x160EE + 7 * 12 + 11, 0x91},
        {layoutByte, static_cast<std::uint8_t>(before.at(layoutByte) ^ 0x40)},
    };
    EXPECT_EQ(test::changedBytes(before, test::readFile(image)), expected);
    EXPECT_EQ(r.out, image.string() + ": 3 bytes changed\n");
}

TEST(ExchangeCommands, ARefusedTextLeavesTheImageUnchangedAndNamesTheFileAndThePath) {
    const TempDir dir;
    const fs::path image = test::writeDemoImage(dir, "demo.nes");
    const fs::path text = dir / "demo.json";
    ASSERT_EQ(run({"--export", image.string(), text.string()}).status, 0);
    const nlohmann::ordered_json good = nlohmann::ordered_json::parse(readText(text));
    const Bytes before = test::readFile(image);

    const struct {
        const char* what;
        std::function<void(nlohmann::ordered_json&)> edit;
        const char* pointer;
    } cases[] = {
        {"an unknown key", [](auto& j) { j["roomSets"]["1"]["rooms"]["3A"]["colour"] = 1; },
         "/roomSets/1/rooms/3A/colour"},
        {"a value out of range", [](auto& j) { j["roomSets"]["2"]["rooms"]["00"]["outerColour"] = 4; },
         "/roomSets/2/rooms/00/outerColour"},
        {"a wrong type", [](auto& j) { j["quests"]["1"]["levels"]["9"]["entrance"] = 113; },
         "/quests/1/levels/9/entrance"},
        {"another version", [](auto& j) { j["version"] = 2; }, "/version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::ordered_json json = good;
        // A good edit before the fault, so that a partial import would show.
        json["quests"]["1"]["levels"]["1"]["boss"] = "10";
        c.edit(json);
        writeText(text, json.dump(2));
        const Outcome r = run({"--import", text.string(), image.string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("varnel-dungeon-editor: " + text.string() + ": " + c.pointer + ": "))
            << r.err;
        EXPECT_TRUE(contains(r.err, "Nothing was written into " + image.string() + ".")) << r.err;
        EXPECT_EQ(test::readFile(image), before);
    }

    writeText(text, "{\"format\": ");
    const Outcome notJson = run({"--import", text.string(), image.string()});
    EXPECT_EQ(notJson.status, 2);
    EXPECT_TRUE(notJson.err.starts_with("varnel-dungeon-editor: " + text.string() + ": ")) << notJson.err;
    EXPECT_EQ(test::readFile(image), before);
}

TEST(ExchangeCommands, FilesThatCannotBeUsedAreTroubleNamingTheFile) {
    const TempDir dir;
    const fs::path image = test::writeDemoImage(dir, "demo.nes");
    const fs::path text = dir / "demo.json";
    ASSERT_EQ(run({"--export", image.string(), text.string()}).status, 0);
    const fs::path notImage = dir / "notes.nes";
    test::writeFile(notImage, Bytes(0x20010, 'x'));
    const Bytes notImageBytes = test::readFile(notImage);
    const fs::path missing = dir / "missing.nes";
    const fs::path noFolder = dir / "no folder" / "out.json";

    const struct {
        std::vector<std::string> arguments;
        fs::path named;
        const char* why;
    } cases[] = {
        {{"--export", missing.string(), (dir / "a.json").string()}, missing, "does not exist"},
        {{"--export", notImage.string(), (dir / "b.json").string()}, notImage, "is not an iNES image"},
        {{"--export", image.string(), noFolder.string()}, noFolder, "could not be written"},
        {{"--import", (dir / "none.json").string(), image.string()}, dir / "none.json", "could not be read"},
        {{"--import", text.string(), notImage.string()}, notImage, "is not an iNES image"},
        {{"--import", text.string(), missing.string()}, missing, "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.why);
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("varnel-dungeon-editor: ")) << r.err;
        EXPECT_TRUE(contains(r.err, c.named.string())) << r.err;
        EXPECT_TRUE(contains(r.err, c.why)) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "a.json"));
    EXPECT_FALSE(fs::exists(dir / "b.json")) << "nothing is written for an image refused";
    EXPECT_FALSE(fs::exists(missing)) << "no image is created";
    EXPECT_EQ(test::readFile(notImage), notImageBytes);
}

TEST(ExchangeCommands, UsageErrorsNameTheOperands) {
    for (const auto& [arguments, told] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--export", "a.nes"}, "--export is used as \"--export IMAGE OUT.json\"."},
             {{"--import", "a.json"}, "--import is used as \"--import IN.json IMAGE\"."},
             {{"--export", "a.nes", "b.json", "--import", "c.json"}, "cannot be given together."},
         }) {
        SCOPED_TRACE(told);
        const Outcome r = run(arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(contains(r.err, told)) << r.err;
    }
}

}  // namespace
}  // namespace varnel
