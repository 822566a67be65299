/*
 * Registers, for 1, 264, 735 and 768 changed runs, a pair: writeImageData writing an edit of the
 * benchmarks' image into one file, against a floor that pwrites the same changed runs into a
 * second copy and fsyncs it. Both sides flip their file between the image and its edit on each
 * call, so every call changes bytes on disk.
 */
#include "bench/import_write_pairs.h"

#include "bench/bench_images.h"
#include "romdata/image_data.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <string>

namespace varnel::bench {

namespace {

constexpr double kTarget = 1.2;

// The runs in which `to` differs from `from`, as the floor writes them.
struct Run {
    std::size_t offset = 0;
    Bytes bytes;
};

// `to` must be at least as long as `from`. Neighbouring differences join one run: differences at
// 3, 4 and 6 give a two-byte run at 3 and a one-byte run at 6.
std::vector<Run> runsTo(const Bytes& from, const Bytes& to) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i] != to[i]) {
            if (runs.empty() || runs.back().offset + runs.back().bytes.size() != i) {
                runs.push_back({i, {}});
            }
            runs.back().bytes.push_back(to[i]);
        }
    }
    return runs;
}

void writeRunsSynced(const std::filesystem::path& path, const std::vector<Run>& runs) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    for (const Run& run : runs) {
        benchmark::DoNotOptimize(
            ::pwrite(fd, run.bytes.data(), run.bytes.size(), static_cast<off_t>(run.offset)));
    }
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void registerImportWrites(const BenchDir& dir) {
    const Bytes image = benchImage();
    for (const std::size_t count : {1U, 264U, 735U, 768U}) {
        const std::string name = "writeImageData/" + std::to_string(count) + "_runs";
        const Bytes edited = withRuns(image, count);
        const auto path = dir / (std::to_string(count) + "_runs.nes");
        const auto floorPath = dir / (std::to_string(count) + "_runs_floor.nes");
        writeFileBytes(path, image);
        writeFileBytes(floorPath, image);
        // Each side writes the edit, then writes it back, in turns.
        auto datas =
            std::make_shared<std::array<ImageData, 2>>(std::array{imageDataOf(image), imageDataOf(edited)});
        auto runs = std::make_shared<std::array<std::vector<Run>, 2>>(
            std::array{runsTo(edited, image), runsTo(image, edited)});
        // These are shared pointers because the benchmark copies the lambdas, and every copy must
        // agree on which version each file now holds.
        auto holds = std::make_shared<std::size_t>(0);
        auto floorHolds = std::make_shared<std::size_t>(0);
        registerPair(
            name,
            [path, datas, holds] {
                // `next` is whichever of 0 and 1 the file does not hold. writeImageData is given
                // that data first and the file's current data second.
                const std::size_t next = *holds ^ 1;
                benchmark::DoNotOptimize(writeImageData(path, (*datas)[next], (*datas)[*holds]));
                *holds = next;
            },
            [floorPath, runs, floorHolds] {
                *floorHolds ^= 1;
                // floorHolds starts at 0, so the first call flips it to 1 and writes runs[1],
                // image to edit, onto a file that holds the image. The next call writes it back.
                writeRunsSynced(floorPath, (*runs)[*floorHolds]);
            },
            kTarget);
    }
}

}  // namespace varnel::bench
