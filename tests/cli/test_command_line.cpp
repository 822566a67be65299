// The command line as a script meets it, through the real programs: what each argument prints, on which
// stream, and the exit status, for the editor and for the commands alone alike.

#include "romdata/check/dungeon_check.h"
#include "romdata/room_set_cache.h"
#include "tests/cli/program_run.h"
#include "tests/support/image_fixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::contains;
using test::Program;
using test::ProgramResult;
using test::ProgramRun;
using test::TempDir;

// The demo image with one error (the boss of the first quest's level 1 moved to a walled-in room), one
// warning (a door off the grid) and one note (a door into a wall).
fs::path writeFaultyImage(const TempDir& dir, const char* name) {
    // Starts from a fresh demo image and edits it in place, so the file keeps the demo's header
    // and length and differs from it at most in the three bytes set below.
    const fs::path image = test::writeDemoImage(dir, name);
    std::vector<std::uint8_t> bytes = test::readFile(image);
    // at() throws std::out_of_range if the image is shorter than the offset, so a bad offset fails
    // the test at once instead of writing past the end of the buffer.
    bytes.at(levelRecordBase(1, 1) + kBossOffset) = 0x10;
    // Each door edit keeps only the low five bits of its byte (& 0x1F) and clears the three high
    // ones. The rest of that byte stays as the demo has it.
    bytes.at(*roomTableStart(1, "EW") + 0x70) =
        static_cast<std::uint8_t>(bytes.at(*roomTableStart(1, "EW") + 0x70) & 0x1F);
    bytes.at(*roomTableStart(1, "NS") + 0x30) =
        static_cast<std::uint8_t>(bytes.at(*roomTableStart(1, "NS") + 0x30) & 0x1F);
    // Writes back over the same file, so the returned path is the one writeDemoImage created in
    // dir under `name`.
    test::writeFile(image, bytes);
    return image;
}

// The lines --check prints for writeFaultyImage's image shown as `shown`.
std::string faultyLines(const std::string& shown) {
    // Built from `shown` rather than from a path, so the same lines serve an absolute path, a bare
    // relative name such as -lead.nes, and an escaped name. The order is note, warning, error, and
    // tests compare the whole string, so the program's order of findings is part of what is
    // checked.
    return shown +
           ": 1st Quest Dungeons 1-6: room 30: note: the north side of room 30 leads through an opened door "
           "into "
           "room 20, whose south side is a plain wall\n" +
           shown +
           ": 1st Quest Dungeons 1-6: room 70: warning: the west side of room 70 leads off the grid through "
           "an "
           "opened door\n" +
           shown +
           ": 1st Quest Level 1: room 10: error: the boss room 10 cannot be reached from the entrance 71\n";
}

// The instantiation at the end runs every test once per program, so each expectation must hold for
// the editor and for the commands program alike. GetParam gives the Program of the current run.
class CommandLine : public testing::TestWithParam<Program> {
protected:
    // Takes `how` by value so that a test can pass a prepared ProgramRun, such as an output file
    // or a working folder, and still have the arguments set here. Any arguments already in `how`
    // are replaced.
    ProgramResult run(std::vector<std::string> arguments, ProgramRun how = {}) const {
        how.arguments = std::move(arguments);
        return test::runProgram(GetParam().path, how);
    }
    // The name the program uses in its messages. Every error line is expected to start with it
    // followed by ": ".
    std::string name() const { return GetParam().name; }
    // Compares with the editor's name, so only the editor's run takes the branches that expect
    // [PATH] and a bare image operand.
    bool isEditor() const { return name() == test::kEditorProgram.name; }
};

TEST_P(CommandLine, HelpShowsEveryOperandAndTheExitStatuses) {
    // Each spelling of help is followed by a command and an image. These must be ignored: help
    // still wins, exits 0 and writes nothing to standard error.
    for (const char* option : {"--help", "-h", "-help"}) {
        SCOPED_TRACE(option);
        const ProgramResult help = run({option, "--check", "ignored.nes"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        const std::string n = name();
        // The editor's usage has an extra first line for opening PATH in a window, so its --check
        // line follows as an indented continuation. The commands program starts its usage with the
        // --check line itself. For the editor the text begins "Usage: varnel-dungeon-editor
        // [PATH]" followed by a newline and seven spaces.
        const std::string first = isEditor() ? "Usage: " + n + " [PATH]\n       " : "Usage: ";
        EXPECT_TRUE(help.out.starts_with(first + n + " --check IMAGE [--format=text|json]\n")) << help.out;
        // Each usage line is searched for whole, with its indentation and newline, and so are the
        // exit status heading and its two entries. A line moved elsewhere still passes, but a
        // dropped or reworded line fails.
        for (const std::string& usage :
             {"       " + n + " --export IMAGE OUT.json\n", "       " + n + " --import IN.json IMAGE\n",
              "       " + n + " --make-patch ORIGINAL IMAGE OUT.ips|OUT.bps\n           [--format=ips|bps]\n",
              "       " + n + " --apply-patch PATCH IMAGE\n", "       " + n + " --help | --version\n",
              std::string("\nExit status:\n"), std::string("  2  "), std::string("  --  ")}) {
            EXPECT_TRUE(contains(help.out, usage)) << usage << " is missing from:\n" << help.out;
        }
        // [PATH] must appear in the editor's help and must not appear in the commands program's
        // help.
        EXPECT_EQ(contains(help.out, "[PATH]"), isEditor());
        EXPECT_FALSE(contains(help.out, "platform")) << "Qt's options are not the editor's to explain";
        // Each line must fit in 79 bytes. getline drops the newline, so size() counts only the
        // line's own text.
        std::istringstream lines(help.out);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 79U) << line;
        }
    }
    // Version takes no operands here. Both programs must print exactly the same single line, built
    // from VARNEL_VERSION, which is supplied at build time.
    for (const char* option : {"--version", "-v"}) {
        const ProgramResult version = run({option});
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, std::string("Varnel Dungeon Editor ") + VARNEL_VERSION + "\n");
        EXPECT_EQ(version.err, "");
    }
}

// A script that runs `--help > file` on a full disk must learn that the file holds nothing.
TEST_P(CommandLine, OutputThatCannotBeWrittenIsAWriteErrorWithStatus2) {
    // Needs a device on which every write fails with "No space left on device". Where /dev/full is
    // missing, the test is skipped rather than failed.
    if (!fs::is_character_file("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    const TempDir dir;
    const fs::path faulty = writeFaultyImage(dir, "faulty.nes");
    // Each case pairs its arguments with the whole of what standard error must say. Help and
    // version give a plain write error; --check names the image whose findings were lost.
    const struct {
        std::vector<std::string> arguments;
        std::string told;
    } cases[] = {
        {{"--help"}, name() + ": write error: No space left on device\n"},
        {{"--version"}, name() + ": write error: No space left on device\n"},
        {{"--check", faulty.string()},
         name() + ": the findings of " + faulty.string() +
             " could not be written: No space left on device\n"},
        {{"--check", faulty.string(), "--format=json"},
         name() + ": the findings of " + faulty.string() +
             " could not be written: No space left on device\n"},
    };
    // The faulty image is used so that --check has findings to print. A clean image prints
    // nothing, so it would never attempt a failing write.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        ProgramRun full;
        // Standard output is opened on /dev/full instead of being captured, so the program's own
        // writes fail while the test still reads standard error.
        full.outputFile = "/dev/full";
        const ProgramResult r = run(c.arguments, full);
        // The run must end in a normal exit with status 2, not a signal. For --check this status
        // takes the place of the 1 that the findings alone would give.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.err, c.told);
    }
}

TEST_P(CommandLine, UsageErrorsEndWithStatus2OnStandardError) {
    // editorOnly marks arguments that the editor refuses with `told`. The commands program refuses
    // them with its own message, because it has no window to fall back on without a command.
    const struct {
        std::vector<std::string> arguments;
        std::string told;
        bool editorOnly = false;  // what the commands alone refuse otherwise
    } cases[] = {
        {{"--bogus"}, "Unknown option 'bogus'."},
        {{"-x", "demo.nes"}, "Unknown option 'x'."},
        {{"--a", "-b=1", "demo.nes"}, "Unknown options: a, b."},
        {{"--\x1B[2J"}, "Unknown option '\\x1B[2J'."},
        {{"--check"}, "Missing value after '--check'."},
        {{"--help=yes"}, "Unexpected value after '--help'."},
        {{"a.nes", "b.nes"}, "only one image can be opened.", true},
        {{"--check", "a.nes", "b.nes"}, "--check is used as \"--check IMAGE\"."},
        {{"--check", "--"}, "--check is used as \"--check IMAGE\"."},
        {{"--check", "a.nes", "--check", "b.nes"}, "--check is given more than once."},
        {{"--export", "a.nes"}, "--export is used as \"--export IMAGE OUT.json\"."},
        {{"--import", "a.json"}, "--import is used as \"--import IN.json IMAGE\"."},
        {{"--make-patch", "a.nes", "b.nes"},
         "--make-patch is used as \"--make-patch ORIGINAL IMAGE OUT.ips|OUT.bps\"."},
        {{"--apply-patch", "a.ips"}, "--apply-patch is used as \"--apply-patch PATCH IMAGE\"."},
        {{"--export", "a.nes", "b.json", "--import", "c.json"},
         "--export and --import cannot be given together."},
        {{"--check", "a.nes", "--format=xml"}, "--format for --check is text or json, not \"xml\"."},
        {{"--make-patch", "a", "b", "c.ips", "--format", "json"},
         "--format for --make-patch is ips or bps, not \"json\"."},
        {{"--export", "a.nes", "b.json", "--format=json"}, "--format goes with --check or --make-patch."},
        {{"--check", "a.nes", "--format=json", "--format=text"}, "--format is given more than once."},
        {{"--format=json", "a.nes"}, "--format goes with --check or --make-patch.", true},
        {{"--check", "-"},
         "--check takes IMAGE as a file, never as - (a standard stream); a file named - is ./-."},
        {{"--import", "a.json", "-"},
         "--import takes IMAGE as a file, never as - (a standard stream); a file named - is ./-."},
        {{"--make-patch", "-", "b.nes", "c.ips"},
         "--make-patch takes ORIGINAL as a file, never as - (a standard stream); a file named - is ./-."},
    };
    // Every case must exit with status 2, leave standard output empty, and give the reason on
    // standard error followed by a hint to run --help. The escape case shows the option's control
    // byte printed as \x1B rather than passed to the terminal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        const ProgramResult r = run(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // For the editor-only cases the commands program always gives the same message listing the
        // commands. It is substituted here rather than repeated in each case.
        const std::string told = c.editorOnly && !isEditor()
                                     ? "a command is needed: --check, --export, --import, --make-patch or "
                                       "--apply-patch (the editor's "
                                       "windows are varnel-dungeon-editor's)."
                                     : c.told;
        // Compared whole, so the name prefix, the reason, the hint line and both newlines must all
        // match exactly.
        EXPECT_EQ(r.err, name() + ": " + told + "\nTry '" + name() + " --help'.\n");
    }
}

TEST_P(CommandLine, CheckPrintsOneLinePerFindingNamingItsRoomAndExitsWith1OnAnError) {
    const TempDir dir;
    // The unchanged demo image has no findings, so --check says nothing on either stream and exits
    // 0.
    const fs::path clean = test::writeDemoImage(dir, "clean.nes");
    const ProgramResult passes = run({"--check", clean.string()});
    EXPECT_EQ(passes.status, 0);
    EXPECT_EQ(passes.out, "");
    EXPECT_EQ(passes.err, "");

    const fs::path faulty = writeFaultyImage(dir, "faulty.nes");
    // Kept so that, after all five runs, the test can confirm the file on disk was never changed.
    const std::vector<std::uint8_t> before = test::readFile(faulty);
    const std::string shown = faulty.string();
    // Five spellings of one check: a separate value, =value, a single dash, an explicit text
    // format, and the image after --. Each must give the same three lines and status 1.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--check", shown},
                                                      {"--check=" + shown},
                                                      {"-check", shown},
                                                      {"--check", shown, "--format=text"},
                                                      {"--check", "--", shown}}) {
        // front plus back tells the cases apart in the trace. Every case ends with the image, but
        // the first argument differs.
        SCOPED_TRACE(arguments.front() + " " + arguments.back());
        const ProgramResult fails = run(arguments);
        EXPECT_EQ(fails.status, 1);
        // Lines show the path exactly as it was given, so shown is faulty.string() unchanged.
        EXPECT_EQ(fails.out, faultyLines(shown));
        EXPECT_EQ(fails.err, "");
    }
    EXPECT_EQ(test::readFile(faulty), before) << "the check never writes";

    // Warnings and notes alone leave the status at 0.
    std::vector<std::uint8_t> bytes = before;
    // Only the boss byte changes from the faulty image, so the door note and warning stay. The
    // test expects exactly two lines and status 0, meaning findings below error do not fail the
    // check.
    bytes.at(levelRecordBase(1, 1) + kBossOffset) = 0x32;
    test::writeFile(faulty, bytes);
    const ProgramResult warned = run({"--check", shown});
    EXPECT_EQ(warned.status, 0);
    EXPECT_EQ(std::count(warned.out.begin(), warned.out.end(), '\n'), 2) << warned.out;
}

// After "--" a name that begins with a dash is an operand, for every command.
TEST_P(CommandLine, AnOperandAfterDoubleDashMayBeginWithADash) {
    const TempDir dir;
    // The name begins with a dash, so it can reach the program only as an operand after --. It is
    // written into dir and found relative to the working folder.
    writeFaultyImage(dir, "-lead.nes");
    ProgramRun inDir;
    // Running inside dir keeps every name relative, so the lines show -lead.nes exactly as typed
    // rather than a full path.
    inDir.workingFolder = dir.path();
    const ProgramResult checked = run({"--check", "--", "-lead.nes"}, inDir);
    EXPECT_EQ(checked.status, 1) << checked.err;
    EXPECT_EQ(checked.out, faultyLines("-lead.nes"));

    // After --, both operands of --export may start with a dash. The output becomes a real file
    // named -out.json, which is then parsed to confirm it holds the exported text.
    const ProgramResult exported = run({"--export", "--", "-lead.nes", "-out.json"}, inDir);
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_TRUE(nlohmann::json::parse(test::readFile(dir / "-out.json")).contains("roomSets"));

    // Here -x comes after --, so it counts as a second image operand, not an unknown option. Only
    // one image is allowed, so this is a usage error with status 2.
    const ProgramResult unknown = run({"--check", "-lead.nes", "--", "-x"}, inDir);
    EXPECT_EQ(unknown.status, 2) << "one image only";
}

TEST_P(CommandLine, CheckAsJsonGivesEachFindingItsPlaceRoomAndRule) {
    const TempDir dir;
    const fs::path faulty = writeFaultyImage(dir, "faulty.nes");
    const ProgramResult r = run({"--check", faulty.string(), "--format=json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    // nlohmann::json::parse throws if standard output holds anything beyond one JSON document.
    // Parsing here therefore also checks that nothing else was printed.
    const nlohmann::json json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json.at("image"), faulty.string());
    EXPECT_EQ(json.at("errors"), 1);
    EXPECT_EQ(json.at("warnings"), 1);
    EXPECT_EQ(json.at("notes"), 1);
    // Findings are compared as one array, in order. Room-set findings carry null level and
    // levelName, the level finding carries a null side, and rooms are strings as in the text
    // lines.
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"severity": "note", "code": "passage-into-wall", "roomSet": 1, "roomSetName": "1st Quest Dungeons 1-6",
         "quest": 1, "level": null, "levelName": null, "room": "30", "side": "north",
         "sentence": "the north side of room 30 leads through an opened door into room 20, whose south side is a plain wall"},
        {"severity": "warning", "code": "passage-off-grid", "roomSet": 1, "roomSetName": "1st Quest Dungeons 1-6",
         "quest": 1, "level": null, "levelName": null, "room": "70", "side": "west",
         "sentence": "the west side of room 70 leads off the grid through an opened door"},
        {"severity": "error", "code": "boss-unreachable", "roomSet": 1, "roomSetName": "1st Quest Dungeons 1-6",
         "quest": 1, "level": 1, "levelName": "1st Quest Level 1", "room": "10", "side": null,
         "sentence": "the boss room 10 cannot be reached from the entrance 71"}
    ])");
    EXPECT_EQ(json.at("findings"), expected);

    // An unchanged demo image, written into the same folder, still gets a findings key holding an
    // empty array, and status 0.
    const ProgramResult clean = run({"--check", test::writeDemoImage(dir).string(), "--format=json"});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(nlohmann::json::parse(clean.out).at("findings"), nlohmann::json::array());
}

// A file name is shown with its control characters and its bytes that are not text escaped, in the findings
// and in the messages alike, so it can neither steer the terminal nor break a JSON document.
TEST_P(CommandLine, NamesThatAreNoTextOrHoldControlsAreShownEscaped) {
    // One folder holds every case's image, each under its raw name as the system stores it.
    const TempDir dir;
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"d\xFF\xFE.nes", "d\\xFF\\xFE.nes"},
        {"clear\x1B[2J.nes", "clear\\x1B[2J.nes"},
        {"two\nlines.nes", "two\\x0Alines.nes"},
        {"csi\xC2\x9B"
         "2J.nes",
         "csi\\xC2\\x9B2J.nes"},
    };
    // Each name is checked three ways: in the text lines, in the JSON image field, and in the
    // message of a refused export.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const fs::path image = writeFaultyImage(dir, c.name);
        // The expected name joins the folder with the escaped file name, so only the name's own
        // bytes are escaped. Each becomes \x and two upper-case hex digits; for example, the
        // newline shows as \x0A.
        const std::string shown = (dir.path() / c.shown).string();
        const ProgramResult lines = run({"--check", image.string()});
        EXPECT_EQ(lines.status, 1) << lines.err;
        EXPECT_EQ(lines.out, faultyLines(shown));
        const ProgramResult json = run({"--check", image.string(), "--format=json"});
        EXPECT_EQ(nlohmann::json::parse(json.out).at("image"), shown);
        // Exporting an image onto itself is refused. The refusal message must also carry the
        // escaped name.
        const ProgramResult refused = run({"--export", image.string(), image.string()});
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(contains(refused.err, shown)) << refused.err;
        // Neither the escape byte nor the csi case's two-byte sequence may reach any of the three
        // outputs raw.
        for (const std::string* said : {&lines.out, &json.out, &refused.err}) {
            EXPECT_FALSE(contains(*said, "\x1B") || contains(*said, "\xC2\x9B")) << *said;
        }
    }
}

TEST_P(CommandLine, CheckOfAnImageItCannotReadIsTroubleNamingTheFile) {
    const TempDir dir;
    // Never created; it stands for an image path that does not exist.
    const fs::path missing = dir / "missing.nes";
    const fs::path text = dir / "notes.nes";
    // Filled with 'x' bytes, so the file has no iNES header and the refusal comes from its
    // content.
    test::writeFile(text, std::vector<std::uint8_t>(0x20010, 'x'));
    const fs::path shortImage = dir / "short.nes";
    std::vector<std::uint8_t> bytes = test::readFile(test::writeDemoImage(dir, "whole.nes"));
    // A real demo image cut to one byte less than kDungeonBytesEnd, so the header reads as iNES
    // but the file ends too early.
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
    // Both formats must refuse with status 2 and nothing on standard output, not even an empty
    // JSON document. The message must name the file and the reason.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        for (const char* format : {"--format=text", "--format=json"}) {
            const ProgramResult r = run({"--check", c.image.string(), format});
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(r.err.starts_with(name() + ": ")) << r.err;
            EXPECT_TRUE(contains(r.err, c.image.string())) << r.err;
            EXPECT_TRUE(contains(r.err, c.why)) << r.err;
        }
    }
    // A refused check must create no file at the missing path and must leave the short file
    // exactly as written.
    EXPECT_FALSE(fs::exists(missing)) << "the check creates no file";
    EXPECT_EQ(test::readFile(shortImage), bytes);
}

// The third argument names each instance after its program, so results read as
// BothPrograms/CommandLine.Test/varnel_dungeon_editor and the like.
INSTANTIATE_TEST_SUITE_P(BothPrograms, CommandLine,
                         testing::Values(test::kEditorProgram, test::kCommandsProgram),
                         [](const auto& tested) { return test::programTestName(tested.param); });

}  // namespace
}  // namespace varnel
