// What the editor's own image access costs beside the least any program could pay for the same bytes: one
// open of the file, the same reads or writes, and for a writer the sync that makes them saved. Each operation
// is measured beside its floor, and the ratio of the two is printed after the run.

#include "romdata/layout_table.h"
#include "romdata/level_record.h"
#include "romdata/room_set_cache.h"
#include "tools/demo_image.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;

// The demo image in a folder of its own, removed at the end of the run.
class BenchImage {
public:
    BenchImage()
        : dir_(fs::temp_directory_path() / ("varnel-bench-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(dir_);
        demo::writeDemoImage(path());
    }
    ~BenchImage() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    BenchImage(const BenchImage&) = delete;
    BenchImage& operator=(const BenchImage&) = delete;
    fs::path path() const { return dir_ / "demo.nes"; }

private:
    fs::path dir_;
};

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

using Clock = std::chrono::steady_clock;

double secondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// An operation and its floor run in turns, each first every other time, so both meet the disk in the same
// mood: a sync's time swings with whatever else the machine writes. The operation's time is the benchmark's
// time; the floor's is the counter "floor_ns" beside it.
void registerPair(const char* name, std::function<void()> operation, std::function<void()> floor) {
    benchmark::RegisterBenchmark(name, [=](benchmark::State& state) {
        double floorSeconds = 0;
        bool operationFirst = true;
        for (auto _ : state) {
            double operationSeconds = 0;
            if (operationFirst) {
                operationSeconds = secondsOf(operation);
                floorSeconds += secondsOf(floor);
            } else {
                floorSeconds += secondsOf(floor);
                operationSeconds = secondsOf(operation);
            }
            operationFirst = !operationFirst;
            state.SetIterationTime(operationSeconds);
        }
        state.counters["floor_ns"] =
            benchmark::Counter(floorSeconds * 1e9, benchmark::Counter::kAvgIterations);
    })->UseManualTime();
}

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

// Shows the runs as usual and keeps the time per iteration of each operation and of its floor (the medians
// when the run is repeated) for the summary.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const auto floor = run.counters.find("floor_ns");
            if ((single || median) && floor != run.counters.end()) {
                times_[run.run_name.function_name] = {run.GetAdjustedRealTime(), floor->second.value};
            }
        }
    }

    // Returns false when an operation takes more than `target` times its floor.
    bool printRatios(double target) const {
        bool met = true;
        std::printf("\n%-18s %14s %14s %8s\n", "operation", "time (ns)", "floor (ns)", "ratio");
        for (const auto& [name, time] : times_) {
            const auto [operation, floor] = time;
            if (floor <= 0) {
                continue;
            }
            const double ratio = operation / floor;
            met = met && ratio <= target;
            std::printf("%-18s %14.0f %14.0f %8.2f%s\n", name.c_str(), operation, floor, ratio,
                        ratio <= target ? "" : "  above the target");
        }
        std::printf("target: every ratio at most %.1f\n", target);
        return met;
    }

private:
    std::map<std::string, std::pair<double, double>> times_;  // operation and floor, ns per iteration
};

}  // namespace
}  // namespace varnel

int main(int argc, char** argv) {
    // Medians of a few repetitions, for the same reason the pairs take turns. Flags given on the command line
    // come after these and win.
    std::vector<char*> args = {argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"};
    for (std::string& flag : defaults) {
        args.push_back(flag.data());
    }
    args.insert(args.end(), argv + 1, argv + argc);
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const varnel::BenchImage image;
    varnel::registerAll(image.path());
    varnel::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.printRatios(1.5) ? 0 : 1;
}
