/*
 * Reads a command's whole input into a string, from a named file or from standard input, refusing
 * folders and anything longer than a given limit. The size is checked twice: from fstat before
 * reading for a regular file, and after each read for pipes and other streams whose size is not
 * known ahead. Every failure is told through trouble before an empty optional is returned.
 */
#include "cli/command_input.h"

#include "romdata/image_messages.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace varnel {

namespace {

// Closes a descriptor this code opened on every way out; standard input stays open.
class OpenInput {
public:
    explicit OpenInput(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~OpenInput() {
        if (owned_ && fd_ >= 0) {
            ::close(fd_);
        }
    }
    OpenInput(const OpenInput&) = delete;
    OpenInput& operator=(const OpenInput&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
    bool owned_;
};

std::string tooLarge(const CommandArgument& input, const std::string& size, std::string_view what) {
    return input.shown + " has " + size + " bytes, far more than " + std::string(what) + "; it was not read.";
}

}  // namespace

std::optional<std::string> readInput(const CommandArgument& input, std::uint64_t largest,
                                     std::string_view what, const CommandContext& context) {
    const int fd =
        input.standardStream ? STDIN_FILENO : ::open(input.path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        trouble(context, input.shown + " could not be read: " + image_messages::openFailure(errno));
        return std::nullopt;
    }
    // This is built only after the open succeeded, so every return below closes a file this code
    // opened.
    const OpenInput file(fd, !input.standardStream);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        trouble(context, input.shown + " could not be read: " + image_messages::reason(errno));
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) {
        trouble(context, input.shown + " could not be read: it is a folder");
        return std::nullopt;
    }
    const bool regular = S_ISREG(status.st_mode);
    // A regular file that is too large is refused before any byte is read, and the message names
    // its exact size.
    if (regular && static_cast<std::uint64_t>(status.st_size) > largest) {
        trouble(context, tooLarge(input, std::to_string(status.st_size), what));
        return std::nullopt;
    }
    std::string bytes;
    if (regular) {
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            trouble(context, input.shown + " could not be read: " + image_messages::reason(errno));
            return std::nullopt;
        }
        // End of input: the bytes gathered so far, possibly none, are the result.
        if (got == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        // This catches streams of unknown size, and also a regular file that grew after fstat, as
        // soon as the total passes largest.
        if (bytes.size() > largest) {
            trouble(context, tooLarge(input, "more than " + std::to_string(largest), what));
            return std::nullopt;
        }
    }
}

}  // namespace varnel
