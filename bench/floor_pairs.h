#pragma once

// What the floor benchmarks share: the demo image in a folder of its own, an operation and its floor timed
// in turns, and the summary of their ratios.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>

namespace varnel::bench {

// The demo image in a folder of its own, removed at the end of the run.
class BenchImage {
public:
    BenchImage();
    ~BenchImage();
    BenchImage(const BenchImage&) = delete;
    BenchImage& operator=(const BenchImage&) = delete;
    std::filesystem::path path() const { return dir_ / "demo.nes"; }

private:
    std::filesystem::path dir_;
};

// An operation and its floor run in turns, each first every other time, so both meet the disk in the same
// mood: a sync's time swings with whatever else the machine writes. The operation's time is the benchmark's
// time; the floor's is the counter "floor_ns" beside it.
void registerPair(const char* name, std::function<void()> operation, std::function<void()> floor);

// Runs the benchmarks `registerAll` registers on a fresh demo image, by default as medians of 5 repetitions
// (flags on the command line come after these and win), then prints each operation's time, its floor's and
// their ratio. Returns 0 when every ratio is at most `target`, else 1.
int runFloorPairs(int argc, char** argv, double target,
                  const std::function<void(const std::filesystem::path& image)>& registerAll);

}  // namespace varnel::bench
