#pragma once

#include "romdata/file_calls.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace varnel::test {

enum class Call { Open, Fstat, Stat, Pread, Pwrite, Fsync, Fcntl, Close };
inline constexpr int kCallKinds = 8;

// One thing going wrong at one system call of image access: call number `nth` (from 0) of its kind fails with
// `error`, or `act` changes the file around it (shortens it, replaces it, swaps it for a pipe, locks it),
// before the call runs or right after it returned.
struct Fault {
    Call call = Call::Open;
    int nth = -1;  // -1: nothing goes wrong
    int error = 0;
    std::function<void(const std::filesystem::path& image)> act;
    bool afterCall = false;
};

// The disk as image access sees it while this is alive: the system's own, except for the one fault it was
// given and writes cut short at `largestWrite` bytes (as a disk may). It records what reached the file.
class FaultyDisk : public FileCalls {
public:
    FaultyDisk(std::filesystem::path image, Fault fault,
               std::size_t largestWrite = std::numeric_limits<std::size_t>::max());

    // Whether the fault happened: an operation that never made that call was not hurt by it.
    bool fired() const { return fired_; }
    // How many calls of a kind were made so far.
    int count(Call call) const { return counts_[static_cast<int>(call)]; }
    // The [first, end) runs that pwrite put into a file, in order.
    const std::vector<std::pair<std::uint64_t, std::uint64_t>>& written() const { return written_; }

    int open(const char* path, int flags) override;
    int fstat(int fd, struct stat* status) override;
    int stat(const char* path, struct stat* status) override;
    ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override;
    ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override;
    int fsync(int fd) override;
    int fcntl(int fd, int command, struct flock* lock) override;
    int close(int fd) override;

private:
    // Counts the call; returns the errno it must fail with, or 0 to let it run.
    int before(Call call);
    void after(Call call);

    std::filesystem::path image_;
    Fault fault_;
    std::size_t largestWrite_;
    ScopedFileCalls inPlace_;
    int counts_[kCallKinds] = {};
    bool fired_ = false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> written_;
};

}  // namespace varnel::test
