// The text form of an image beside the least any program could pay for the same bytes. An export reads the
// image and writes its text to a file; its floor reads the same bytes of the image in one open and writes as
// many bytes to a file, synced. An import reads a text file and the image and writes the bytes that differ;
// its floor reads the same file and the same bytes of the image and writes the same bytes, synced. The whole
// image changes on every import: it takes the text of another image each time, in turns.

#include "romdata/image_data.h"
#include "romdata/image_json.h"
#include "tools/demo_image.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class BenchDir {
public:
    BenchDir()
        : dir_(fs::temp_directory_path() / ("varnel-bench-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(dir_);
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    fs::path operator/(const char* name) const { return dir_ / name; }

private:
    fs::path dir_;
};

void writeFile(const fs::path& path, const void* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, data, size));
    ::fsync(fd);
    ::close(fd);
}

std::string readText(const fs::path& path) {
    std::string text(fs::file_size(path), '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::pread(fd, text.data(), text.size(), 0));
    ::close(fd);
    return text;
}

// The bytes of the image an export reads, in one open.
void readImageBytes(const fs::path& image, Bytes& out) {
    const int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::pread(fd, out.data(), out.size(), static_cast<off_t>(imageDataStart())));
    ::close(fd);
}

// A run of changed bytes, as the floor of an import writes them.
struct ByteRun {
    std::uint64_t offset = 0;
    Bytes bytes;
};

std::vector<ByteRun> runsOf(const std::vector<ChangedByte>& changes) {
    std::vector<ByteRun> runs;
    for (const ChangedByte& c : changes) {
        if (runs.empty() || runs.back().offset + runs.back().bytes.size() != c.offset) {
            runs.push_back({c.offset, {}});
        }
        runs.back().bytes.push_back(c.after);
    }
    return runs;
}

void writeRuns(const fs::path& image, const std::vector<ByteRun>& runs) {
    const int fd = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
    for (const ByteRun& run : runs) {
        benchmark::DoNotOptimize(
            ::pwrite(fd, run.bytes.data(), run.bytes.size(), static_cast<off_t>(run.offset)));
    }
    ::fsync(fd);
    ::close(fd);
}

using Clock = std::chrono::steady_clock;

double secondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// An operation and its floor run in turns, each first every other time, so both meet the disk in the same
// mood. The operation's time is the benchmark's time; the floor's is the counter "floor_ns" beside it.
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

// Takes every event of nlohmann's parser and does nothing with it: what reading the text costs before the
// import builds or checks anything.
struct IgnoreEvents {
    using Json = nlohmann::json;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(Json::number_integer_t) { return true; }
    bool number_unsigned(Json::number_unsigned_t) { return true; }
    bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
    bool string(Json::string_t&) { return true; }
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(Json::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t, const std::string&, const Json::exception&) { return false; }
};

// Another image: the demo image with every byte of its rooms, levels and layouts drawn at random.
Bytes otherImage() {
    Bytes bytes = demo::buildDemoImage();
    std::mt19937 random(0xB0B);
    for (std::uint64_t o = imageDataStart(); o < imageDataEnd(); ++o) {
        bytes[o] = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

// The pairs measured against the target; the others show where the time goes.
const std::set<std::string> kTargeted = {"export", "import"};

void registerAll(const BenchDir& dir) {
    const fs::path image = dir / "image.nes";
    const fs::path floorImage = dir / "floor.nes";
    demo::writeDemoImage(image);
    demo::writeDemoImage(floorImage);
    const Bytes other = otherImage();
    writeFile(dir / "other.nes", other.data(), other.size());
    const std::string ours = exportImageJson(image);
    const std::string theirs = exportImageJson(dir / "other.nes");
    writeFile(dir / "ours.json", ours.data(), ours.size());
    writeFile(dir / "theirs.json", theirs.data(), theirs.size());

    auto bytes = std::make_shared<Bytes>(imageDataEnd() - imageDataStart());
    registerPair(
        "export",
        [image, out = dir / "out.json"] {
            const std::string text = exportImageJson(image);
            writeFile(out, text.data(), text.size());
        },
        [image, bytes, out = dir / "floor.json", same = std::make_shared<std::string>(ours.size(), ' ')] {
            readImageBytes(image, *bytes);
            writeFile(out, same->data(), same->size());
        });
    registerPair(
        "export, text only", [image] { benchmark::DoNotOptimize(exportImageJson(image)); },
        [image, bytes] { readImageBytes(image, *bytes); });

    // Both sides take the other image's text, then their own again: every import writes the whole image.
    auto texts =
        std::make_shared<std::array<fs::path, 2>>(std::array{dir / "theirs.json", dir / "ours.json"});
    const std::vector<ChangedByte> toTheirs = importImageJson(image, theirs);
    const std::vector<ChangedByte> toOurs = importImageJson(image, ours);
    std::printf("An import of the other image writes %zu bytes in %zu runs.\n", toTheirs.size(),
                runsOf(toTheirs).size());
    auto runs =
        std::make_shared<std::array<std::vector<ByteRun>, 2>>(std::array{runsOf(toTheirs), runsOf(toOurs)});
    registerPair(
        "import",
        [image, texts, turn = std::make_shared<int>(0)] {
            benchmark::DoNotOptimize(
                importImageJson(image, readText((*texts)[static_cast<std::size_t>(*turn)])));
            *turn ^= 1;
        },
        [floorImage, texts, runs, bytes, turn = std::make_shared<int>(0)] {
            benchmark::DoNotOptimize(readText((*texts)[static_cast<std::size_t>(*turn)]));
            readImageBytes(floorImage, *bytes);
            writeRuns(floorImage, (*runs)[static_cast<std::size_t>(*turn)]);
            *turn ^= 1;
        });
    // The writing alone: the data in memory, the bytes in the file checked and written run by run.
    auto datas = std::make_shared<std::array<ImageData, 2>>(
        std::array{imageDataFromJson(theirs), imageDataFromJson(ours)});
    registerPair(
        "writeImageData",
        [image, datas, turn = std::make_shared<int>(0)] {
            const auto now = static_cast<std::size_t>(*turn);
            benchmark::DoNotOptimize(writeImageData(image, (*datas)[now], (*datas)[now ^ 1]));
            *turn ^= 1;
        },
        [floorImage, runs, turn = std::make_shared<int>(0)] {
            writeRuns(floorImage, (*runs)[static_cast<std::size_t>(*turn)]);
            *turn ^= 1;
        });
    registerPair(
        "import, nothing to write",
        [image, text = dir / "ours.json"] {
            benchmark::DoNotOptimize(importImageJson(image, readText(text)));
        },
        [image, text = dir / "ours.json", bytes] {
            benchmark::DoNotOptimize(readText(text));
            readImageBytes(image, *bytes);
        });
    registerPair(
        "parse and check", [ours] { benchmark::DoNotOptimize(imageDataFromJson(ours)); },
        [image, bytes] { readImageBytes(image, *bytes); });
    registerPair(
        "nlohmann's parser alone",
        [ours] {
            IgnoreEvents events;
            benchmark::DoNotOptimize(nlohmann::json::sax_parse(ours.begin(), ours.end(), &events));
        },
        [image, bytes] { readImageBytes(image, *bytes); });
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

    // Returns false when a targeted operation takes more than `target` times its floor.
    bool printRatios(double target) const {
        bool met = true;
        std::printf("\n%-26s %14s %14s %8s\n", "operation", "time (ns)", "floor (ns)", "ratio");
        for (const auto& [name, time] : times_) {
            const auto [operation, floor] = time;
            if (floor <= 0) {
                continue;
            }
            const double ratio = operation / floor;
            const bool targeted = kTargeted.contains(name);
            met = met && (!targeted || ratio <= target);
            std::printf("%-26s %14.0f %14.0f %8.2f%s\n", name.c_str(), operation, floor, ratio,
                        !targeted         ? "  (where the time goes)"
                        : ratio <= target ? ""
                                          : "  above the target");
        }
        std::printf("target: export and import at most %.1f times their floor\n", target);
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
    const varnel::BenchDir dir;
    varnel::registerAll(dir);
    varnel::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.printRatios(1.5) ? 0 : 1;
}
