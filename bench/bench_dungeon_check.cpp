// The dungeon check of the whole demo image beside the least any program could pay to read the bytes it
// reads: one open, the header and the run of room sets and level records, one close. The check in memory,
// of the demo image and of an image of noise that gives thousands of findings, is shown beside them.

#include "bench/floor_pairs.h"
#include "romdata/check/dungeon_check.h"
#include "romdata/image_header.h"
#include "tools/demo_image.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;

struct CheckedBytes {
    std::array<std::uint8_t, kInesHeaderSize> header{};
    std::vector<std::uint8_t> dungeon = std::vector<std::uint8_t>(kDungeonBytesEnd - kDungeonBytesStart);
};

void readCheckedBytes(const fs::path& path, CheckedBytes& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::pread(fd, bytes.header.data(), bytes.header.size(), 0));
    benchmark::DoNotOptimize(::pread(fd, bytes.dungeon.data(), bytes.dungeon.size(), kDungeonBytesStart));
    ::close(fd);
}

// The demo image with its room sets and level records overwritten by a fixed xorshift sequence.
std::vector<std::uint8_t> noiseImage() {
    std::vector<std::uint8_t> image = demo::buildDemoImage();
    std::uint32_t state = 0x2545F491u;
    for (std::size_t i = kDungeonBytesStart; i < kDungeonBytesEnd; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        image[i] = static_cast<std::uint8_t>(state >> 24);
    }
    return image;
}

void registerInMemory(const char* name, std::vector<std::uint8_t> image) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(image));
    benchmark::RegisterBenchmark(name, [bytes](benchmark::State& state) {
        std::size_t findings = 0;
        for (auto _ : state) {
            const auto found = checkDungeons(*bytes);
            findings = found.size();
            benchmark::DoNotOptimize(found.data());
        }
        state.counters["findings"] = static_cast<double>(findings);
    });
}

void registerAll(const fs::path& image) {
    auto bytes = std::make_shared<CheckedBytes>();
    bench::registerPair(
        "checkDungeonImage", [image] { benchmark::DoNotOptimize(checkDungeonImage(image).size()); },
        [image, bytes] { readCheckedBytes(image, *bytes); });
    registerInMemory("checkDungeons/demo", demo::buildDemoImage());
    registerInMemory("checkDungeons/noise", noiseImage());
}

}  // namespace
}  // namespace varnel

int main(int argc, char** argv) {
    return varnel::bench::runFloorPairs(argc, argv, 2.0, varnel::registerAll);
}
