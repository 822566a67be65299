// --import run as a user runs it, on texts no image could have: each is refused with exit status 2, a message
// that reaches the terminal harmless, and the image untouched, by the real program under a limit of 200 MB on
// its address space, its libraries included.

#include "tests/support/image_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Sizes in this file are in mebibytes, so a case's 16 * kMiB is 16,777,216 bytes.
constexpr std::size_t kMiB = 1024 * 1024;
// The limit is 200 MiB, or 209,715,200 bytes. It is set as both the soft and the hard limit, so
// the program cannot raise it for itself.
constexpr rlim_t kAddressSpace = 200 * kMiB;

// The result of one run. `out` and `err` are read back from files only after the child has been
// reaped, so they hold everything it wrote.
struct Outcome {
    int status = -1;  // the exit status, or -1 when the program did not exit
    std::string out;
    std::string err;
};

// Reads the whole file as bytes, with no newline translation. A file that cannot be opened gives
// an empty string rather than an error.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates the file first, so a short case's text keeps no tail left over from a longer case
// before it.
void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The editor's program with `arguments`, its output and errors into files of `dir`.
Outcome run(const test::TempDir& dir, std::vector<std::string> arguments) {
    // The program's path becomes argv[0], which is both the file execv runs and the name the
    // program sees for itself.
    arguments.insert(arguments.begin(), VARNEL_EDITOR_PROGRAM);
    // These pointers point into the strings of the local `arguments`, which stays alive until
    // execv has copied them.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // execv needs the list to end in a null pointer.
    argv.push_back(nullptr);
    const fs::path out = dir / "out.txt";
    const fs::path err = dir / "err.txt";
    // The child sends stdout and stderr to the two files, sets the limit, then becomes the
    // program. If execv fails, the child exits with status 127, which no case expects.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
#if !defined(__SANITIZE_ADDRESS__)  // which reserves terabytes of address space for itself
        // The limit is set only in the child after fork, so the test process keeps its own address
        // space. It lasts across execv, so the dynamic loader and every library the program loads
        // count against it.
        const rlimit limit = {kAddressSpace, kAddressSpace};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // waitpid blocks until the child has ended, so both files are complete when they are read.
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives -1, so a crash from running out of memory can never pass as
    // the refusal status 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(out), readText(err)};
}

// Any byte below 0x20 or equal to 0x7F counts, except one '\n' as the very last byte. For example,
// "a\n" passes, but "a\nb\n" fails on its first newline, so a message must be a single line. Bytes
// of 0x80 and above pass.
bool hasControlBytes(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool lineEnd = byte == '\n' && i + 1 == text.size();
        if ((byte < 0x20 && !lineEnd) || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

// Replaces only the first occurrence of `from`. The export must contain it; otherwise find gives
// npos and std::string::replace throws std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// `what` names the case in failure output, `make` builds the imported text from the exported one,
// and `says` is a piece that the error output must contain.
struct Case {
    const char* what;
    std::function<std::string(const std::string&)> make;  // the text, from the export
    const char* says;
};

// Every text but the last is at most 16 MiB, so these cases are refused by a rule about content,
// not by the size rule.
const Case kCases[] = {
    {"a key that would clear the terminal",
     [](const std::string& t) {
         // The key is written with JSON escapes. The expected message shows it in that escaped
         // form, so the raw escape byte is never printed.
         return replaced(t, "\"darkRoom\": false", "\"darkRoom\": false, \"\\u001b[2J\\u001b[H\": 1");
     },
     "/roomSets/1/rooms/00/\\u001b[2J\\u001b[H: \"\\u001b[2J\\u001b[H\" is not a field of a room"},
    {"a key holding a NUL",
     [](const std::string& t) {
         return replaced(t, "\"darkRoom\": false", "\"darkRoom\": false, \"a\\u0000b\": 1");
     },
     "/roomSets/1/rooms/00/a\\u0000b: \"a\\u0000b\" is not a field of a room with layout 05"},
    {"a key of ten megabytes",
     [](const std::string& t) {
         // The expected message shows only the first 40 'k's and then "...". Together with the
         // 1000-byte bound below, this requires the key to be cut short in the message.
         return replaced(t, "\"darkRoom\": false",
                         "\"darkRoom\": false, \"" + std::string(10'000'000, 'k') + "\": 1");
     },
     "/roomSets/1/rooms/00/kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...: "},
    {"an export followed by a NUL and more",
     [](const std::string& t) { return t + std::string(1, '\0') + "}}"; }, ": a NUL byte"},
    {"sixteen mebibytes of zeros in a list",
     [](const std::string&) {
         // The text starts at 1 byte and grows 2 at a time, so the loop stops at the first odd
         // size of at least 16,777,208, which is 16,777,209. With "0]" added, the text is
         // 16,777,211 bytes, still under the size limit, so only the count of values can refuse
         // it.
         std::string text = "[";
         while (text.size() < 16 * kMiB - 8) {
             text += "0,";
         }
         return text + "0]";
     },
     "/14415: the text of an image holds at most 14416 values"},
    {"sixteen mebibytes of brackets", [](const std::string&) { return std::string(16 * kMiB - 1, '['); },
     "/0/0/0/0/0/0: objects and lists go 6 deep at most"},
    {"a text past sixteen mebibytes", [](const std::string& t) { return t + std::string(17 * kMiB, ' '); },
     "a text of more than 16777216 bytes is not read"},
};

// Each case is built from a real export of the demo image, so only the fault a case adds makes the
// text one that no image could have.
TEST(ImportRefusals, ATextNoImageCouldHaveIsRefusedHarmlesslyWithinTheMemoryLimit) {
    const test::TempDir dir;
    const fs::path image = test::writeDemoImage(dir);
    const auto before = test::readFile(image);
    const fs::path exported = dir / "export.json";
    // ASSERT stops the test here, so no case is built from an empty text if the export fails.
    ASSERT_EQ(run(dir, {"--export", image.string(), exported.string()}).status, 0);
    const std::string text = readText(exported);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const fs::path in = dir / "in.json";
        writeText(in, c.make(text));
        const Outcome outcome = run(dir, {"--import", in.string(), image.string()});
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        // Output on failure is cut to 1000 bytes, because a failing message could echo the
        // ten-megabyte key.
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err.substr(0, 1000);
        EXPECT_NE(outcome.err.find("Nothing was written into"), std::string::npos)
            << outcome.err.substr(0, 1000);
        EXPECT_FALSE(hasControlBytes(outcome.err)) << outcome.err.substr(0, 1000);
        // This must hold even for the ten-megabyte key.
        EXPECT_LT(outcome.err.size(), 1000U);
        // The image must be byte for byte what it was before any import, checked again after every
        // case.
        EXPECT_EQ(test::readFile(image), before);
    }
}

// The largest text read, an image's text among sixteen mebibytes of spaces, is taken within the same limit.
TEST(ImportRefusals, ATextOfSixteenMebibytesIsTakenWithinTheMemoryLimit) {
    const test::TempDir dir;
    const fs::path image = test::writeDemoImage(dir);
    const auto before = test::readFile(image);
    const fs::path exported = dir / "export.json";
    ASSERT_EQ(run(dir, {"--export", image.string(), exported.string()}).status, 0);
    std::string text = readText(exported);
    // Spaces are inserted after the first character until the text is exactly 16,777,216 bytes.
    // For example, a 4,096-byte export gets 16,773,120 spaces. This needs the export to be shorter
    // than 16 MiB.
    text.insert(1, 16 * kMiB - text.size(), ' ');
    writeText(dir / "in.json", text);
    const Outcome outcome = run(dir, {"--import", (dir / "in.json").string(), image.string()});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The imported content is the image's own, so the import is taken but reports 0 bytes changed.
    EXPECT_EQ(outcome.out, image.string() + ": 0 bytes changed\n");
    EXPECT_EQ(test::readFile(image), before);
}

}  // namespace
}  // namespace varnel
