#include "romdata/image_access.h"

#include "romdata/file_calls.h"
#include "romdata/image_header.h"
#include "romdata/image_messages.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

namespace varnel {

namespace fs = std::filesystem;

namespace msg = image_messages;

namespace {

void requireLength(const fs::path& path, std::uint64_t size, std::uint64_t end, std::string_view region) {
    if (size < end) {
        throw ImageError(path, msg::tooShort(path, size, end, region));
    }
}

}  // namespace

ImageError::ImageError(const fs::path& path, const std::string& message, Runs written)
    : std::runtime_error(message), path_(path), written_(std::move(written)) {}

bool ImageError::wrote(std::uint64_t offset) const {
    return std::any_of(written_.begin(), written_.end(),
                       [offset](const auto& run) { return run.first <= offset && offset < run.second; });
}

std::string offsetText(std::uint64_t offset) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llX", static_cast<unsigned long long>(offset));
    return buffer;
}

ImageFile::ImageFile(const fs::path& path, FileCalls& calls, int fd)
    : path_(&path), calls_(&calls), fd_(fd) {}

ImageFile::ImageFile(ImageFile&& other) noexcept
    : path_(other.path_),
      calls_(other.calls_),
      fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      writing_(other.writing_),
      writableEnd_(other.writableEnd_),
      region_(std::move(other.region_)),
      device_(other.device_),
      inode_(other.inode_),
      sizeCheckDue_(other.sizeCheckDue_),
      written_(std::move(other.written_)),
      failure_(std::move(other.failure_)) {}

ImageFile& ImageFile::operator=(ImageFile&& other) noexcept {
    if (this != &other) {
        closeQuietly();
        path_ = other.path_;
        calls_ = other.calls_;
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        writing_ = other.writing_;
        writableEnd_ = other.writableEnd_;
        region_ = std::move(other.region_);
        device_ = other.device_;
        inode_ = other.inode_;
        sizeCheckDue_ = other.sizeCheckDue_;
        written_ = std::move(other.written_);
        failure_ = std::move(other.failure_);
    }
    return *this;
}

ImageFile::~ImageFile() {
    closeQuietly();
}

void ImageFile::closeQuietly() noexcept {
    if (fd_ < 0) {
        return;
    }
    if (!written_.empty()) {
        // Whatever reached the file should reach the disk too; only close() could report on it.
        calls_->fsync(fd_);
    }
    calls_->close(std::exchange(fd_, -1));
}

ImageFile ImageFile::openForReading(const fs::path& path) {
    FileCalls& calls = fileCalls();
    // Non-blocking, so that a path that turns out to name a pipe or a device is refused rather than waited
    // on.
    const int fd = calls.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        throw ImageError(path, "Cannot open " + msg::displayPath(path) + ": " + msg::openFailure(error));
    }
    ImageFile file(path, calls, fd);
    file.checkOpened(false, 0, {});
    return file;
}

ImageFile ImageFile::openForWriting(const fs::path& path, std::uint64_t end, std::string_view region) {
    FileCalls& calls = fileCalls();
    // Never O_CREAT or O_TRUNC: the image is changed in place or not at all.
    const int fd = calls.open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        throw ImageError(path, "Cannot write " + msg::displayPath(path) + ": " + msg::openFailure(error));
    }
    ImageFile file(path, calls, fd);
    file.checkOpened(true, end, region);
    file.lockForSaving();
    file.requireEditableHeader();
    return file;
}

// Every check is made on the open descriptor, never on the path again, so it holds for the file that will be
// read or written.
void ImageFile::checkOpened(bool forWriting, std::uint64_t end, std::string_view region) {
    // Built only when something fails: opening is on the path of every read.
    const auto cannot = [&](const std::string& why) {
        return ImageError(
            path(), (forWriting ? "Cannot write " : "Cannot open ") + msg::displayPath(path()) + ": " + why);
    };
    struct stat status {};
    if (calls_->fstat(fd_, &status) != 0) {
        const int error = errno;
        throw cannot(msg::reason(error));
    }
    if (S_ISDIR(status.st_mode)) {
        throw cannot("it is a folder, not an image file");
    }
    if (!S_ISREG(status.st_mode) || status.st_size < 0) {
        throw cannot("it is not a regular file");
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
    device_ = static_cast<std::uint64_t>(status.st_dev);
    inode_ = static_cast<std::uint64_t>(status.st_ino);
    if (!forWriting) {
        return;
    }
    // The permission bits are checked as well as the open, because an administrator's open succeeds on a file
    // the user marked read-only, and the editor should respect that mark.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        throw cannot("the file is read-only");
    }
    region_ = region;
    requireLength(path(), size_, end, region);
    writing_ = true;
    writableEnd_ = end;
}

// An open file description lock (not a process's POSIX lock): it conflicts with every other open of the file,
// in this process too, and no other close of the same file in this process can drop it. Another copy of the
// editor takes it for the same span of its save; programs that take no lock are not held back by it, which is
// why every write still checks the file's size and the compare stays.
void ImageFile::lockForSaving() {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;  // from 0 to the end, however long the file becomes
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kLockWaitSeconds);
    auto pause = std::chrono::milliseconds(1);
    while (calls_->fcntl(fd_, F_OFD_SETLK, &lock) != 0) {
        const int error = errno;
        if (error == EINTR) {
            continue;
        }
        if (error != EAGAIN && error != EACCES) {
            // A file system that keeps no locks (some network shares, an old kernel): the save goes on as
            // saves did before there were locks, guarded by its compare alone, rather than never at all.
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            throw ImageError(path(), msg::lockHeld(path(), kLockWaitSeconds));
        }
        // Polled rather than waited for in the system, which could wait for ever on a save that hangs.
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

// Checked under the lock, on the descriptor that will be written: an image with a trainer renamed over the
// path since the editor read it would have every byte written 512 bytes away from its place.
void ImageFile::requireEditableHeader() {
    std::array<std::uint8_t, kInesHeaderSize> header{};
    std::span<const std::uint8_t> start;  // a file too short for a header has none
    if (size_ >= header.size()) {
        readAt(0, header);
        start = header;
    }
    if (const auto fault = headerFault(start)) {
        throw ImageError(path(), msg::unusableHeader(path(), *fault, msg::kNothingSaved));
    }
}

void ImageFile::requireSize(std::uint64_t end, std::string_view region) const {
    requireLength(path(), size_, end, region);
}

void ImageFile::requireOpen() const {
    if (fd_ < 0) {
        throw std::logic_error("the image file was used after it was closed");
    }
}

std::uint8_t ImageFile::readByte(std::uint64_t offset) {
    std::uint8_t value = 0;
    read(offset, std::span(&value, 1));
    return value;
}

void ImageFile::read(std::uint64_t offset, std::span<std::uint8_t> out) {
    requireOpen();
    readAt(offset, out);
}

void ImageFile::readAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    // Written so that no sum can wrap around.
    if (offset > size_ || out.size() > size_ - offset) {
        // The first byte asked for that the file does not have.
        const std::uint64_t missing = std::max(offset, size_);
        throw ImageError(path(), msg::displayPath(path()) + " is too short: it has " + std::to_string(size_) +
                                     " bytes, but offset " + offsetText(missing) + " lies beyond its end");
    }
    // Whatever a writer read, the file may have changed size since: its next write looks first.
    sizeCheckDue_ = true;
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got =
            calls_->pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            throw ImageError(path(), "Cannot read " + msg::displayPath(path()) + ": " + msg::reason(error));
        }
        if (got == 0) {
            if (writing_) {
                // A writer reads what it is about to write over: a file shortened since the open is
                // reported as changed by another program, and later writes are refused.
                checkUnchanged();
            }
            throw ImageError(path(), "Cannot read " + msg::displayPath(path()) +
                                         ": it became shorter while it was being read (another program may "
                                         "have changed it)");
        }
        done += static_cast<std::size_t>(got);
    }
}

}  // namespace varnel
