#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace varnel {

// Which program reads the arguments: the editor, which starts its windows when no command is given, or the
// commands alone.
enum class CommandProgram { Editor, CommandsOnly };

// What the editor starts with when the command line asks for no command.
struct EditorStart {
    std::optional<std::filesystem::path> image;  // opened as "Open Rom" would, when one was named
};

// Reads the program's arguments before any window exists, and needs no display: `--help`, `--version` and
// the commands that work without a window (`--check IMAGE`, `--export`, `--import`, `--make-patch`,
// `--apply-patch`) run here, writing to standard output and standard error, and give the exit status the
// program ends with. A usage error is status 2, told on standard error. Otherwise the editor is to start:
// nothing is returned, and `start` holds the image named by a plain PATH argument. The options Qt's
// applications take for themselves (-platform, -style...) are left to them. The commands alone never start
// the editor: without a command they end with a usage error.
std::optional<int> runCommandLine(int argc, char** argv, CommandProgram program, EditorStart& start);

// The name the program was started under, as messages show it ("varnel-dungeon-editor"), or the program's
// own name when it was started without one.
std::string programName(int argc, char** argv, CommandProgram program);

// "--check, --export, --import, --make-patch, --apply-patch, --help and --version": what runs without a
// display, for the messages that say so.
const char* commandsWithoutDisplay();

}  // namespace varnel
