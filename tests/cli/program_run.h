#pragma once

// The editor's programs run as a script runs them: arguments, standard input, where standard output goes and
// the environment, then what each stream said and how the program ended.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace varnel::test {

// A program under test, and the name it calls itself in its messages.
struct Program {
    const char* name;
    const char* path;
};

inline const Program kEditorProgram{"varnel-dungeon-editor", VARNEL_EDITOR_PROGRAM};
inline const Program kCommandsProgram{"varnel-dungeon", VARNEL_COMMANDS_PROGRAM};

// How gtest names a case run against a program: "varnel_dungeon_editor".
std::string programTestName(const Program& program);
void PrintTo(const Program& program, std::ostream* os);

struct ProgramRun {
    std::vector<std::string> arguments;               // after the program's own name
    std::optional<std::string> input;                 // piped to standard input; /dev/null when none
    std::optional<std::filesystem::path> outputFile;  // standard output opened there instead of captured
    bool appendOutput = false;                        // that file opened as a shell's >> opens it
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;  // set, or unset when empty
    std::optional<std::filesystem::path> workingFolder;
};

struct ProgramResult {
    std::optional<int> status;  // the exit status, when it exited
    int signal = 0;             // the signal that ended it, when one did
    std::string out;
    std::string err;
};

// Runs `path` with `run`, its name (argv[0]) being `path` as given, and waits for it.
ProgramResult runProgram(const std::filesystem::path& path, const ProgramRun& run);

bool contains(const std::string& text, const std::string& part);

}  // namespace varnel::test
