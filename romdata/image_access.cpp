#include "romdata/image_access.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace varnel {

namespace fs = std::filesystem;

namespace {

std::string reasonFromErrno(int error) {
    return error != 0 ? std::generic_category().message(error) : std::string("unknown error");
}

// Checks the things a user can get wrong when picking a file, so the message says which one it was.
std::uint64_t checkedSize(const fs::path& path, std::string_view verb) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    const std::string cannot = "Cannot " + std::string(verb) + " " + path.string() + ": ";
    if (ec || !fs::exists(status)) {
        throw ImageError(path, cannot + (ec && ec != std::errc::no_such_file_or_directory
                                             ? ec.message()
                                             : std::string("the file does not exist")));
    }
    if (fs::is_directory(status)) {
        throw ImageError(path, cannot + "it is a folder, not an image file");
    }
    if (!fs::is_regular_file(status)) {
        throw ImageError(path, cannot + "it is not a regular file");
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        throw ImageError(path, cannot + ec.message());
    }
    return size;
}

void requireLength(const fs::path& path, std::uint64_t size, std::uint64_t end, std::string_view region) {
    if (size < end) {
        throw ImageError(path, path.string() + " is too short for " + std::string(region) + ": it has " +
                                   std::to_string(size) + " bytes, but " + std::string(region) +
                                   " reaches offset " + offsetText(end - 1) + ".");
    }
}

}  // namespace

ImageError::ImageError(const fs::path& path, const std::string& message)
    : std::runtime_error(message), path_(path) {}

std::string offsetText(std::uint64_t offset) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llX", static_cast<unsigned long long>(offset));
    return buffer;
}

ImageFile::ImageFile(fs::path path, std::fstream stream, std::uint64_t size, std::uint64_t writableEnd)
    : path_(std::move(path)), stream_(std::move(stream)), size_(size), writableEnd_(writableEnd) {}

ImageFile ImageFile::openForReading(const fs::path& path) {
    const std::uint64_t size = checkedSize(path, "open");
    errno = 0;
    std::fstream stream(path, std::ios::in | std::ios::binary);
    if (!stream.is_open()) {
        throw ImageError(path, "Cannot open " + path.string() + ": " + reasonFromErrno(errno));
    }
    return ImageFile(path, std::move(stream), size, 0);
}

ImageFile ImageFile::openForWriting(const fs::path& path, std::uint64_t end, std::string_view region) {
    const std::uint64_t size = checkedSize(path, "write");
    // The permission bits are checked as well as the open, because an administrator's open succeeds on a file
    // the user marked read-only, and the editor should respect that mark.
    const fs::perms perms = fs::status(path).permissions();
    if ((perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) ==
        fs::perms::none) {
        throw ImageError(path, "Cannot write " + path.string() + ": the file is read-only");
    }
    requireLength(path, size, end, region);
    errno = 0;
    // in|out is "r+": it neither creates nor truncates.
    std::fstream stream(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!stream.is_open()) {
        throw ImageError(path, "Cannot write " + path.string() + ": " + reasonFromErrno(errno));
    }
    return ImageFile(path, std::move(stream), size, end);
}

void ImageFile::requireSize(std::uint64_t end, std::string_view region) const {
    requireLength(path_, size_, end, region);
}

void ImageFile::fail(std::string_view what) const {
    throw ImageError(path_,
                     "Cannot " + std::string(what) + " " + path_.string() + ": " + reasonFromErrno(errno));
}

std::uint8_t ImageFile::readByte(std::uint64_t offset) {
    std::uint8_t value = 0;
    read(offset, std::span(&value, 1));
    return value;
}

void ImageFile::read(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (offset + out.size() > size_) {
        throw ImageError(path_, path_.string() + " is too short: reading " + std::to_string(out.size()) +
                                    " bytes at " + offsetText(offset) + " needs " +
                                    std::to_string(offset + out.size()) + " bytes, but the file has only " +
                                    std::to_string(size_));
    }
    errno = 0;
    stream_.seekg(static_cast<std::streamoff>(offset));
    stream_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!stream_ || stream_.gcount() != static_cast<std::streamsize>(out.size())) {
        fail("read");
    }
}

void ImageFile::writeByte(std::uint64_t offset, std::uint8_t value) {
    write(offset, std::span(&value, 1));
}

void ImageFile::write(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (offset + bytes.size() > writableEnd_) {
        // The operation did not announce this range when it opened the file: a fault in the editor, not in
        // the user's file. Refusing keeps the file from growing.
        throw std::logic_error("write outside the range checked when the image was opened");
    }
    errno = 0;
    stream_.seekp(static_cast<std::streamoff>(offset));
    stream_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!stream_) {
        fail("write");
    }
}

void ImageFile::close() {
    if (!stream_.is_open()) {
        return;
    }
    errno = 0;
    stream_.flush();
    const bool flushed = static_cast<bool>(stream_);
    stream_.close();
    if (!flushed || stream_.fail()) {
        fail("write");
    }
}

}  // namespace varnel
