/*
 * Helpers shared by the fuzz targets. require aborts with the broken property's text, so the
 * fuzzer keeps the input as a crash. FuzzInput hands out the fuzzer's bytes front to back and
 * yields zeros or shorter spans once they run out. FuzzImage owns one scratch image file per
 * process: write fills it from a fixed pattern overlaid with all remaining input at a given
 * offset, and read returns the file's bytes. Because write consumes the rest of the input, a
 * target must draw every other choice before calling it. sameOutside and namesFile check a file
 * against a saved range and an error message against the file's path.
 */
#include "tests/fuzz/fuzzing.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace varnel::fuzz {

namespace fs = std::filesystem;

// Aborting instead of throwing means no code under test can catch the failure. libFuzzer then
// records the input as a crash.
void require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

// Returns 0 once the input is exhausted, so callers never need to check for the end.
std::uint8_t FuzzInput::byte() {
    const auto taken = bytes(1);
    return taken.empty() ? 0 : taken[0];
}

// The low byte is drawn in its own statement because the two operands of | are unsequenced. Doing
// it this way fixes the order so the result is little-endian.
std::uint16_t FuzzInput::word() {
    const auto low = byte();
    return static_cast<std::uint16_t>(low | byte() << 8);
}

// Returns at most `most` bytes, fewer at the end of the input, and consumes what it returns.
std::span<const std::uint8_t> FuzzInput::bytes(std::size_t most) {
    const std::size_t count = std::min(most, data_.size());
    const auto taken = data_.first(count);
    data_ = data_.subspan(count);
    return taken;
}

// A length byte comes first, taken modulo most + 1. For example, with most = 3 a length byte of 7
// takes 3 bytes.
std::string FuzzInput::text(std::size_t most) {
    const auto taken = bytes(byte() % (most + 1));
    return {taken.begin(), taken.end()};
}

// Prefers memory-backed /dev/shm. The process ID in the directory name keeps parallel fuzzing
// processes from sharing a file.
FuzzImage::FuzzImage() {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    dir_ = base / ("varnel-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = dir_ / "image.nes";
}

// The error_code overload keeps cleanup from throwing out of a destructor.
FuzzImage::~FuzzImage() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

// The length choice makes the file shorter than end by any amount, 1 to 4 bytes short, exactly
// end, or up to 255 bytes longer. For example, with end 0x100 and a second byte of 6, the size is
// 0x100 - 3.
std::vector<std::uint8_t> FuzzImage::write(FuzzInput& in, std::uint64_t start, std::uint64_t end) {
    std::uint64_t size = end;
    switch (in.byte() % 5) {
        case 0:
            size = end > 0 ? in.word() % end : 0;
            break;
        case 1:
            size = end - std::min<std::uint64_t>(end, 1 + in.byte() % 4);
            break;
        case 2:
            size = end;
            break;
        default:
            size = end + in.byte();
            break;
    }
    // Built once per process, 0x20000 bytes. A larger file is zero beyond it.
    static const std::vector<std::uint8_t> pattern = [] {
        std::vector<std::uint8_t> bytes(0x20000);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
        }
        // An iNES header without a trainer (byte 6 is 42), which every save checks for.
        std::copy_n("NES\x1A", 4, bytes.begin());
        return bytes;
    }();
    std::vector<std::uint8_t> bytes(size);
    std::copy_n(pattern.begin(), std::min(pattern.size(), bytes.size()), bytes.begin());
    const auto fill = in.rest();
    // Input bytes that would fall past the chosen size are dropped.
    for (std::size_t i = 0; i < fill.size() && start + i < size; ++i) {
        bytes[start + i] = fill[i];
    }
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    require(static_cast<bool>(out), "the fuzz image could be written");
    return bytes;
}

std::vector<std::uint8_t> FuzzImage::read() const {
    // The buffer is sized from the file on disk, so a save that changed the length shows up in the
    // callers' size checks.
    std::vector<std::uint8_t> bytes(fs::file_size(path_));
    std::ifstream in(path_, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    require(static_cast<bool>(in), "the fuzz image could be read back");
    return bytes;
}

// Returns false when the lengths differ. The range is clamped into the file, so a range starting
// past the end compares the whole file.
bool sameOutside(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                 std::size_t first, std::size_t end) {
    if (before.size() != after.size()) {
        return false;
    }
    first = std::min(first, before.size());
    end = std::clamp(end, first, before.size());
    return std::equal(before.begin(), before.begin() + static_cast<long>(first), after.begin()) &&
           std::equal(before.begin() + static_cast<long>(end), before.end(),
                      after.begin() + static_cast<long>(end));
}

// A plain substring search for the path's string form.
bool namesFile(const std::string& message, const fs::path& path) {
    return message.find(path.string()) != std::string::npos;
}

}  // namespace varnel::fuzz
