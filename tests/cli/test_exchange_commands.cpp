// --export and --import as a script under version control meets them, through the real programs: the text
// written, the image changed byte for byte, the exit status, and the message naming the file when anything is
// refused. An output never destroys a file: not the image under another name, not another image, not a FIFO
// or a device.

#include "romdata/layout_table.h"
#include "romdata/level_record.h"
#include "tests/cli/program_run.h"
#include "tests/support/image_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <future>
#include <optional>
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
using Bytes = std::vector<std::uint8_t>;

// Reads the whole file as bytes. A file that cannot be opened yields an empty string, since the
// stream's buffer then gives an empty range.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a reader waiting on `fifo` gets, waiting at most ten seconds for a writer to come and finish: a
// program that replaced the FIFO instead of writing into it must fail the test, not hang it.
std::string readFifo(const fs::path& fifo) {
    // O_NONBLOCK lets the open return at once, even before any writer exists, so poll's ten-second
    // limit bounds the whole wait. If the open fails, fd is negative, the loop is skipped and the
    // text is empty.
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    std::string text;
    while (fd >= 0) {
        pollfd ready{fd, POLLIN, 0};
        // A timeout (0) or a poll error (-1) ends the wait, returning whatever text has arrived so
        // far.
        if (::poll(&ready, 1, 10000) <= 0) {
            break;
        }
        char buffer[65536];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // Data is appended as it comes. EAGAIN and EINTR mean nothing was read this time, so the
        // loop polls again; any other result ends the read.
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            break;  // the writer has come and gone
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return text;
}

// Truncates, so a shorter text leaves no tail of the earlier one. The temporary stream is flushed
// and closed at the end of the statement.
void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// An image whose rooms, levels and layouts all differ from the demo image's, with its header and length.
fs::path writeOtherImage(const TempDir& dir, const char* name) {
    // Starts from the demo image so the header and length stay the demo's, then overwrites the two
    // ranges that later tests address by their 0x160EE and 0x18710 bases.
    const fs::path image = test::writeDemoImage(dir, name);
    Bytes bytes = test::readFile(image);
    // Each byte is the offset times 7, truncated to eight bits. For the first offset, 0x160EE * 7
    // = 0x9A682, stored as 0x82.
    for (std::size_t o = 0x160EE; o < 0x162E6; ++o) {
        bytes.at(o) = static_cast<std::uint8_t>(o * 7);
    }
    for (std::size_t o = 0x18710; o < 0x19310; ++o) {
        // A second pattern, offset * 13 + 5 truncated to a byte, fills the other range, so the two
        // ranges do not repeat each other.
        bytes.at(o) = static_cast<std::uint8_t>(o * 13 + 5);
    }
    test::writeFile(image, bytes);
    return image;
}

// A full device at a path the test may lose. Run as root, a writer that renamed over the device it was given
// would replace /dev/full for the whole machine, so root gets a node of its own in the test's folder.
std::optional<fs::path> fullDevice(const TempDir& dir) {
    // Only root gets a node of its own. Any other user gets /dev/full where it exists, and
    // otherwise nothing, which makes the test skip.
    if (::geteuid() != 0) {
        return fs::is_character_file("/dev/full") ? std::optional<fs::path>("/dev/full") : std::nullopt;
    }
    const fs::path node = dir / "full";
    // makedev(1, 7) is the device number of /dev/full on Linux. If mknod fails, for instance
    // without the privilege, the test skips.
    if (::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) {
        return std::nullopt;
    }
    // Opening the node proves it works as a device, not merely that it exists. A node that cannot
    // be opened also makes the test skip.
    const int fd = ::open(node.c_str(), O_WRONLY | O_CLOEXEC);  // fails where the folder is mounted nodev
    if (fd < 0) {
        return std::nullopt;
    }
    ::close(fd);
    return node;
}

// Like the command-line fixture: each test runs once per program, and run sets the arguments on a
// ProgramRun passed by value.
class ExchangeCommands : public testing::TestWithParam<Program> {
protected:
    ProgramResult run(std::vector<std::string> arguments, ProgramRun how = {}) const {
        how.arguments = std::move(arguments);
        return test::runProgram(GetParam().path, how);
    }
    std::string name() const { return GetParam().name; }
};

TEST_P(ExchangeCommands, ExportThenImportIntoAnotherImageMakesItByteIdentical) {
    const TempDir dir;
    const fs::path demo = test::writeDemoImage(dir, "demo.nes");
    // The target starts out different from the demo, which the ASSERT_NE below confirms. A
    // byte-identical result after the import therefore shows that the import wrote every differing
    // byte.
    const fs::path copy = writeOtherImage(dir, "copy.nes");
    const fs::path text = dir / "demo.json";
    const Bytes demoBytes = test::readFile(demo);

    const ProgramResult exported = run({"--export", demo.string(), text.string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // A successful export prints nothing on either stream, so joining the two checks both at once.
    EXPECT_EQ(exported.out + exported.err, "");
    EXPECT_EQ(test::readFile(demo), demoBytes) << "the export only reads";
    const nlohmann::json json = nlohmann::json::parse(readText(text));
    EXPECT_EQ(json.at("version"), 1);
    EXPECT_EQ(json.begin().key(), "format") << "the format comes first";

    ASSERT_NE(test::readFile(copy), demoBytes);
    const ProgramResult imported = run({"--import", text.string(), copy.string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    // The import reports on standard output, prefixed by the image path as given.
    EXPECT_TRUE(imported.out.starts_with(copy.string() + ": ")) << imported.out;
    EXPECT_EQ(test::readFile(copy), demoBytes);

    // Importing what the image already holds writes nothing and says so.
    const ProgramResult again = run({"--import", text.string(), copy.string()});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, copy.string() + ": 0 bytes changed\n");
}

// "-" is standard output for the text and standard input for the import; /dev/stdout reaches a pipe.
TEST_P(ExchangeCommands, TheStandardStreamsCarryTheTextBothWays) {
    const TempDir dir;
    const fs::path demo = test::writeDemoImage(dir, "demo.nes");
    const fs::path file = dir / "demo.json";
    // The export to a file is the reference text. Both stream exports below must match it byte for
    // byte.
    ASSERT_EQ(run({"--export", demo.string(), file.string()}).status, 0);
    const std::string text = readText(file);

    // Both - and /dev/stdout must write into the captured pipe. The check after the loop shows
    // that neither created a file named -.
    for (const char* out : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(out);
        const ProgramResult piped = run({"--export", demo.string(), out});
        EXPECT_EQ(piped.status, 0) << piped.err;
        EXPECT_EQ(piped.out, text);
        EXPECT_EQ(piped.err, "");
    }
    EXPECT_FALSE(fs::exists(dir / "-"));

    const fs::path other = writeOtherImage(dir, "other.nes");
    ProgramRun fed;
    fed.input = text;
    const ProgramResult imported = run({"--import", "-", other.string()}, fed);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(test::readFile(other), test::readFile(demo));

    // A JSON document cut off midway on standard input must be refused with status 2. The message
    // names standard input, and the image is left as it was.
    fed.input = "{\"format\": ";
    const Bytes before = test::readFile(other);
    const ProgramResult refused = run({"--import", "-", other.string()}, fed);
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.starts_with(name() + ": standard input: ")) << refused.err;
    EXPECT_EQ(test::readFile(other), before);
}

// Every way an output can name an image leaves every image as it was, byte for byte, with status 2.
TEST_P(ExchangeCommands, AnOutputThatIsAnImageIsRefusedWithNothingWritten) {
    const TempDir dir;
    const fs::path image = test::writeDemoImage(dir, "image.nes");
    const fs::path other = writeOtherImage(dir, "other.nes");
    // Both links have a .json name but reach the image's own bytes, so only a check of what the
    // path reaches, not of its name, can refuse them.
    fs::create_symlink(image, dir / "link.json");
    fs::create_hard_link(image, dir / "hard.json");
    const Bytes imageBytes = test::readFile(image);
    const Bytes otherBytes = test::readFile(other);
    const struct {
        const char* what;
        fs::path output;
        const char* why;
    } cases[] = {
        {"the same path twice", image, "is the image"},
        {"a symbolic link to it", dir / "link.json", "is the image"},
        {"a hard link to it", dir / "hard.json", "is the image"},
        {"another image: the arguments swapped", other, "holds an iNES image"},
    };
    // Each output must be refused with status 2 and nothing on standard output. The message names
    // the output as given, then the reason, and ends with "Nothing was written."
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramResult r = run({"--export", image.string(), c.output.string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with(name() + ": " + c.output.string() + " could not be written: "))
            << r.err;
        EXPECT_TRUE(contains(r.err, c.why)) << r.err;
        EXPECT_TRUE(r.err.ends_with("Nothing was written.\n")) << r.err;
    }
    // Standard output opened on the image itself, as `1<>image.nes` opens it.
    ProgramRun intoImage;
    // Standard output is opened on the image, and - sends the text there. The program must notice
    // that this descriptor reaches the image.
    intoImage.outputFile = image;
    const ProgramResult r = run({"--export", image.string(), "-"}, intoImage);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err, "standard output could not be written: it is the image")) << r.err;

    // After all five refusals both images keep their bytes, and the symbolic link is still a link
    // rather than a file put in its place.
    EXPECT_EQ(test::readFile(image), imageBytes);
    EXPECT_EQ(test::readFile(other), otherBytes);
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
}

TEST_P(ExchangeCommands, AFifoWithAReaderGetsTheTextAndStaysAFifo) {
    const TempDir dir;
    const fs::path demo = test::writeDemoImage(dir, "demo.nes");
    ASSERT_EQ(run({"--export", demo.string(), (dir / "demo.json").string()}).status, 0);
    const fs::path fifo = dir / "p.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader runs on its own thread before the export starts, so the program's writer finds a
    // reader on the FIFO. reader.get() then waits no longer than readFifo's own limit.
    auto reader = std::async(std::launch::async, [&] { return readFifo(fifo); });
    const ProgramResult r = run({"--export", demo.string(), fifo.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(reader.get(), readText(dir / "demo.json"));
    // Still a FIFO afterwards, so the text went through it rather than into a regular file made
    // under its name.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_P(ExchangeCommands, AFullDeviceFailsAndStaysADevice) {
    const TempDir dir;
    const std::optional<fs::path> device = fullDevice(dir);
    if (!device) {
        GTEST_SKIP() << "no full device here";
    }
    const fs::path demo = test::writeDemoImage(dir, "demo.nes");
    // Naming the device as the output must fail with status 2 and the full message, including
    // "Nothing was written."
    const ProgramResult named = run({"--export", demo.string(), device->string()});
    EXPECT_EQ(named.status, 2);
    EXPECT_EQ(named.err, name() + ": " + device->string() +
                             " could not be written: No space left on device. Nothing was written.\n");
    // The node must still be a character device afterwards, so it was written through, not
    // replaced by a new file.
    EXPECT_TRUE(fs::is_character_file(*device));

    // The same device given as standard output, with - as the output name, must fail the same way,
    // with the message naming standard output.
    ProgramRun full;
    full.outputFile = *device;
    const ProgramResult piped = run({"--export", demo.string(), "-"}, full);
    EXPECT_EQ(piped.status, 2);
    EXPECT_EQ(
        piped.err,
        name() + ": standard output could not be written: No space left on device. Nothing was written.\n");
}

// /dev/stdout is the descriptor the shell gave, not a file to replace: output appended to a log stays
// appended, and the log keeps what it held.
TEST_P(ExchangeCommands, DevStdoutAppendsToTheFileTheShellOpened) {
    const TempDir dir;
    const fs::path demo = test::writeDemoImage(dir, "demo.nes");
    ASSERT_EQ(run({"--export", demo.string(), (dir / "demo.json").string()}).status, 0);
    const fs::path log = dir / "log.txt";
    writeText(log, "earlier lines\n");
    // The inode number before and after shows whether the log was written into or replaced by a
    // new file under the same name.
    struct stat before {};
    ASSERT_EQ(::stat(log.c_str(), &before), 0);
    ProgramRun appended;
    appended.outputFile = log;
    // appendOutput opens the log as >> would, so the exported text must follow the line it already
    // held.
    appended.appendOutput = true;
    const ProgramResult r = run({"--export", demo.string(), "/dev/stdout"}, appended);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readText(log), "earlier lines\n" + readText(dir / "demo.json"));
    struct stat after {};
    ASSERT_EQ(::stat(log.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the log was replaced";
}

TEST_P(ExchangeCommands, AnEditedTextChangesExactlyTheBytesOfTheFieldsEdited) {
    const TempDir dir;
    const fs::path image = test::writeDemoImage(dir, "demo.nes");
    const fs::path text = dir / "demo.json";
    ASSERT_EQ(run({"--export", image.string(), text.string()}).status, 0);
    const Bytes before = test::readFile(image);

    // ordered_json keeps the keys in the file's order, so the text written back differs from the
    // export only in the three edited values.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(readText(text));
    // Three edits of different kinds: a level's boss, one byte of layout 07, and a single flag in
    // a room's layout byte.
    json["quests"]["2"]["levels"]["3"]["boss"] = "5C";
    json["layouts"]["07"][11] = "91";
    // Inverts whatever value the demo holds, so the byte must change either way.
    json["roomSets"]["4"]["rooms"]["7F"]["pushableBlock"] =
        !json["roomSets"]["4"]["rooms"]["7F"]["pushableBlock"].get<bool>();
    writeText(text, json.dump(2));

    const ProgramResult r = run({"--import", text.string(), image.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Set 4, table ROOM (the layout byte, whose bit 6 is the pushable block), room 7F.
    const std::size_t layoutByte = 0x18710 + 3 * 0x300 + 3 * 0x80 + 0x7F;
    // changedBytes must list exactly these three offsets and values. Layout 07's byte 11 sits at
    // 0x160EE + 7 * 12 + 11 = 0x1614D, and the flag byte is its old value XOR 0x40, which flips
    // bit 6.
    const std::map<std::size_t, std::uint8_t> expected = {
        {levelRecordBase(2, 3) + kBossOffset, 0x5C},
        {0x160EE + 7 * 12 + 11, 0x91},
        {layoutByte, static_cast<std::uint8_t>(before.at(layoutByte) ^ 0x40)},
    };
    EXPECT_EQ(test::changedBytes(before, test::readFile(image)), expected);
    // The reported count must match the three entries of the map.
    EXPECT_EQ(r.out, image.string() + ": 3 bytes changed\n");
}

TEST_P(ExchangeCommands, ARefusedTextLeavesTheImageUnchangedAndNamesTheFileAndThePath) {
    const TempDir dir;
    const fs::path image = test::writeDemoImage(dir, "demo.nes");
    const fs::path text = dir / "demo.json";
    ASSERT_EQ(run({"--export", image.string(), text.string()}).status, 0);
    const nlohmann::ordered_json good = nlohmann::ordered_json::parse(readText(text));
    const Bytes before = test::readFile(image);

    // Each case breaks one field in its own way. The refusal must name the JSON pointer of that
    // field right after the text file's name.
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
        // Each case starts again from the exported text, so only its own fault and the boss edit
        // are present.
        nlohmann::ordered_json json = good;
        // A good edit before the fault, so that a partial import would show.
        json["quests"]["1"]["levels"]["1"]["boss"] = "10";
        c.edit(json);
        writeText(text, json.dump(2));
        const ProgramResult r = run({"--import", text.string(), image.string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // The message is the program name, the text file and the pointer, each followed by ": ".
        EXPECT_TRUE(r.err.starts_with(name() + ": " + text.string() + ": " + c.pointer + ": ")) << r.err;
        EXPECT_TRUE(contains(r.err, "Nothing was written into " + image.string() + ".")) << r.err;
        // The image must keep every byte, so even the valid boss edit placed before the fault was
        // not written.
        EXPECT_EQ(test::readFile(image), before);
    }

    // A text cut off midway is refused as JSON that cannot be parsed. It names the text file, and
    // no pointer is expected.
    writeText(text, "{\"format\": ");
    const ProgramResult notJson = run({"--import", text.string(), image.string()});
    EXPECT_EQ(notJson.status, 2);
    EXPECT_TRUE(notJson.err.starts_with(name() + ": " + text.string() + ": ")) << notJson.err;
    EXPECT_EQ(test::readFile(image), before);
}

TEST_P(ExchangeCommands, FilesThatCannotBeUsedAreTroubleNamingTheFile) {
    const TempDir dir;
    const fs::path image = test::writeDemoImage(dir, "demo.nes");
    const fs::path text = dir / "demo.json";
    ASSERT_EQ(run({"--export", image.string(), text.string()}).status, 0);
    const fs::path notImage = dir / "notes.nes";
    // 'x' bytes with no iNES header. The file is used both as an export source and as an import
    // target.
    test::writeFile(notImage, Bytes(0x20010, 'x'));
    const Bytes notImageBytes = test::readFile(notImage);
    const fs::path missing = dir / "missing.nes";
    // The folder named "no folder" is never created, so this output cannot be opened.
    const fs::path noFolder = dir / "no folder" / "out.json";

    const struct {
        std::vector<std::string> arguments;
        fs::path named;
        const char* why;
    } cases[] = {
        {{"--export", missing.string(), (dir / "a.json").string()}, missing, "does not exist"},
        {{"--export", notImage.string(), (dir / "b.json").string()}, notImage, "is not an iNES image"},
        {{"--export", image.string(), noFolder.string()}, noFolder, "could not be written"},
        {{"--export", image.string(), dir.path().string()}, dir.path(), "it is a folder"},
        {{"--import", (dir / "none.json").string(), image.string()}, dir / "none.json", "could not be read"},
        {{"--import", dir.path().string(), image.string()}, dir.path(), "could not be read: it is a folder"},
        {{"--import", text.string(), notImage.string()}, notImage, "is not an iNES image"},
        {{"--import", text.string(), missing.string()}, missing, "does not exist"},
    };
    // Every case exits with status 2 and prints nothing on standard output. Its message starts
    // with the program name, names the file at fault and says why.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.why);
        const ProgramResult r = run(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with(name() + ": ")) << r.err;
        EXPECT_TRUE(contains(r.err, c.named.string())) << r.err;
        EXPECT_TRUE(contains(r.err, c.why)) << r.err;
    }
    // None of the refused runs may leave a file behind: not the exports' outputs, and not the
    // missing image. The non-image file must also keep its bytes after being an import target.
    EXPECT_FALSE(fs::exists(dir / "a.json"));
    EXPECT_FALSE(fs::exists(dir / "b.json")) << "nothing is written for an image refused";
    EXPECT_FALSE(fs::exists(missing)) << "no image is created";
    EXPECT_EQ(test::readFile(notImage), notImageBytes);
}

// The third argument names each instance after its program, as programTestName spells it.
INSTANTIATE_TEST_SUITE_P(BothPrograms, ExchangeCommands,
                         testing::Values(test::kEditorProgram, test::kCommandsProgram),
                         [](const auto& tested) { return test::programTestName(tested.param); });

}  // namespace
}  // namespace varnel
