#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varnel {

// Where the windows program lies: beside the launcher in a build tree, or in a folder of its own relative
// to the launcher's folder once installed.
struct WindowsProgram {
    std::string_view name;             // "varnel-dungeon-editor-gui"
    std::string_view installedFolder;  // "../libexec/varnel-dungeon-editor", from the launcher's folder
};

// Starts the editor's windows in place of this process, with the same arguments: once it is sure that a
// display can be reached, the windows program is executed (found beside this program, else in its installed
// folder), so the process keeps its id and its name. Returns only when the windows cannot start, with
// kExitTrouble after telling why on standard error and which commands run without a display.
int startWindows(int argc, char** argv, std::string_view program, const WindowsProgram& windows);

// Why the windows would find no display, or nothing when they would find one or when that cannot be known
// here (a platform plugin this does not know, a display on another host): Qt ends a program that finds none
// with an abort, so the launcher asks first. Reads the -platform argument, QT_QPA_PLATFORM, DISPLAY and
// WAYLAND_DISPLAY, and knocks at a local display's socket.
std::optional<std::string> missingDisplay(int argc, char** argv);

}  // namespace varnel
