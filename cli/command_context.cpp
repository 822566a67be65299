#include "cli/command_context.h"

#include "cli/exit_status.h"

#include <cerrno>

namespace varnel {

int writeText(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : ENOSPC;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int trouble(const CommandContext& context, std::string_view message) {
    std::string line = context.program;
    line += ": ";
    line += message;
    line += '\n';
    // Nothing is left to tell a failure of the error stream itself on; the status still tells it.
    writeText(context.err, line);
    return kExitTrouble;
}

}  // namespace varnel
