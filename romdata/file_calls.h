#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

struct flock;

namespace varnel {

// The system calls that image access makes, behind one small interface so that tests can make the disk fail
// in ways a real disk rarely does on demand: a write that fails half-way, a sync that fails, a file swapped
// for another between two calls, a lock another program holds. Each call behaves like the POSIX function of
// its name: -1 and errno on failure.
class FileCalls {
public:
    virtual ~FileCalls() = default;

    virtual int open(const char* path, int flags);
    virtual int fstat(int fd, struct stat* status);
    virtual int stat(const char* path, struct stat* status);
    virtual ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset);
    virtual ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset);
    virtual int fsync(int fd);
    // fcntl for the commands that take a lock description (F_OFD_SETLK and the like).
    virtual int fcntl(int fd, int command, struct flock* lock);
    virtual int close(int fd);
};

// The calls image access uses right now: the system's own unless a test has put others in place.
FileCalls& fileCalls();

// Puts `calls` in place of the current ones for as long as it lives. Tests only; the editor never swaps them.
class ScopedFileCalls {
public:
    explicit ScopedFileCalls(FileCalls& calls);
    ~ScopedFileCalls();
    ScopedFileCalls(const ScopedFileCalls&) = delete;
    ScopedFileCalls& operator=(const ScopedFileCalls&) = delete;

private:
    FileCalls* previous_;
};

}  // namespace varnel
