#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnel {

class FileCalls;

// A run of bytes at a place in the image, for a writer that compares or writes many at once. `record` names,
// for a refused compare, the record the bytes belong to ("room set 2").
struct ImageBytes {
    std::uint64_t offset = 0;
    std::span<const std::uint8_t> bytes;
    std::string_view record;
};

// A file operation on the image that could not be done. The message names the file and says why, ready to be
// shown to the user as it is.
class ImageError : public std::runtime_error {
public:
    using Runs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

    ImageError(const std::filesystem::path& path, const std::string& message, Runs written = {});
    const std::filesystem::path& path() const { return path_; }
    // The [first, end) runs of a failed write that reached the file at the path before it failed: the bytes
    // there are now the ones the write meant to put there, so a save tried again must not take them for
    // another program's change.
    const Runs& written() const { return written_; }
    // Whether the byte at `offset` is one of them.
    bool wrote(std::uint64_t offset) const;

private:
    std::filesystem::path path_;
    Runs written_;
};

// The image file open for one operation: every read and write of the image goes through one of these, and the
// file is closed when it goes out of scope, so no handle outlives the operation that needed it.
//
// The path is opened once, and everything is checked on that one open file (a regular file, long enough,
// writable), so what is checked is what gets written even when another program replaces the path meanwhile.
// It never creates, truncates or extends a file, and a read never waits on a pipe or a device. Writes go
// straight to the file, unbuffered, so a write reported as failed can never land later; close() syncs them to
// the disk, and only a close() that returns means the bytes are saved.
//
// The path is not copied (opening is on the way of every read): it must outlive the object, so a temporary
// is refused.
class ImageFile {
public:
    // Opens for reading; works on read-only files.
    static ImageFile openForReading(const std::filesystem::path& path);
    // Opens for writing bytes up to (not including) `end`, described as `region` in the messages ("the room
    // sets", "the layout table"...): when the file is too short, and when a write fails part-way. A writer
    // holds a lock on the whole file until it is closed, so that another copy of the editor saving into the
    // same image cannot write between its compare and its writes; while another holds it, the open waits
    // (kLockWaitSeconds at most). It refuses a file whose header shows that it is no editable image (a
    // trainer, no iNES header): the path may name another file than the one the editor read.
    static ImageFile openForWriting(const std::filesystem::path& path, std::uint64_t end,
                                    std::string_view region);
    static ImageFile openForReading(std::filesystem::path&& path) = delete;
    static ImageFile openForWriting(std::filesystem::path&& path, std::uint64_t end,
                                    std::string_view region) = delete;

    // How long a writer waits for another program's lock before it gives up: the other's save takes
    // milliseconds, unless its disk hangs.
    static constexpr int kLockWaitSeconds = 2;

    ImageFile(ImageFile&& other) noexcept;
    ImageFile& operator=(ImageFile&& other) noexcept;
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;
    // Closes without a word. A writer that is destroyed without close() (its operation failed, or forgot)
    // still has its bytes synced, but nothing has reported them saved.
    ~ImageFile();

    std::uint64_t size() const { return size_; }
    const std::filesystem::path& path() const { return *path_; }

    // Fails with an ImageError if the file ends before `end`, naming `region` as the part that is missing.
    void requireSize(std::uint64_t end, std::string_view region) const;

    // A failed read leaves the file usable for the next read. A writer's read that finds the file shorter
    // than when opened reports it as changed by another program, and later writes are refused.
    std::uint8_t readByte(std::uint64_t offset);
    void read(std::uint64_t offset, std::span<std::uint8_t> out);

    // For a writer, before its first write: fails with an ImageError naming `record` ("room set 2") and
    // ending in `howToSee`, and writes nothing, when the bytes at `offset` are not `expected`, the bytes the
    // editor last read from or wrote to that place. Another program (an emulator's debugger, a second
    // editor, a patcher) changed them meanwhile, and the save would silently undo its work.
    void requireBytes(std::uint64_t offset, std::span<const std::uint8_t> expected, std::string_view record,
                      std::string_view howToSee);
    // The same for many runs, in file order and apart, read in as few reads as their places allow (one for
    // runs at most kCompareGap bytes apart); the refusal names the record of the first run that differs.
    void requireBytes(std::span<const ImageBytes> expected, std::string_view howToSee);

    // Runs of a writer's compare closer than this are read in one: reading the bytes between costs less than
    // another system call.
    static constexpr std::uint64_t kCompareGap = 64 * 1024;

    // The first write after a read makes sure the file still has the size it had when opened, so a file
    // shortened by another program since the compare is refused rather than extended; close() checks again.
    // After a write has failed, every later write and close() fail with the same message.
    void writeByte(std::uint64_t offset, std::uint8_t value);
    void write(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // Writes the runs, given in file order and apart, the one that reaches furthest first: a file that
    // another program shortens during the writes then stays shorter than it was, and close() refuses it.
    void write(std::span<const ImageBytes> runs);

    // For a writer: syncs what was written to the disk, checks that the path still names the file written,
    // and closes, which releases its lock; it throws unless all of that succeeded. For a reader it only
    // closes.
    void close();

private:
    ImageFile(const std::filesystem::path& path, FileCalls& calls, int fd);
    void checkOpened(bool forWriting, std::uint64_t end, std::string_view region);
    void lockForSaving();
    void requireEditableHeader();
    void readAt(std::uint64_t offset, std::span<std::uint8_t> out);
    void requireOpen() const;
    void checkUnchanged();
    void requireRunsInOrder(std::span<const ImageBytes> runs) const;
    void writeRun(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    void noteWritten(std::uint64_t offset, std::uint64_t count);
    [[noreturn]] void failWrite(const std::string& reason, bool writtenMayNotBeOnDisk = false);
    void closeQuietly() noexcept;

    const std::filesystem::path* path_ = nullptr;
    FileCalls* calls_ = nullptr;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    bool writing_ = false;
    std::uint64_t writableEnd_ = 0;
    std::string region_;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    bool sizeCheckDue_ = true;  // a read since the last check of the size: the next write checks it
    // The [first, end) runs that reached the file, in file order, neighbours joined: what a failure names.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> written_;
    std::optional<std::string> failure_;
};

// A file offset as messages show it ("0x1930F").
std::string offsetText(std::uint64_t offset);

}  // namespace varnel
