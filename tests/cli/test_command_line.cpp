// The command line as a script meets it: what each argument prints, on which stream, and the exit status;
// with no QCoreApplication, as main calls it before any window exists.

#include "cli/command_line.h"
#include "romdata/check/dungeon_check.h"
#include "romdata/room_set_cache.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

struct Outcome {
    std::optional<int> status;
    std::string out;
    std::string err;
    EditorStart start;
};

Outcome run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "/usr/bin/varnel-dungeon-editor");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    std::ostringstream out;
    std::ostringstream err;
    Outcome result;
    result.start.image = "left over";
    result.status = runCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, result.start);
    result.out = out.str();
    result.err = err.str();
    return result;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The demo image with one error (the boss of the first quest's level 1 moved to a walled-in room), one
// warning (a door off the grid) and one note (a door into a wall).
fs::path writeFaultyImage(const TempDir& dir, const char* name) {
    const fs::path image = test::writeDemoImage(dir, name);
    std::vector<std::uint8_t> bytes = test::readFile(image);
    bytes.at(levelRecordBase(1, 1) + kBossOffset) = 0x10;
    bytes.at(*roomTableStart(1, "EW") + 0x70) =
        static_cast<std::uint8_t>(bytes.at(*roomTableStart(1, "EW") + 0x70) & 0x1F);
    bytes.at(*roomTableStart(1, "NS") + 0x30) =
        static_cast<std::uint8_t>(bytes.at(*roomTableStart(1, "NS") + 0x30) & 0x1F);
    test::writeFile(image, bytes);
    return image;
}

TEST(CommandLine, WithoutACommandTheEditorStartsWithThePathGiven) {
    const Outcome none = run({});
    EXPECT_EQ(none.status, std::nullopt);
    EXPECT_EQ(none.start.image, std::nullopt);

    const TempDir dir;
    const fs::path missing = dir / "not here.nes";
    const Outcome path = run({missing.string()});
    EXPECT_EQ(path.status, std::nullopt);
    EXPECT_EQ(path.start.image, missing) << "a bad path is the editor's to tell";
    EXPECT_FALSE(fs::exists(missing));

    // Qt's own options are the application's, which reads them from the same arguments.
    const Outcome qt = run({"-platform", "offscreen", "-reverse", "--style=fusion", "demo.nes"});
    EXPECT_EQ(qt.status, std::nullopt) << qt.err;
    EXPECT_EQ(qt.start.image, fs::path("demo.nes"));

    // A program started with no arguments at all, not even its own name.
    std::ostringstream out;
    std::ostringstream err;
    EditorStart start;
    EXPECT_EQ(runCommandLine(0, nullptr, out, err, start), std::nullopt);
    EXPECT_EQ(start.image, std::nullopt);
    EXPECT_EQ(out.str() + err.str(), "");

    for (const Outcome& r : {none, path, qt}) {
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
    }
}

TEST(CommandLine, HelpAndVersionPrintAndEnd) {
    for (const char* option : {"--help", "-h"}) {
        const Outcome help = run({option, "--check", "ignored.nes"});
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(contains(help.out, "Usage: varnel-dungeon-editor [options] [PATH]\n")) << help.out;
        EXPECT_TRUE(contains(help.out, "--check <IMAGE>")) << help.out;
        EXPECT_FALSE(contains(help.out, "platform")) << "Qt's options are not the editor's to explain";
        EXPECT_EQ(help.err, "");
    }
    for (const char* option : {"--version", "-v"}) {
        const Outcome version = run({option});
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, std::string("Varnel Dungeon Editor ") + VARNEL_VERSION + "\n");
        EXPECT_EQ(version.err, "");
    }
}

TEST(CommandLine, UsageErrorsEndWithStatus2OnStandardError) {
    const struct {
        std::vector<std::string> arguments;
        const char* told;
    } cases[] = {
        {{"--bogus"}, "Unknown option 'bogus'."},
        {{"-x", "demo.nes"}, "Unknown option 'x'."},
        {{"--check"}, "Missing value after '--check'."},
        {{"a.nes", "b.nes"}, "only one image can be opened."},
        {{"--check", "a.nes", "b.nes"}, "--check is used as \"--check IMAGE\"."},
        {{"--check", "a.nes", "--check", "b.nes"}, "--check is given more than once."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("varnel-dungeon-editor: ") + c.told +
                             "\nTry 'varnel-dungeon-editor --help'.\n");
    }
}

TEST(CommandLine, CheckPrintsOneLinePerFindingAndExitsWith1OnAnError) {
    const TempDir dir;
    const fs::path clean = test::writeDemoImage(dir, "clean.nes");
    const Outcome passes = run({"--check", clean.string()});
    EXPECT_EQ(passes.status, 0);
    EXPECT_EQ(passes.out, "");
    EXPECT_EQ(passes.err, "");

    const fs::path faulty = writeFaultyImage(dir, "faulty.nes");
    const std::vector<std::uint8_t> before = test::readFile(faulty);
    const std::string shown = faulty.string();
    const std::string expected =
        shown +
        ": 1st Quest Dungeons 1-6: note: the north side of room 30 leads through an opened door into "
        "room 20, whose south side is a plain wall\n" +
        shown +
        ": 1st Quest Dungeons 1-6: warning: the west side of room 70 leads off the grid through an "
        "opened door\n" +
        shown + ": 1st Quest Level 1: error: the boss room 10 cannot be reached from the entrance 71\n";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--check", shown}, {"--check=" + shown}, {"-check", shown}}) {
        SCOPED_TRACE(arguments.front());
        const Outcome fails = run(arguments);
        EXPECT_EQ(fails.status, 1);
        EXPECT_EQ(fails.out, expected);
        EXPECT_EQ(fails.err, "");
    }
    EXPECT_EQ(test::readFile(faulty), before) << "the check never writes";

    // Warnings and notes alone leave the status at 0.
    std::vector<std::uint8_t> bytes = before;
    bytes.at(levelRecordBase(1, 1) + kBossOffset) = 0x32;
    test::writeFile(faulty, bytes);
    const Outcome warned = run({"--check", shown});
    EXPECT_EQ(warned.status, 0);
    EXPECT_EQ(std::count(warned.out.begin(), warned.out.end(), '\n'), 2) << warned.out;
}

// An image named by bytes that are no text still reaches the check, and is shown as given.
TEST(CommandLine, CheckReadsAFileWhoseNameIsNotText) {
    const TempDir dir;
    const fs::path image = writeFaultyImage(dir, "d\xFF\xFE.nes");
    for (const std::string& argument : {image.string(), "--check=" + image.string()}) {
        const Outcome r = argument.starts_with("--") ? run({argument}) : run({"--check", argument});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(r.out.starts_with(image.string() + ": 1st Quest Dungeons 1-6: note:")) << r.out;
    }
}

TEST(CommandLine, CheckOfAnImageItCannotReadIsTroubleNamingTheFile) {
    const TempDir dir;
    const fs::path missing = dir / "missing.nes";
    const fs::path text = dir / "notes.nes";
    test::writeFile(text, std::vector<std::uint8_t>(0x20010, 'x'));
    const fs::path shortImage = dir / "short.nes";
    std::vector<std::uint8_t> bytes = test::readFile(test::writeDemoImage(dir, "whole.nes"));
    bytes.resize(kDungeonBytesEnd - 1);
    test::writeFile(shortImage, bytes);
    const struct {
        fs::path image;
        const char* why;
    } cases[] = {
        {missing, "does not exist"},
        {text, "is not an iNES image"},
        {shortImage, "is too short for the level records"},
        {dir.path(), "it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const Outcome r = run({"--check", c.image.string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("varnel-dungeon-editor: ")) << r.err;
        EXPECT_TRUE(contains(r.err, c.image.string())) << r.err;
        EXPECT_TRUE(contains(r.err, c.why)) << r.err;
    }
    EXPECT_FALSE(fs::exists(missing)) << "the check creates no file";
    EXPECT_EQ(test::readFile(shortImage), bytes);
}

}  // namespace
}  // namespace varnel
