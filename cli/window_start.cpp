#include "cli/window_start.h"

#include "cli/command_context.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "romdata/image_messages.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace varnel {

namespace {

namespace fs = std::filesystem;

// The platforms that draw without a window system.
constexpr std::array<std::string_view, 7> kHeadlessPlatforms = {"offscreen", "minimal", "minimalegl",  "vnc",
                                                                "linuxfb",   "eglfs",   "vkkhrdisplay"};

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// 0 when something listens on the Unix socket `address` (a leading '@' for the abstract namespace), else
// the errno of the connect.
int knock(const std::string& address) {
    sockaddr_un socketAddress{};
    if (address.size() >= sizeof socketAddress.sun_path) {
        return ENAMETOOLONG;
    }
    socketAddress.sun_family = AF_UNIX;
    std::memcpy(socketAddress.sun_path, address.data(), address.size());
    if (address.starts_with('@')) {
        socketAddress.sun_path[0] = '\0';
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return errno;
    }
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size());
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&socketAddress), length);
    const int error = result == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// Why no X server answers at DISPLAY, or nothing when one does or when it lies on another host.
std::optional<std::string> xDisplayMissing() {
    const std::string display = environment("DISPLAY");
    if (display.empty()) {
        return "DISPLAY is not set";
    }
    std::string_view local = display;
    if (local.starts_with("unix:")) {
        local.remove_prefix(4);
    }
    if (!local.starts_with(':')) {
        return std::nullopt;  // a display on another host, or a path this does not know: Qt will tell
    }
    const std::string number(local.substr(1, local.find('.') - 1));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::string socket = "/tmp/.X11-unix/X" + number;
    if (knock("@" + socket) == 0) {
        return std::nullopt;
    }
    const int error = knock(socket);
    if (error == 0) {
        return std::nullopt;
    }
    return "no X server answers at DISPLAY=" + image_messages::displayPath(display) + " (" +
           image_messages::reason(error) + ")";
}

// Why no Wayland compositor answers, or nothing when one does. `required`: the platform was asked for by
// name, so the compositor's default name counts too.
std::optional<std::string> waylandDisplayMissing(bool required) {
    std::string name = environment("WAYLAND_DISPLAY");
    if (name.empty() && !required) {
        return "WAYLAND_DISPLAY is not set";
    }
    if (name.empty()) {
        name = "wayland-0";
    }
    std::string socket = name;
    if (!name.starts_with('/')) {
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) {
            return "XDG_RUNTIME_DIR, where the Wayland display " + image_messages::displayPath(name) +
                   " would be, is not set";
        }
        socket = runtime + "/" + name;
    }
    if (const int error = knock(socket); error != 0) {
        return "no Wayland compositor answers at " + image_messages::displayPath(socket) + " (" +
               image_messages::reason(error) + ")";
    }
    return std::nullopt;
}

// The platforms the windows would try, in order, as Qt chooses them: the last -platform argument, else
// QT_QPA_PLATFORM, each entry without its options ("offscreen:fontengine=freetype" is offscreen).
std::vector<std::string> platforms(int argc, char** argv) {
    std::string chosen = environment("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform") {
            chosen = argv[++i];
        }
    }
    std::vector<std::string> names;
    std::string_view rest = chosen;
    while (!rest.empty()) {
        const std::string_view entry = rest.substr(0, rest.find(';'));
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        if (!entry.empty()) {
            names.emplace_back(entry.substr(0, entry.find(':')));
        }
    }
    return names;
}

}  // namespace

std::optional<std::string> missingDisplay(int argc, char** argv) {
    std::vector<std::string> names = platforms(argc, argv);
    const bool chosenByName = !names.empty();
    if (!chosenByName) {
        names = {"xcb", "wayland"};  // Qt's own choice lies between these two
    }
    std::string reasons;
    for (const std::string& name : names) {
        std::optional<std::string> missing;
        if (std::find(kHeadlessPlatforms.begin(), kHeadlessPlatforms.end(), name) !=
            kHeadlessPlatforms.end()) {
            return std::nullopt;
        }
        if (name == "xcb") {
            missing = xDisplayMissing();
        } else if (name.starts_with("wayland")) {
            missing = waylandDisplayMissing(chosenByName);
        } else {
            return std::nullopt;  // a platform this does not know: Qt will tell
        }
        if (!missing) {
            return std::nullopt;
        }
        reasons += (reasons.empty() ? "" : "; ") + *missing;
    }
    return reasons;
}

int startWindows(int argc, char** argv, std::string_view program, const WindowsProgram& windows) {
    const CommandContext context{std::string(program)};
    // A program started without even its own name still hands the windows one.
    std::string name(program);
    std::array<char*, 2> named = {name.data(), nullptr};
    if (argc < 1 || argv == nullptr || argv[0] == nullptr) {
        argc = 1;
        argv = named.data();
    }
    const std::string withoutWindows =
        std::string("The commands ") + commandsWithoutDisplay() + " run without them.";
    if (const std::optional<std::string> missing = missingDisplay(argc, argv)) {
        return trouble(context, "the editor's windows need a display, and none can be reached: " + *missing +
                                    ". The commands " + commandsWithoutDisplay() + " run without one.");
    }
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    const fs::path folder = error ? fs::path(argv[0]).parent_path() : self.parent_path();
    const std::array<fs::path, 2> places = {
        folder / windows.name, (folder / windows.installedFolder / windows.name).lexically_normal()};
    for (const fs::path& place : places) {
        if (::access(place.c_str(), F_OK) != 0) {
            continue;
        }
        ::execv(place.c_str(), argv);
        return trouble(context, "the editor's windows (" + image_messages::displayPath(place) +
                                    ") could not be started: " + image_messages::reason(errno) + ". " +
                                    withoutWindows);
    }
    return trouble(context, "the editor's windows are not installed: there is no " +
                                image_messages::displayPath(places[0]) + " nor " +
                                image_messages::displayPath(places[1]) + ". " + withoutWindows);
}

}  // namespace varnel
