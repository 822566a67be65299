// The writer's side of ImageFile: the compare before the writes, the writes, and the close that syncs them.

#include "romdata/image_access.h"

#include "romdata/file_calls.h"
#include "romdata/image_messages.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace varnel {

namespace msg = image_messages;

void ImageFile::requireBytes(std::uint64_t offset, std::span<const std::uint8_t> expected,
                             std::string_view record, std::string_view howToSee) {
    const ImageBytes run{offset, expected, record};
    requireBytes(std::span(&run, 1), howToSee);
}

void ImageFile::requireBytes(std::span<const ImageBytes> expected, std::string_view howToSee) {
    requireOpen();
    requireRunsInOrder(expected);
    std::vector<std::uint8_t> now;
    for (std::size_t first = 0; first < expected.size();) {
        // The runs that one read covers.
        std::size_t last = first;
        while (last + 1 < expected.size() &&
               expected[last + 1].offset - (expected[last].offset + expected[last].bytes.size()) <=
                   kCompareGap) {
            ++last;
        }
        const std::uint64_t start = expected[first].offset;
        now.resize(static_cast<std::size_t>(expected[last].offset + expected[last].bytes.size() - start));
        read(start, now);
        for (; first <= last; ++first) {
            const ImageBytes& run = expected[first];
            const auto there = now.begin() + static_cast<std::ptrdiff_t>(run.offset - start);
            if (!std::equal(run.bytes.begin(), run.bytes.end(), there)) {
                throw ImageError(path(), msg::changedSinceRead(path(), run.record, howToSee));
            }
        }
    }
}

void ImageFile::requireRunsInOrder(std::span<const ImageBytes> runs) const {
    for (std::size_t i = 1; i < runs.size(); ++i) {
        if (runs[i].offset < runs[i - 1].offset + runs[i - 1].bytes.size()) {
            throw std::logic_error("runs of the image out of order or overlapping");
        }
    }
}

void ImageFile::writeByte(std::uint64_t offset, std::uint8_t value) {
    write(offset, std::span(&value, 1));
}

void ImageFile::write(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    const ImageBytes run{offset, bytes, {}};
    write(std::span(&run, 1));
}

void ImageFile::write(std::span<const ImageBytes> runs) {
    requireOpen();
    if (failure_) {
        throw ImageError(path(), *failure_, written_);
    }
    requireRunsInOrder(runs);
    for (const ImageBytes& run : runs) {
        if (run.offset > writableEnd_ || run.bytes.size() > writableEnd_ - run.offset) {
            // The operation did not announce this range when it opened the file: a fault in the editor, not
            // in the user's file. Refusing keeps the file from growing.
            throw std::logic_error("write outside the range checked when the image was opened");
        }
    }
    // In file order, the last run that writes anything reaches furthest.
    const auto furthest =
        std::find_if(runs.rbegin(), runs.rend(), [](const ImageBytes& run) { return !run.bytes.empty(); });
    if (furthest == runs.rend()) {
        return;
    }
    if (sizeCheckDue_) {
        checkUnchanged();
        sizeCheckDue_ = false;
    }
    writeRun(furthest->offset, furthest->bytes);
    for (const ImageBytes& run : runs) {
        if (&run != &*furthest) {
            writeRun(run.offset, run.bytes);
        }
    }
}

void ImageFile::writeRun(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put =
            calls_->pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            // A write of no bytes at all would loop for ever; the disk is as good as full.
            const int error = put < 0 ? errno : ENOSPC;
            failWrite("Cannot write " + msg::displayPath(path()) + ": " + msg::reason(error) + ".");
        }
        noteWritten(offset + done, static_cast<std::uint64_t>(put));
        done += static_cast<std::size_t>(put);
    }
}

// A file shortened (or lengthened) by another program since it was opened is not this operation's file any
// more: writing into it could extend it.
void ImageFile::checkUnchanged() {
    struct stat status {};
    if (calls_->fstat(fd_, &status) != 0) {
        const int error = errno;
        failWrite("Cannot write " + msg::displayPath(path()) + ": " + msg::reason(error) + ".");
    }
    if (status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) != size_) {
        failWrite(msg::displayPath(path()) +
                  " was changed by another program while it was being saved: it had " +
                  std::to_string(size_) + " bytes and now has " + std::to_string(status.st_size) + ".");
    }
}

void ImageFile::noteWritten(std::uint64_t offset, std::uint64_t count) {
    // Most writes come in file order and land at the end; the one that reaches furthest comes first.
    auto next = std::upper_bound(written_.begin(), written_.end(), offset,
                                 [](std::uint64_t at, const auto& run) { return at < run.first; });
    if (next != written_.begin() && std::prev(next)->second >= offset) {
        next = std::prev(next);
        next->second = std::max(next->second, offset + count);
    } else {
        next = written_.insert(next, {offset, offset + count});
    }
    // Joins the runs the new one now touches.
    while (std::next(next) != written_.end() && std::next(next)->first <= next->second) {
        next->second = std::max(next->second, std::next(next)->second);
        written_.erase(std::next(next));
    }
}

void ImageFile::failWrite(const std::string& reason, bool writtenMayNotBeOnDisk) {
    failure_ = reason + msg::leftBehind(written_, region_, writtenMayNotBeOnDisk);
    throw ImageError(path(), *failure_, written_);
}

void ImageFile::close() {
    if (fd_ < 0) {
        if (failure_) {
            throw ImageError(path(), *failure_, written_);
        }
        return;
    }
    if (!writing_) {
        // Nothing of a reader's can be lost at its close.
        calls_->close(std::exchange(fd_, -1));
        return;
    }
    if (failure_) {
        closeQuietly();
        throw ImageError(path(), *failure_, written_);
    }
    if (calls_->fsync(fd_) != 0) {
        const int error = errno;
        failWrite("Cannot write " + msg::displayPath(path()) + ": the disk did not confirm the changes (" +
                      msg::reason(error) + ").",
                  true);
    }
    checkUnchanged();
    // The bytes went to the file that was opened; if the path names another one now, the user's image is not
    // the file that holds them.
    struct stat named {};
    if (calls_->stat(path_->c_str(), &named) != 0 || static_cast<std::uint64_t>(named.st_dev) != device_ ||
        static_cast<std::uint64_t>(named.st_ino) != inode_) {
        failure_ =
            msg::displayPath(path()) +
            " was replaced or removed by another program while it was being saved: the bytes went to the "
            "file that was there before, and whatever is now at " +
            msg::displayPath(path()) + " was not changed by this save.";
        // No run reached the file the path names now.
        throw ImageError(path(), *failure_);
    }
    if (calls_->close(std::exchange(fd_, -1)) != 0) {
        const int error = errno;
        failWrite("Cannot write " + msg::displayPath(path()) + ": closing the file failed (" +
                      msg::reason(error) + ").",
                  true);
    }
}

}  // namespace varnel
