// The dungeon check of a whole image beside the least any program could pay to read the bytes it checks: one
// open, the header and the run of room sets and level records, one close. Two images: the benchmarks' image
// (VARNEL_BENCH_IMAGE, or the demo image) and the same with dungeons shaped as the game's are (every room set
// filled by its levels, all kinds of doors, a few one-way passages and doors off the grid). Held to at most
// twice the floor: the check the editor runs, of the rooms and levels it already holds (checkDungeons of an
// ImageData, no file read). Beside it, for information: the check of the file as --check runs it
// (checkDungeonImage: the read, then the same check), and in memory the check of an image of noise that gives
// hundreds of findings, what a badly damaged image costs.

#include "bench/bench_images.h"
#include "bench/floor_pairs.h"
#include "romdata/check/dungeon_check.h"
#include "romdata/image_data.h"
#include "romdata/image_header.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using bench::Bytes;

struct CheckedBytes {
    std::array<std::uint8_t, kInesHeaderSize> header{};
    Bytes dungeon = Bytes(kDungeonBytesEnd - kDungeonBytesStart);
};

void readCheckedBytes(const fs::path& path, CheckedBytes& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::pread(fd, bytes.header.data(), bytes.header.size(), 0));
    benchmark::DoNotOptimize(::pread(fd, bytes.dungeon.data(), bytes.dungeon.size(), kDungeonBytesStart));
    ::close(fd);
}

// The image with its room sets and level records overwritten by a fixed xorshift sequence.
Bytes noiseImage(Bytes image) {
    std::uint32_t state = 0x2545F491u;
    for (std::size_t i = kDungeonBytesStart; i < kDungeonBytesEnd; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        image[i] = static_cast<std::uint8_t>(state >> 24);
    }
    return image;
}

void registerInMemory(const std::string& name, const Bytes& image) {
    auto data = std::make_shared<ImageData>(imageDataOf(image));
    benchmark::RegisterBenchmark(name.c_str(), [data](benchmark::State& state) {
        std::size_t findings = 0;
        for (auto _ : state) {
            const auto found = checkDungeons(*data);
            findings = found.size();
            benchmark::DoNotOptimize(found.data());
        }
        state.counters["findings"] = static_cast<double>(findings);
    });
}

void registerImage(const bench::BenchDir& dir, const std::string& name, const Bytes& image) {
    const fs::path path = dir / (name + ".nes");
    bench::writeFileBytes(path, image);
    auto bytes = std::make_shared<CheckedBytes>();
    auto data = std::make_shared<ImageData>(readImageData(path));
    bench::registerPair(
        "checkDungeons/" + name, [data] { benchmark::DoNotOptimize(checkDungeons(*data).size()); },
        [path, bytes] { readCheckedBytes(path, *bytes); });
    bench::registerPair(
        "checkDungeonImage/" + name, [path] { benchmark::DoNotOptimize(checkDungeonImage(path).size()); },
        [path, bytes] { readCheckedBytes(path, *bytes); }, bench::Held::ForInformation);
    std::printf("%s: %zu findings\n", name.c_str(), checkDungeons(*data).size());
}

}  // namespace
}  // namespace varnel

int main(int argc, char** argv) {
    using namespace varnel;
    const bench::Bytes image = bench::benchImage();
    const bench::Bytes shaped = bench::withShapedDungeons(image);
    const bench::BenchDir dir;
    std::printf("Image: %s\n", bench::benchImageName().c_str());
    return bench::runPairs(argc, argv, 2.0, [&] {
        registerImage(dir, "image", image);
        registerImage(dir, "shaped", shaped);
        registerInMemory("checkDungeons/noise", noiseImage(image));
    });
}
