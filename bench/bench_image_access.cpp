// What the editor's own image access costs beside the least any program could pay for the same bytes: one
// open of the file and one read or write of the same run. Each operation is measured beside its floor, and
// the ratio of the two is printed after the run.

#include "levels/level_record.h"
#include "romdata/layout_table.h"
#include "romdata/room_set_cache.h"
#include "tools/demo_image.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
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

// The floors: a plain stream, one open, one transfer, one close.
template <std::size_t N>
void readRun(const fs::path& path, std::uint32_t offset, std::array<std::uint8_t, N>& out) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(offset);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(N));
}

template <std::size_t N>
void writeRun(const fs::path& path, std::uint32_t offset, const std::array<std::uint8_t, N>& bytes) {
    std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(offset);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(N));
}

constexpr int kSet = 2;
constexpr int kLayout = 0x0A;
constexpr int kQuest = 2;
constexpr int kLevel = 3;

void registerAll(const fs::path& image) {
    const std::uint32_t setStart = *roomTableStart(kSet, "NS");
    benchmark::RegisterBenchmark("load", [image](benchmark::State& state) {
        RoomSetCache cache;
        cache.setRoomSet(kSet);
        for (auto _ : state) {
            cache.load(image);
            benchmark::DoNotOptimize(cache.getRmSpec(127));
        }
    });
    benchmark::RegisterBenchmark("load/floor", [image, setStart](benchmark::State& state) {
        std::array<std::uint8_t, kRoomSetSize> bytes{};
        for (auto _ : state) {
            readRun(image, setStart, bytes);
            benchmark::DoNotOptimize(bytes);
        }
    });
    // Both write back the bytes the image already holds, so every iteration sees the same file.
    benchmark::RegisterBenchmark("SaveAllRooms", [image](benchmark::State& state) {
        RoomSetCache cache;
        cache.setRoomSet(kSet);
        cache.load(image);
        for (auto _ : state) {
            benchmark::DoNotOptimize(cache.SaveAllRooms(image));
        }
    });
    benchmark::RegisterBenchmark("SaveAllRooms/floor", [image, setStart](benchmark::State& state) {
        std::array<std::uint8_t, kRoomSetSize> bytes{};
        readRun(image, setStart, bytes);
        for (auto _ : state) {
            writeRun(image, setStart, bytes);
            benchmark::ClobberMemory();
        }
    });
    benchmark::RegisterBenchmark("readLayout", [image](benchmark::State& state) {
        LayoutReader reader;
        for (auto _ : state) {
            reader.readLayout(image, "0A");
            benchmark::DoNotOptimize(reader.getLayoutColumn(11));
        }
    });
    benchmark::RegisterBenchmark("readLayout/floor", [image](benchmark::State& state) {
        LayoutColumns codes{};
        for (auto _ : state) {
            readRun(image, layoutRecordOffset(kLayout), codes);
            benchmark::DoNotOptimize(codes);
        }
    });
    benchmark::RegisterBenchmark("readLevelRecord", [image](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(readLevelRecord(image, kQuest, kLevel));
        }
    });
    benchmark::RegisterBenchmark("readLevelRecord/floor", [image](benchmark::State& state) {
        std::array<std::uint8_t, kLevelRecordSize> bytes{};
        for (auto _ : state) {
            readRun(image, levelRecordBase(kQuest, kLevel), bytes);
            benchmark::DoNotOptimize(bytes);
        }
    });
}

// Shows the runs as usual and keeps the time per iteration of each benchmark (the median when the run is
// repeated) for the summary.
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
            if (single || median) {
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }

    // Returns false when an operation takes more than `target` times its floor.
    bool printRatios(double target) const {
        bool met = true;
        std::printf("\n%-16s %14s %14s %8s\n", "operation", "time (ns)", "floor (ns)", "ratio");
        for (const auto& [name, time] : times_) {
            const auto floor = times_.find(name + "/floor");
            if (floor == times_.end() || floor->second <= 0) {
                continue;
            }
            const double ratio = time / floor->second;
            met = met && ratio <= target;
            std::printf("%-16s %14.0f %14.0f %8.2f%s\n", name.c_str(), time, floor->second, ratio,
                        ratio <= target ? "" : "  above the target");
        }
        std::printf("target: every ratio at most %.0f\n", target);
        return met;
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace
}  // namespace varnel

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const varnel::BenchImage image;
    varnel::registerAll(image.path());
    varnel::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.printRatios(3.0) ? 0 : 1;
}
