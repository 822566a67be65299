#pragma once

// What the floor benchmarks share: the benchmarks' image in a folder of its own, an operation and its floor
// timed in turns, and the summary of their ratios.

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

// A copy of the benchmarks' image (bench_images.h) in a folder of its own, removed at the end of the run.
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
// The same, held to a target of its own rather than the run's.
void registerPair(const std::string& name, std::function<void()> operation, std::function<void()> floor,
                  double target);

// An operation without a floor, held to a time: `limitSeconds` at most, as the median of its runs.
void registerTimed(const std::string& name, std::function<void()> operation, double limitSeconds);

// Runs the benchmarks `registerAll` registers, by default as medians of 5 repetitions (flags on the command
// line come after these and win), then prints each operation's time, its floor's and their ratio, and the
// timed operations beside their limits. Returns 0 when every ratio held to a target is at most its target
// (`target` unless the pair has its own) and every timed operation within its limit, else 1.
int runPairs(int argc, char** argv, double target, const std::function<void()>& registerAll);

// runPairs on a fresh copy of the benchmarks' image.
int runFloorPairs(int argc, char** argv, double target,
                  const std::function<void(const std::filesystem::path& image)>& registerAll);

}  // namespace varnel::bench
