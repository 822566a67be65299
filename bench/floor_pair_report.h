#pragma once

// Operations measured beside their floor, the least any program could pay for the same bytes, in one
// benchmark each, and the ratios printed after the run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace varnel::bench {

inline double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// An operation and its floor run in turns, each first every other time, so both meet the disk in the same
// mood: a sync's time swings with whatever else the machine writes. The operation's time is the benchmark's
// time; the floor's is the counter "floor_ns" beside it. A pair not `held` to the target is shown for
// information only.
inline void registerPair(const std::string& name, std::function<void()> operation,
                         std::function<void()> floor, bool held = true) {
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
            state.SetIterationTime(operationSeconds);
        }
        state.counters["floor_ns"] =
            benchmark::Counter(floorSeconds * 1e9, benchmark::Counter::kAvgIterations);
        state.counters["held"] = held ? 1 : 0;
    })->UseManualTime();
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
            const auto held = run.counters.find("held");
            if ((single || median) && floor != run.counters.end()) {
                times_[run.run_name.function_name] = {run.GetAdjustedRealTime(), floor->second.value,
                                                      held == run.counters.end() || held->second.value > 0};
            }
        }
    }

    // Returns false when an operation takes more than `target` times its floor.
    bool printRatios(double target) const {
        bool met = true;
        std::printf("\n%-28s %14s %14s %8s\n", "operation", "time (ns)", "floor (ns)", "ratio");
        for (const auto& [name, time] : times_) {
            if (time.floor <= 0) {
                continue;
            }
            const double ratio = time.operation / time.floor;
            met = met && (ratio <= target || !time.held);
            std::printf("%-28s %14.0f %14.0f %8.2f%s\n", name.c_str(), time.operation, time.floor, ratio,
                        !time.held        ? "  (information)"
                        : ratio <= target ? ""
                                          : "  above the target");
        }
        std::printf("target: every ratio at most %.1f, except those shown for information\n", target);
        return met;
    }

private:
    struct Times {
        double operation = 0;  // ns per iteration
        double floor = 0;
        bool held = true;
    };
    std::map<std::string, Times> times_;
};

// Runs the benchmarks `registerAll` registers, in 5 repetitions compared by their medians unless the command
// line says otherwise, and returns the exit status: 1 when a ratio is above `target`.
inline int runPairs(int argc, char** argv, const std::function<void()>& registerAll, double target) {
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
    registerAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.printRatios(target) ? 0 : 1;
}

}  // namespace varnel::bench
