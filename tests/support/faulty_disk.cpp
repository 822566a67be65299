/*
 * Stands between image access and the system's file calls so that a test can make exactly one call
 * fail, or have the file changed just before or after it, while everything else goes through to
 * the real call. Each override first asks before(), which counts the call and decides whether it
 * is the chosen one; a nonzero errno from it stops the call from reaching the system and returns
 * -1 with errno set. Otherwise the real FileCalls method runs and after() gets the chance to act
 * on the file once the call has returned. pwrite also cuts each write to largestWrite_ bytes and
 * records the range that really reached the file.
 */
#include "tests/support/faulty_disk.h"

#include <algorithm>
#include <cerrno>

namespace varnel::test {

FaultyDisk::FaultyDisk(std::filesystem::path image, Fault fault, std::size_t largestWrite)
    : image_(std::move(image)), fault_(std::move(fault)), largestWrite_(largestWrite), inPlace_(*this) {}

// The count is read before it is raised, so nth 0 means the first call of that kind. For example,
// with {Pwrite, nth 1} the first pwrite sees 0 and runs; the second sees 1 and is the hit. With
// the default nth of -1 nothing ever hits, since counts start at 0.
int FaultyDisk::before(Call call) {
    int& count = counts_[static_cast<int>(call)];
    const bool hit = call == fault_.call && count == fault_.nth;
    ++count;
    if (!hit) {
        return 0;
    }
    // Set even when the fault only acts after the call and returns no error, so fired() reports
    // that the chosen call was reached.
    fired_ = true;
    if (fault_.act && !fault_.afterCall) {
        fault_.act(image_);
    }
    // An after-call fault lets the call itself succeed; its act runs in after().
    return fault_.afterCall ? 0 : fault_.error;
}

void FaultyDisk::after(Call call) {
    // before() has already raised the count, so one is taken off to get this call's own index
    // back.
    const int count = counts_[static_cast<int>(call)] - 1;
    if (call == fault_.call && count == fault_.nth && fault_.act && fault_.afterCall) {
        fault_.act(image_);
    }
}

namespace {

// Fails the way a system call does: -1, with the reason in errno.
int failWith(int error) {
    errno = error;
    return -1;
}

}  // namespace

int FaultyDisk::open(const char* path, int flags) {
    if (const int error = before(Call::Open); error != 0) {
        return failWith(error);
    }
    const int fd = FileCalls::open(path, flags);
    after(Call::Open);
    return fd;
}

int FaultyDisk::fstat(int fd, struct stat* status) {
    if (const int error = before(Call::Fstat); error != 0) {
        return failWith(error);
    }
    const int result = FileCalls::fstat(fd, status);
    after(Call::Fstat);
    return result;
}

int FaultyDisk::stat(const char* path, struct stat* status) {
    if (const int error = before(Call::Stat); error != 0) {
        return failWith(error);
    }
    const int result = FileCalls::stat(path, status);
    after(Call::Stat);
    return result;
}

ssize_t FaultyDisk::pread(int fd, void* buffer, std::size_t count, off_t offset) {
    if (const int error = before(Call::Pread); error != 0) {
        return failWith(error);
    }
    const ssize_t result = FileCalls::pread(fd, buffer, count, offset);
    after(Call::Pread);
    return result;
}

ssize_t FaultyDisk::pwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
    if (const int error = before(Call::Pwrite); error != 0) {
        return failWith(error);
    }
    // A write longer than largestWrite_ comes back short, as the header says a disk may, so the
    // code under test must handle the partial count.
    const ssize_t result = FileCalls::pwrite(fd, buffer, std::min(count, largestWrite_), offset);
    // Only bytes the system reports as written are recorded, as [offset, offset + result); a
    // failed or empty write adds nothing.
    if (result > 0) {
        written_.emplace_back(offset,
                              static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(result));
    }
    after(Call::Pwrite);
    return result;
}

int FaultyDisk::fsync(int fd) {
    if (const int error = before(Call::Fsync); error != 0) {
        return failWith(error);
    }
    const int result = FileCalls::fsync(fd);
    after(Call::Fsync);
    return result;
}

int FaultyDisk::fcntl(int fd, int command, struct flock* lock) {
    if (const int error = before(Call::Fcntl); error != 0) {
        return failWith(error);
    }
    const int result = FileCalls::fcntl(fd, command, lock);
    after(Call::Fcntl);
    return result;
}

int FaultyDisk::close(int fd) {
    // A close that fails still releases the descriptor, as the system's does.
    const int error = before(Call::Close);
    const int result = FileCalls::close(fd);
    after(Call::Close);
    // errno is set after the real close, so anything close itself leaves in errno does not replace
    // the injected error.
    if (error != 0) {
        errno = error;
        return -1;
    }
    return result;
}

}  // namespace varnel::test
