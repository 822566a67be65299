// Reading a text takes little memory beyond the text itself, whatever the text: each is read in a child
// process whose address space may grow by no more than a budget, so that a reading that needed more would end
// in std::bad_alloc there.

#include "romdata/json/image_json.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <new>

namespace varnel {
namespace {

// The most a reading may add to what the process holds, the text among it.
constexpr std::size_t kBudget = 100 * 1024 * 1024;
constexpr std::size_t kMiB = 1024 * 1024;

// The address space of this process, in bytes.
std::size_t addressSpace() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0) {
            return std::stoul(line.substr(7)) * 1024;
        }
    }
    return 0;
}

enum Outcome { kAsExpected = 0, kOutOfMemory = 1, kOtherwise = 2, kCrashed = 3 };

// Runs `read` in a child whose address space may grow by at most `budget` bytes.
Outcome inChildWithin(std::size_t budget, const std::function<bool()>& read) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit = {addressSpace() + budget, addressSpace() + budget};
        ::setrlimit(RLIMIT_AS, &limit);
        try {
            ::_exit(read() ? kAsExpected : kOtherwise);
        } catch (const std::bad_alloc&) {
            ::_exit(kOutOfMemory);
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? static_cast<Outcome>(WEXITSTATUS(status)) : kCrashed;
}

std::string repeated(const std::string& part, std::size_t size) {
    std::string text;
    text.reserve(size + part.size());
    while (text.size() + part.size() <= size) {
        text += part;
    }
    return text;
}

struct Case {
    const char* what;
    std::function<std::string(const std::string&)> make;  // from the export
    const char* says;                                     // nullptr: taken
};

const Case kCases[] = {
    {"sixty-four mebibytes, an export and spaces",
     [](const std::string& t) { return t + std::string(64 * kMiB - t.size(), ' '); }, "is not read"},
    {"sixteen mebibytes, an export and spaces",
     [](const std::string& t) { return t + std::string(16 * kMiB - t.size(), ' '); }, nullptr},
    {"two mebibytes, an export and spaces",
     [](const std::string& t) { return t + std::string(2 * kMiB - t.size(), ' '); }, nullptr},
    {"one text of sixteen mebibytes",
     [](const std::string&) { return "\"" + std::string(16 * kMiB - 2, 'a') + "\""; }, "not an object"},
    {"one key of sixteen mebibytes",
     [](const std::string&) { return "{\"" + std::string(16 * kMiB - 8, 'k') + "\": 1}"; }, "/format"},
    {"sixteen mebibytes of zeros in a list",
     [](const std::string&) { return "[" + repeated("0,", 16 * kMiB - 16) + "0]"; }, "values"},
    {"two mebibytes of zeros in a list",
     [](const std::string&) { return "[" + repeated("0,", 2 * kMiB) + "0]"; }, "values"},
    {"sixteen mebibytes of keys",
     [](const std::string&) { return "{" + repeated("\"k\": 0, ", 16 * kMiB - 16) + "\"k\": 0}"; }, "values"},
    {"sixteen mebibytes of brackets", [](const std::string&) { return std::string(16 * kMiB, '['); }, "deep"},
};

TEST(ImageJsonMemory, ReadingAnyTextTakesAHundredMegabytesAtMostBeyondTheText) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no limit on it can tell anything";
#endif
    test::TempDir dir;
    const std::string text = exportImageJson(test::writeDemoImage(dir));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string input = c.make(text);
        const Outcome outcome = inChildWithin(kBudget, [&] {
            try {
                imageDataFromJson(input);
                return c.says == nullptr;
            } catch (const ImageJsonError& error) {
                return c.says != nullptr && std::string(error.what()).find(c.says) != std::string::npos;
            }
        });
        EXPECT_EQ(outcome, kAsExpected);
    }
}

}  // namespace
}  // namespace varnel
