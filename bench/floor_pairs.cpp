#include "bench/floor_pairs.h"

#include "tools/demo_image.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace varnel::bench {

namespace fs = std::filesystem;

BenchImage::BenchImage()
    : dir_(fs::temp_directory_path() / ("varnel-bench-" + std::to_string(std::random_device{}()))) {
    fs::create_directories(dir_);
    demo::writeDemoImage(path());
}

BenchImage::~BenchImage() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

namespace {

using Clock = std::chrono::steady_clock;

double secondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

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

namespace {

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

int runFloorPairs(int argc, char** argv, double target,
                  const std::function<void(const std::filesystem::path& image)>& registerAll) {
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
    const BenchImage image;
    registerAll(image.path());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.printRatios(target) ? 0 : 1;
}

}  // namespace varnel::bench
