#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace varnel {

// A file operation on the image that could not be done. The message names the file and says why, ready to be
// shown to the user as it is.
class ImageError : public std::runtime_error {
public:
    ImageError(const std::filesystem::path& path, const std::string& message);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The image file open for one operation: every read and write of the image goes through one of these, and the
// file is closed when it goes out of scope, so no handle outlives the operation that needed it.
//
// It never creates, truncates or extends a file. A write operation states up front how far into the file it
// will write; if the file is missing, cannot be written or is shorter than that, it fails before a single
// byte is written.
class ImageFile {
public:
    // Opens for reading; works on read-only files.
    static ImageFile openForReading(const std::filesystem::path& path);
    // Opens for writing bytes up to (not including) `end`, described as `region` in the error when the file
    // is too short ("the room sets", "the layout table"...).
    static ImageFile openForWriting(const std::filesystem::path& path, std::uint64_t end,
                                    std::string_view region);

    ImageFile(ImageFile&&) noexcept = default;
    ImageFile& operator=(ImageFile&&) noexcept = default;
    ~ImageFile() = default;

    std::uint64_t size() const { return size_; }
    const std::filesystem::path& path() const { return path_; }

    // Fails with an ImageError if the file ends before `end`, naming `region` as the part that is missing.
    void requireSize(std::uint64_t end, std::string_view region) const;

    std::uint8_t readByte(std::uint64_t offset);
    void read(std::uint64_t offset, std::span<std::uint8_t> out);

    void writeByte(std::uint64_t offset, std::uint8_t value);
    void write(std::uint64_t offset, std::span<const std::uint8_t> bytes);

    // Flushes what was written and reports a failure; afterwards the file is closed. Reading operations need
    // not call it.
    void close();

private:
    ImageFile(std::filesystem::path path, std::fstream stream, std::uint64_t size, std::uint64_t writableEnd);
    [[noreturn]] void fail(std::string_view what) const;

    std::filesystem::path path_;
    std::fstream stream_;
    std::uint64_t size_ = 0;
    std::uint64_t writableEnd_ = 0;  // 0 when opened for reading
};

// A file offset as messages show it ("0x1930F").
std::string offsetText(std::uint64_t offset);

}  // namespace varnel
