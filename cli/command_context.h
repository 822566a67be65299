#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace varnel {

// A path given on the command line: its bytes as the system gave them, and as the user typed them for
// the program to show back.
struct CommandArgument {
    std::filesystem::path path;
    std::string shown;
};

// Where a command writes, and how it names the program in its messages.
struct CommandContext {
    std::ostream& out;
    std::ostream& err;
    std::string program;  // "varnel-dungeon-editor"
};

}  // namespace varnel
