#pragma once

// What the floor benchmarks share: the demo image in a folder of its own, an operation and its floor timed
// in turns, and the summary of their ratios.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

namespace varnel::bench {

// A folder of the run's own, removed at its end.
class BenchDir {
public:
    BenchDir();
    ~BenchDir();
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

private:
    std::filesystem::path dir_;
};

// The demo image in a folder of its own, removed at the end of the run.
class BenchImage {
public:
    BenchImage();
    std::filesystem::path path() const { return dir_ / "demo.nes"; }

private:
    BenchDir dir_;
};

// Whether a pair's ratio counts against the target, or is shown to tell where the time goes.
enum class Held { ToTarget, ForInformation };

// An operation and its floor run in turns, each first every other time, so both meet the disk in the same
// mood: a sync's time swings with whatever else the machine writes. The operation's time is the benchmark's
// time; the floor's is the counter "floor_ns" beside it.
void registerPair(const std::string& name, std::function<void()> operation, std::function<void()> floor,
                  Held held = Held::ToTarget);
// The same, held to a target of its own instead of the program's.
void registerPair(const std::string& name, std::function<void()> operation, std::function<void()> floor,
                  double target);

// Runs the benchmarks `registerAll` registers, by default as medians of 5 repetitions (flags on the command
// line come after these and win), then prints each operation's time, its floor's and their ratio. Returns 0
// when every ratio held to the target is at most `target`, else 1.
int runPairs(int argc, char** argv, double target, const std::function<void()>& registerAll);

// runPairs on a fresh demo image.
int runFloorPairs(int argc, char** argv, double target,
                  const std::function<void(const std::filesystem::path& image)>& registerAll);

}  // namespace varnel::bench
