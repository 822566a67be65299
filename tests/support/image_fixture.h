#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace varnel::test {

// A fresh temporary folder for one test, removed with everything in it when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// A byte that differs from its neighbours and from the bytes 0x80 and 0x300 away, so that a read or write at
// a wrong offset shows. The first bytes make an iNES header without a trainer, which every save checks for.
constexpr std::uint8_t patternByte(std::size_t offset) {
    const auto byte = static_cast<std::uint8_t>(offset * 131 + (offset >> 8) * 7 + (offset >> 16) * 29 + 5);
    constexpr std::uint8_t kMagic[] = {'N', 'E', 'S', 0x1A};
    if (offset < 4) {
        return kMagic[offset];
    }
    return offset == 6 ? static_cast<std::uint8_t>(byte & ~0x04U) : byte;  // bit 2: a trainer follows
}

// An image of `size` bytes holding patternByte at every offset.
std::filesystem::path writePatternImage(const TempDir& dir, std::size_t size,
                                        const char* name = "pattern.nes");

// Writes the demo image into `dir` and returns its path.
std::filesystem::path writeDemoImage(const TempDir& dir, const char* name = "demo.nes");

// Every offset at which the two images differ, with the new value: the whole-file diff that shows exactly
// what an operation wrote. Images of different sizes are a failure of their own, reported by the caller.
std::map<std::size_t, std::uint8_t> changedBytes(const std::vector<std::uint8_t>& before,
                                                 const std::vector<std::uint8_t>& after);

}  // namespace varnel::test
