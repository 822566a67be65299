/*
 * Forwards each virtual call to the POSIX function of the same name, and keeps a file-scope
 * pointer to the set in use, the system's own by default. ScopedFileCalls swaps that pointer and
 * puts back the one it found, so nested scopes unwind in reverse order.
 */
#include "romdata/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

namespace varnel {

namespace {

FileCalls systemCalls;
FileCalls* current = &systemCalls;

}  // namespace

int FileCalls::open(const char* path, int flags) {
    // The global qualifier is needed because the member's own name would otherwise hide the system
    // call.
    return ::open(path, flags);
}

int FileCalls::fstat(int fd, struct stat* status) {
    return ::fstat(fd, status);
}

int FileCalls::stat(const char* path, struct stat* status) {
    return ::stat(path, status);
}

ssize_t FileCalls::pread(int fd, void* buffer, std::size_t count, off_t offset) {
    return ::pread(fd, buffer, count, offset);
}

ssize_t FileCalls::pwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
    return ::pwrite(fd, buffer, count, offset);
}

int FileCalls::fsync(int fd) {
    return ::fsync(fd);
}

int FileCalls::fcntl(int fd, int command, struct flock* lock) {
    return ::fcntl(fd, command, lock);
}

int FileCalls::close(int fd) {
    return ::close(fd);
}

FileCalls& fileCalls() {
    return *current;
}

ScopedFileCalls::ScopedFileCalls(FileCalls& calls) : previous_(current) {
    current = &calls;
}

// Restores the pointer saved at construction, not the system set, so an inner scope hands back to
// the outer one.
ScopedFileCalls::~ScopedFileCalls() {
    current = previous_;
}

}  // namespace varnel
