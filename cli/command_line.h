#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

namespace varnel {

// What the editor starts with when the command line asks for no command.
struct EditorStart {
    std::optional<std::filesystem::path> image;  // opened as "Open Rom" would, when one was named
};

// Reads the program's arguments before any window exists, and needs no display: `--help`, `--version` and
// the commands that work without a window (`--check IMAGE`) run here, writing to `out` and `err`, and give
// the exit status the program ends with. A usage error is status 2, told on `err`. Otherwise nothing is
// returned and the editor starts, with `start` holding the image named by a plain PATH argument. The
// options Qt's applications take for themselves (-platform, -style...) are left to them.
std::optional<int> runCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err,
                                  EditorStart& start);

}  // namespace varnel
