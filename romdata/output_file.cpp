#include "romdata/output_file.h"

#include "romdata/image_header.h"
#include "romdata/image_messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <optional>

namespace varnel {

namespace {

namespace fs = std::filesystem;

// Closes a descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, for a caller that must know whether the close failed (NFS reports late write errors there).
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::optional<struct stat> statOf(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return status;
}

// 0 when all went out, else the errno of the write that failed.
int writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            return ENOSPC;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

bool beginsWithImage(int fd) {
    std::uint8_t start[kInesHeaderSize] = {};
    const ssize_t got = ::pread(fd, start, sizeof start, 0);
    return got == static_cast<ssize_t>(sizeof start) && beginsWithInesHeader(start);
}

bool beginsWithImage(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    Descriptor file(fd);
    return beginsWithImage(fd);
}

// The descriptor of this process that `path` names by its conventional name, as shells and awk read
// /dev/stdout: the open file itself, not the file reached by opening the name again, which would start
// writing at its first byte and, renamed over, would replace a log the output was appended to.
std::optional<int> descriptorNamed(const fs::path& path) {
    const std::string& name = path.native();
    if (name == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (name == "/dev/stderr") {
        return STDERR_FILENO;
    }
    std::string_view number;
    for (const std::string& folder : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                      "/proc/" + std::to_string(::getpid()) + "/fd/"}) {
        if (name.starts_with(folder)) {
            number = std::string_view(name).substr(folder.size());
        }
    }
    if (number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    int fd = 0;
    for (const char digit : number) {
        fd = fd * 10 + (digit - '0');
    }
    return fd;
}

// Where a chain of symbolic links ends, followed even when its last link names no file yet, so that the
// link stays and the file it names is made. Nothing when the chain is longer than the system follows.
std::optional<fs::path> linkTarget(fs::path path) {
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) {
            return path;
        }
        const fs::path next = fs::read_symlink(path, error);
        if (error) {
            return std::nullopt;
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::nullopt;
}

[[noreturn]] void fail(const std::string& shown, const std::string& why, const char* outcome) {
    throw OutputFileError(shown + " could not be written: " + why + ". " + outcome);
}

// Writes the whole of `bytes` where `fd` stands, as any program writes to its output, saying on failure
// whether some of it went out before.
void writeThrough(int fd, std::span<const std::uint8_t> bytes, const std::string& shown) {
    const std::size_t total = bytes.size();
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            fail(shown, image_messages::reason(written < 0 ? errno : ENOSPC),
                 bytes.size() == total ? "Nothing was written." : "Part of it may have been written.");
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

// Into a FIFO, a terminal or a device, as it is: renaming a regular file over it would replace it.
void writeInto(const fs::path& path, std::span<const std::uint8_t> bytes, const std::string& shown) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        fail(shown, image_messages::openFailure(errno), "Nothing was written.");
    }
    Descriptor out(fd);
    writeThrough(fd, bytes, shown);
    if (out.close() != 0) {
        fail(shown, image_messages::reason(errno), "Part of it may have been written.");
    }
}

// Beside the file and renamed over it once whole and synced.
void replaceWhole(const fs::path& target, std::span<const std::uint8_t> bytes,
                  const std::optional<mode_t>& mode, const std::string& shown) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string name = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(shown, image_messages::reason(errno), "Nothing was written.");
    }
    Descriptor out(fd);
    const auto abandon = [&](int error) {
        ::unlink(name.c_str());
        fail(shown, image_messages::reason(error), "Nothing was written.");
    };
    // A new file gets what the user's umask allows, as any file a program creates.
    mode_t wanted = 0666;
    if (mode) {
        wanted = *mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        wanted &= ~mask;
    }
    if (::fchmod(fd, wanted) != 0) {
        abandon(errno);
    }
    if (const int error = writeAll(fd, bytes)) {
        abandon(error);
    }
    if (::fsync(fd) != 0) {
        abandon(errno);
    }
    if (out.close() != 0) {
        abandon(errno);
    }
    if (::rename(name.c_str(), target.c_str()) != 0) {
        abandon(errno);
    }
    // The rename itself reaches the disk with the folder.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Refuses, with nothing written, an output that is one of `inputs` or holds an image.
void refuseImage(const struct stat& status, const std::function<bool()>& holdsImage,
                 const std::vector<fs::path>& inputs, const std::string& shown) {
    for (const fs::path& input : inputs) {
        const auto other = statOf(input);
        if (other && other->st_dev == status.st_dev && other->st_ino == status.st_ino) {
            fail(shown, "it is the image " + image_messages::displayPath(input) + " itself",
                 "Nothing was written.");
        }
    }
    if (S_ISREG(status.st_mode) && holdsImage()) {
        fail(shown, "it holds an iNES image, which this would replace", "Nothing was written.");
    }
}

}  // namespace

bool sameFile(const fs::path& path, const fs::path& other) {
    const auto a = statOf(path);
    const auto b = statOf(other);
    return a && b && a->st_dev == b->st_dev && a->st_ino == b->st_ino;
}

void writeOutputDescriptor(int fd, std::span<const std::uint8_t> bytes, const std::vector<fs::path>& inputs,
                           const std::string& shown) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        fail(shown, image_messages::reason(errno), "Nothing was written.");
    }
    refuseImage(
        status,
        [&] {
            // A descriptor open for writing only (a shell's >>) is read through its name in /proc.
            return beginsWithImage(fd) || beginsWithImage("/proc/self/fd/" + std::to_string(fd));
        },
        inputs, shown);
    writeThrough(fd, bytes, shown);
}

void writeOutputFile(const fs::path& path, std::span<const std::uint8_t> bytes,
                     const std::vector<fs::path>& inputs, const std::string& shown) {
    if (const std::optional<int> fd = descriptorNamed(path)) {
        writeOutputDescriptor(*fd, bytes, inputs, shown);
        return;
    }
    const std::optional<struct stat> status = statOf(path);
    if (!status) {
        if (errno != ENOENT) {
            fail(shown, image_messages::openFailure(errno), "Nothing was written.");
        }
        const std::optional<fs::path> target = linkTarget(path);
        if (!target) {
            fail(shown, image_messages::reason(ELOOP), "Nothing was written.");
        }
        replaceWhole(*target, bytes, std::nullopt, shown);
        return;
    }
    if (S_ISDIR(status->st_mode)) {
        fail(shown, "it is a folder", "Nothing was written.");
    }
    refuseImage(
        *status, [&] { return beginsWithImage(path); }, inputs, shown);
    if (!S_ISREG(status->st_mode)) {
        writeInto(path, bytes, shown);
        return;
    }
    std::error_code error;
    const fs::path resolved = fs::canonical(path, error);
    if (error) {
        fail(shown, error.message(), "Nothing was written.");
    }
    replaceWhole(resolved, bytes, status->st_mode, shown);
}

}  // namespace varnel
