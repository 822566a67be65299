#include "romdata/output_file.h"

#include "romdata/image_header.h"
#include "romdata/image_messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

bool beginsWithImage(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    Descriptor file(fd);
    std::uint8_t start[kInesHeaderSize] = {};
    const ssize_t got = ::pread(fd, start, sizeof start, 0);
    return got == static_cast<ssize_t>(sizeof start) && beginsWithInesHeader(start);
}

[[noreturn]] void fail(const std::string& shown, const std::string& why, const char* outcome) {
    throw OutputFileError(shown + " could not be written: " + why + ". " + outcome);
}

// Into a FIFO, a terminal or a device, as it is: renaming a regular file over it would replace it.
void writeInto(const fs::path& path, std::span<const std::uint8_t> bytes, const std::string& shown) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        fail(shown, image_messages::openFailure(errno), "Nothing was written.");
    }
    Descriptor out(fd);
    if (const int error = writeAll(fd, bytes)) {
        fail(shown, image_messages::reason(error), "Part of it may have been written.");
    }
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

}  // namespace

bool sameFile(const fs::path& path, const fs::path& other) {
    const auto a = statOf(path);
    const auto b = statOf(other);
    return a && b && a->st_dev == b->st_dev && a->st_ino == b->st_ino;
}

void writeOutputFile(const fs::path& path, std::span<const std::uint8_t> bytes,
                     const std::vector<fs::path>& inputs, const std::string& shown) {
    for (const fs::path& input : inputs) {
        if (sameFile(path, input)) {
            fail(shown, "it is the image " + image_messages::displayPath(input) + " itself",
                 "Nothing was written.");
        }
    }
    const std::optional<struct stat> status = statOf(path);
    if (!status) {
        if (errno != ENOENT) {
            fail(shown, image_messages::openFailure(errno), "Nothing was written.");
        }
        // A link that names no file yet is followed too, so that the link stays.
        std::error_code error;
        const fs::path resolved = fs::weakly_canonical(path, error);
        replaceWhole(error ? path : resolved, bytes, std::nullopt, shown);
        return;
    }
    if (S_ISDIR(status->st_mode)) {
        fail(shown, "it is a folder", "Nothing was written.");
    }
    if (!S_ISREG(status->st_mode)) {
        writeInto(path, bytes, shown);
        return;
    }
    if (beginsWithImage(path)) {
        fail(shown, "it holds an iNES image, which this would replace", "Nothing was written.");
    }
    std::error_code error;
    const fs::path resolved = fs::canonical(path, error);
    if (error) {
        fail(shown, error.message(), "Nothing was written.");
    }
    replaceWhole(resolved, bytes, status->st_mode, shown);
}

}  // namespace varnel
