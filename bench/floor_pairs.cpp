/*
 * Gives each run a folder and image of its own, times an operation beside its floor in alternating
 * order, and judges the results. registerPair and registerTimed only register benchmarks. runPairs
 * adds default flags, runs whatever `registerAll` registered through RatioReporter, and takes its
 * exit status from printRatios. A pair's own target and a timed operation's limit reach the
 * reporter only as benchmark counters, since the reporter sees nothing else of the registration.
 */
#include "bench/floor_pairs.h"

#include "bench/bench_images.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace varnel::bench {

namespace fs = std::filesystem;

// The random number keeps runs started side by side out of each other's folders.
// create_directories throws if the folder cannot be made.
BenchDir::BenchDir()
    : dir_(fs::temp_directory_path() / ("varnel-bench-" + std::to_string(std::random_device{}()))) {
    fs::create_directories(dir_);
}

BenchDir::~BenchDir() {
    // The error_code form keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

// dir_ is built before this body runs, so the folder exists when the image is written into it.
BenchImage::BenchImage() {
    writeBenchImage(path());
}

namespace {

using Clock = std::chrono::steady_clock;

double secondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

namespace {

// A target of 0 stands for the run's target: the "target" counter is then left out, and
// printRatios falls back to the target it is given.
void registerHeld(const std::string& name, std::function<void()> operation, std::function<void()> floor,
                  Held held, double target) {
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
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
            // Under UseManualTime only this value is the iteration's time, so the floor's cost
            // never adds to the operation's reported time.
            state.SetIterationTime(operationSeconds);
        }
        // kAvgIterations divides the summed time by the iteration count: 4 iterations whose floors
        // took 0.002 s in all give 2,000,000 ns / 4 = 500,000 ns per iteration.
        state.counters["floor_ns"] =
            benchmark::Counter(floorSeconds * 1e9, benchmark::Counter::kAvgIterations);
        state.counters["held"] = held == Held::ToTarget ? 1 : 0;
        if (target > 0) {
            state.counters["target"] = target;
        }
    })->UseManualTime();
}

}  // namespace

void registerPair(const std::string& name, std::function<void()> operation, std::function<void()> floor,
                  Held held) {
    registerHeld(name, std::move(operation), std::move(floor), held, 0);
}

void registerPair(const std::string& name, std::function<void()> operation, std::function<void()> floor,
                  double target) {
    // A pair given a target of its own always counts against it.
    registerHeld(name, std::move(operation), std::move(floor), Held::ToTarget, target);
}

void registerTimed(const std::string& name, std::function<void()> operation, double limitSeconds) {
    // There is no manual time here, so the library's own timing of the loop is what gets compared
    // with limit_ns.
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        for (auto _ : state) {
            operation();
        }
        state.counters["limit_ns"] = limitSeconds * 1e9;
    });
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
            // A plain iteration run is kept only when the benchmark is not repeated. With
            // repetitions, only the "median" aggregate is kept, so each benchmark leaves one
            // entry.
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const auto floor = run.counters.find("floor_ns");
            const auto held = run.counters.find("held");
            const auto target = run.counters.find("target");
            const auto limit = run.counters.find("limit_ns");
            if ((single || median) && floor != run.counters.end()) {
                // A missing "held" counter counts as held, and a missing "target" is stored as 0,
                // which means the run's target.
                times_[run.run_name.function_name] = {
                    run.GetAdjustedRealTime(), floor->second.value,
                    held == run.counters.end() || held->second.value > 0,
                    target != run.counters.end() ? target->second.value : 0};
            }
            if ((single || median) && limit != run.counters.end()) {
                limits_[run.run_name.function_name] = {run.GetAdjustedRealTime(), limit->second.value};
            }
        }
    }

    // Returns false when an operation held to a target takes more than that many times its floor, or a timed
    // operation more than its limit.
    bool printRatios(double target) const {
        bool met = true;
        std::printf("\n%-32s %14s %14s %8s %7s\n", "operation", "time (ns)", "floor (ns)", "ratio", "target");
        for (const auto& [name, time] : times_) {
            // A floor of zero would make the ratio a division by zero, so such pairs are left out
            // of both the table and the verdict.
            if (time.floor <= 0) {
                continue;
            }
            const double ratio = time.operation / time.floor;
            // For example, an operation of 1,150 ns over a floor of 1,000 ns gives a ratio of
            // 1.15. That is within a pair target of 1.2, but above a run target of 1.1 when the
            // pair has none.
            const double held = time.target > 0 ? time.target : target;
            // Pairs shown for information are printed but never change `met`.
            met = met && (ratio <= held || !time.held);
            std::printf("%-32s %14.0f %14.0f %8.2f %7.2f%s\n", name.c_str(), time.operation, time.floor,
                        ratio, held,
                        !time.held      ? "  (information)"
                        : ratio <= held ? ""
                                        : "  above the target");
        }
        std::printf("target: every ratio at most its target, except those shown for information\n");
        if (!limits_.empty()) {
            std::printf("\n%-32s %14s %14s\n", "timed operation", "time (ns)", "limit (ns)");
            for (const auto& [name, time] : limits_) {
                // Both values are ns per iteration. A time of 12,000,000 ns against a 0.010 s
                // limit (10,000,000 ns) fails.
                met = met && time.first <= time.second;
                std::printf("%-32s %14.0f %14.0f%s\n", name.c_str(), time.first, time.second,
                            time.first <= time.second ? "" : "  above the limit");
            }
        }
        return met;
    }

private:
    struct Times {
        double operation = 0;  // ns per iteration
        double floor = 0;
        bool held = true;
        double target = 0;  // 0: the run's
    };
    std::map<std::string, Times> times_;
    std::map<std::string, std::pair<double, double>> limits_;  // ns per iteration, and the limit
};

}  // namespace

int runPairs(int argc, char** argv, double target, const std::function<void()>& registerAll) {
    // Medians of a few repetitions, for the same reason the pairs take turns. Flags given on the command line
    // come after these and win.
    std::vector<char*> args = {argv[0]};
    // args points into these strings' buffers, so they must outlive Initialize; they live until
    // the function returns.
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
    registerAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.printRatios(target) ? 0 : 1;
}

int runFloorPairs(int argc, char** argv, double target,
                  const std::function<void(const std::filesystem::path& image)>& registerAll) {
    // The image lives until runPairs returns, so it stays in place for every benchmark and its
    // folder is removed afterwards.
    const BenchImage image;
    return runPairs(argc, argv, target, [&] { registerAll(image.path()); });
}

}  // namespace varnel::bench
