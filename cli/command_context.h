#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace varnel {

// A file operand given on the command line: its bytes as the system gave them, and how messages show it.
struct CommandArgument {
    std::filesystem::path path;
    std::string shown;            // the name, escaped for a terminal; "standard input" or "standard output"
    bool standardStream = false;  // given as "-"
};

// Where a command writes, and how it names the program in its messages.
struct CommandContext {
    std::string program;  // "varnel-dungeon-editor", as the program was started
    int out = STDOUT_FILENO;
    int err = STDERR_FILENO;
};

// Writes the whole of `text` to `fd`: 0 when it all went out, else the errno of the failure.
int writeText(int fd, std::string_view text);

// Tells "program: message" on the context's error stream and gives the status of a command that could not
// do its work.
int trouble(const CommandContext& context, std::string_view message);

}  // namespace varnel
