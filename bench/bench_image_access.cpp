// What the editor's own image access costs beside the least any program could pay for the same bytes: one
// open of the file, the same reads or writes, and for a writer the sync that makes them saved. Each operation
// is measured beside its floor, and the ratio of the two is printed after the run.

#include "bench/floor_pairs.h"
#include "romdata/layout_table.h"
#include "romdata/level_record.h"
#include "romdata/room_set_cache.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <utility>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using bench::registerPair;

// The floors: plain POSIX calls, one open, the transfers, one close; a writer's floor syncs before it closes,
// as a save must before it can say the bytes are on the disk.
template <std::size_t N>
void readRun(const fs::path& path, std::uint32_t offset, std::array<std::uint8_t, N>& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::pread(fd, out.data(), N, offset));
    ::close(fd);
}

// Writes the runs [first, end) of `bytes`, placed at `offset`.
template <std::size_t N>
void writeRuns(const fs::path& path, std::uint32_t offset, const std::array<std::uint8_t, N>& bytes,
               std::initializer_list<std::pair<std::size_t, std::size_t>> runs = {{0, N}}) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    for (const auto& [first, end] : runs) {
        benchmark::DoNotOptimize(
            ::pwrite(fd, bytes.data() + first, end - first, static_cast<off_t>(offset + first)));
    }
    ::fsync(fd);
    ::close(fd);
}
constexpr int kSet = 2;
constexpr int kLayout = 0x0A;
constexpr int kQuest = 2;
constexpr int kLevel = 3;

void registerAll(const fs::path& image) {
    const std::uint32_t setStart = *roomTableStart(kSet, "NS");
    auto cache = std::make_shared<RoomSetCache>();
    cache->setRoomSet(kSet);
    cache->load(image);
    auto bytes = std::make_shared<std::array<std::uint8_t, kRoomSetSize>>();
    readRun(image, setStart, *bytes);
    registerPair(
        "load", [image, cache] { cache->load(image); },
        [image, setStart, bytes] { readRun(image, setStart, *bytes); });
    // Both write back the bytes the image already holds, so every iteration sees the same file.
    registerPair(
        "SaveAllRooms", [image, cache] { benchmark::DoNotOptimize(cache->SaveAllRooms(image)); },
        [image, setStart, bytes] { writeRuns(image, setStart, *bytes); });

    auto reader = std::make_shared<LayoutReader>();
    auto codes = std::make_shared<LayoutColumns>(readLayoutRecord(image, kLayout));
    registerPair(
        "readLayout", [image, reader] { reader->readLayout(image, "0A"); },
        [image, codes] { readRun(image, layoutRecordOffset(kLayout), *codes); });
    registerPair(
        "writeLayoutRecord", [image, codes] { writeLayoutRecord(image, kLayout, *codes, *codes); },
        [image, codes] { writeRuns(image, layoutRecordOffset(kLayout), *codes); });

    auto record = std::make_shared<LevelRecord>(readLevelRecord(image, kQuest, kLevel));
    auto recordBytes = std::make_shared<std::array<std::uint8_t, kLevelRecordSize>>();
    const std::uint32_t base = levelRecordBase(kQuest, kLevel);
    readRun(image, base, *recordBytes);
    registerPair(
        "readLevelRecord", [image, record] { *record = readLevelRecord(image, kQuest, kLevel); },
        [image, base, recordBytes] { readRun(image, base, *recordBytes); });
    // The floor writes the same three runs, around the game's own bytes 4, 5, 8 and 9.
    registerPair(
        "writeLevelRecord", [image, record] { writeLevelRecord(image, kQuest, kLevel, *record, *record); },
        [image, base, recordBytes] {
            writeRuns(image, base, *recordBytes, {{0, 4}, {6, 8}, {10, kLevelRecordSize}});
        });
}
}  // namespace
}  // namespace varnel

int main(int argc, char** argv) {
    return varnel::bench::runFloorPairs(argc, argv, 1.5, varnel::registerAll);
}
