// The editor started without a command, as a desktop or a forgetful script starts it: without a display it
// says so and which commands run without one; with one it hands its arguments to the windows program, found
// beside it or where it is installed. The commands alone link neither Qt nor X.

#include "tests/cli/program_run.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::contains;
using test::ProgramResult;
using test::ProgramRun;
using test::TempDir;

using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// No display of any kind, and nothing that names a platform.
Environment withoutDisplay() {
    // Each variable is paired with nullopt, so the test is given no value for any display or
    // platform variable.
    return {{"DISPLAY", std::nullopt},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"QT_QPA_PLATFORM", std::nullopt},
            {"XDG_SESSION_TYPE", std::nullopt}};
}

// Runs the given program with the arguments and only the listed changes to its environment.
ProgramResult runEditor(const fs::path& editor, std::vector<std::string> arguments, Environment environment) {
    ProgramRun run;
    run.arguments = std::move(arguments);
    run.environment = std::move(environment);
    return test::runProgram(editor, run);
}

// The same list must appear both in the no-display message and in the missing-windows message.
std::string commandsWithoutDisplay() {
    return "--check, --export, --import, --make-patch, --apply-patch, --help and --version";
}

TEST(WindowStart, WithoutADisplayTheEditorSaysSoAndWhatRunsWithoutOne) {
    const TempDir dir;
    const fs::path image = test::writeDemoImage(dir);
    // DISPLAY names display :4242. The case expects no X server to answer there, so it must fail
    // on the connection, not on a missing variable.
    const Environment deadX = {
        {"DISPLAY", ":4242"}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}};
    // Asking for xcb by name, with no DISPLAY, must still be reported as DISPLAY not being set.
    const Environment askedXcb = {{"DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", "xcb"}};
    // DISPLAY is set, but QT_QPA_PLATFORM asks for wayland. WAYLAND_DISPLAY points into the
    // temporary folder, where no compositor answers, so the reason given must be about Wayland.
    const Environment askedWayland = {{"DISPLAY", ":0"},
                                      {"QT_QPA_PLATFORM", "wayland"},
                                      {"WAYLAND_DISPLAY", (dir / "no-compositor").string()}};
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        Environment environment;
        std::string why;
    } cases[] = {
        {"nothing set", {}, withoutDisplay(), "DISPLAY is not set"},
        {"an image named", {image.string()}, withoutDisplay(), "DISPLAY is not set"},
        {"an X server that is not there", {image.string()}, deadX, "no X server answers at DISPLAY=:4242"},
        {"xcb asked for by name", {}, askedXcb, "DISPLAY is not set"},
        {"xcb asked for as an argument", {"-platform", "xcb"}, withoutDisplay(), "DISPLAY is not set"},
        {"a compositor that is not there", {}, askedWayland, "no Wayland compositor answers at"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramResult r = runEditor(VARNEL_EDITOR_PROGRAM, c.arguments, c.environment);
        // A signal here means the program aborted instead of reporting the missing display.
        EXPECT_EQ(r.signal, 0) << "the editor must not abort";
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(
            r.err.starts_with("varnel-dungeon-editor: the editor's windows need a display, and none can be "
                              "reached: "))
            << r.err;
        EXPECT_TRUE(contains(r.err, c.why)) << r.err;
        // The message has to end with the list of commands that need no display and a single
        // newline.
        EXPECT_TRUE(r.err.ends_with(". The commands " + commandsWithoutDisplay() + " run without one.\n"))
            << r.err;
    }
    // The image is compared with a freshly written demo image, so it must have been left unchanged
    // by every case.
    EXPECT_EQ(test::readFile(image), test::readFile(test::writeDemoImage(dir, "fresh.nes")));
}

// A copy of the launcher in a folder of its own, with the stand-in for the windows program where `windows`
// says, relative to that folder.
fs::path placeLauncher(const TempDir& dir, const std::optional<fs::path>& windows) {
    // The launcher goes into dir/bin. `windows` is a path relative to bin. With nullopt, no
    // windows program is placed, which is what the missing-program test needs.
    fs::create_directories(dir / "bin");
    const fs::path launcher = dir / "bin" / "varnel-dungeon-editor";
    fs::copy_file(VARNEL_EDITOR_PROGRAM, launcher);
    if (windows) {
        // lexically_normal folds "." and ".." parts, so "." puts the program at
        // bin/varnel-dungeon-editor-gui, directly beside the launcher.
        const fs::path place = (dir / "bin" / *windows / "varnel-dungeon-editor-gui").lexically_normal();
        fs::create_directories(place.parent_path());
        fs::copy_file(VARNEL_FAKE_WINDOWS, place);
    }
    return launcher;
}

// Splits on '\n'. A final newline adds no empty last line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(WindowStart, WithADisplayTheWindowsProgramGetsTheArgumentsAsGiven) {
    const std::vector<std::string> arguments = {"-platform", "offscreen", "-reverse", "--style=fusion",
                                                "not here.nes"};
    const struct {
        const char* what;
        std::optional<fs::path> windows;
    } cases[] = {
        {"beside it, as in the build tree", fs::path(".")},
        {"where it is installed", fs::path(VARNEL_WINDOWS_FOLDER)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        const fs::path launcher = placeLauncher(dir, c.windows);
        // Although the environment names no display, "-platform offscreen" among the arguments
        // gives the windows a platform, so the launcher must start them and succeed.
        const ProgramResult r = runEditor(launcher, arguments, withoutDisplay());
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> expected = {launcher.string()};
        expected.insert(expected.end(), arguments.begin(), arguments.end());
        EXPECT_EQ(linesOf(r.out), expected) << "its own name as the launcher was called, then every argument";
        // The launcher must not create the image file it was given; reporting a bad path is left
        // to the windows program.
        EXPECT_FALSE(fs::exists(dir / "bin" / "not here.nes")) << "a bad path is the editor's to tell";
    }

    // With a display, found in the environment, and a plain image name after "--".
    const TempDir dir;
    const fs::path launcher = placeLauncher(dir, fs::path("."));
    // The display comes from QT_QPA_PLATFORM. "--" is passed on too, so the windows program still
    // sees "-lead.nes" as an image name.
    const ProgramResult r = runEditor(launcher, {"--", "-lead.nes"}, {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(linesOf(r.out), (std::vector<std::string>{launcher.string(), "--", "-lead.nes"}));
}

TEST(WindowStart, AMissingWindowsProgramIsToldWithStatus2) {
    const TempDir dir;
    const fs::path launcher = placeLauncher(dir, std::nullopt);
    // A platform is set, so the only thing that can fail is the missing windows program.
    const ProgramResult r = runEditor(launcher, {}, {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(
        r.err.starts_with("varnel-dungeon-editor: the editor's windows are not installed: there is no " +
                          (dir / "bin" / "varnel-dungeon-editor-gui").string()))
        << r.err;
    EXPECT_TRUE(contains(r.err, "The commands " + commandsWithoutDisplay() + " run without them.")) << r.err;

    // The commands still run.
    const ProgramResult version = runEditor(launcher, {"--version"}, withoutDisplay());
    EXPECT_EQ(version.status, 0);
}

// What a machine without a desktop must install for the commands: a program that needs no Qt or X library.
TEST(WindowStart, TheCommandsNeedNoQtAndNoX) {
    for (const char* program : {VARNEL_EDITOR_PROGRAM, VARNEL_COMMANDS_PROGRAM}) {
        SCOPED_TRACE(program);
        ProgramRun readelf;
        // readelf -d prints the dynamic section. Its NEEDED entries are the shared libraries the
        // program names directly.
        readelf.arguments = {"-d", program};
        const ProgramResult r = test::runProgram("/usr/bin/readelf", readelf);
        ASSERT_EQ(r.status, 0) << r.err;
        // At least one NEEDED entry must appear, so an empty or unexpected readelf output cannot
        // pass the loop below without checking anything.
        ASSERT_TRUE(contains(r.out, "(NEEDED)")) << r.out;
        for (const std::string& line : linesOf(r.out)) {
            if (!contains(line, "(NEEDED)")) {
                continue;
            }
            // The substrings are matched case-sensitively, and only against NEEDED lines, so a
            // matching name elsewhere in the output is ignored.
            for (const char* library : {"Qt", "libX", "xcb", "libGL", "wayland", "fontconfig"}) {
                EXPECT_FALSE(contains(line, library)) << line;
            }
        }
    }
}

}  // namespace
}  // namespace varnel
