#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace varnel::fuzz {

// Stops the run with the property that broke, so the fuzzer keeps the input as a crash.
void require(bool holds, const char* property);

// Takes values off the front of a fuzzer's input; once it is used up every value is 0 and every run empty.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data, size) {}

    std::uint8_t byte();
    std::uint16_t word();
    std::span<const std::uint8_t> bytes(std::size_t most);
    std::string text(std::size_t most);
    std::span<const std::uint8_t> rest() { return bytes(data_.size()); }

private:
    std::span<const std::uint8_t> data_;
};

// An image file made from fuzz input in a folder of the process's own (in memory where the system has one),
// rewritten for every input and removed when the process ends normally.
class FuzzImage {
public:
    FuzzImage();
    ~FuzzImage();
    FuzzImage(const FuzzImage&) = delete;
    FuzzImage& operator=(const FuzzImage&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes an image for an operation on the bytes [start, end): its size is chosen by the input to be well
    // short of `end`, one or a few bytes short, exact or longer, and the input's remaining bytes fill the
    // region (the rest of the file holds a fixed pattern behind an iNES header). Returns what was written.
    std::vector<std::uint8_t> write(FuzzInput& in, std::uint64_t start, std::uint64_t end);

    std::vector<std::uint8_t> read() const;

private:
    std::filesystem::path dir_;
    std::filesystem::path path_;
};

// Whether `after` holds the bytes of `before` everywhere outside [first, end), and is as long.
bool sameOutside(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                 std::size_t first, std::size_t end);

// Whether `message` names the file, as every error of image access must.
bool namesFile(const std::string& message, const std::filesystem::path& path);

}  // namespace varnel::fuzz
