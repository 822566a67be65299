// What exporting and applying a patch costs beside the least any program could pay for the same bytes, and
// how small the patches are.
//
// Sizes: four pairs of images, of the kinds users send each other, built from the benchmarks' image: 50
// scattered edits; the whole image replaced by one holding dungeons alone (zeros but for the header, the
// layouts, the room sets and the level records, as an image typed in by hand); the reverse of that; room set
// 1 copied over room set 2. Each pair's patches are printed beside the size the plain forms take (source and
// target reads alone for BPS, as the editor wrote them before it had copies; a record of every run for IPS)
// and held to at most 1.02 times them; making each BPS patch is held to 10 ms.
//
// Export: the editor reads the unmodified and the open image and makes the patch, then the patch is written
// and synced as the export dialog saves it; its floor reads both images with one open and one read each and
// writes and syncs a file of the same size. Apply: the editor reads the patch file, reads the image, checks
// the patch, compares the bytes it will write and writes them in one open, synced; its floor reads the same
// two files and writes and syncs the same runs into a copy of the image. Export and apply of the whole image
// changed are held to 1.5 times their floors; applying 1, 264, 735 and 768 changed runs to 1.2, so that a
// patch's cost does not grow with its runs beyond the writes themselves.

#include "bench/bench_images.h"
#include "bench/floor_pairs.h"
#include "bench/patch_sizes.h"
#include "romdata/patches/patch_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using bench::Bytes;

// The floors: plain POSIX calls, one open per file, whole reads and writes, a sync before a writer's close.
void readWhole(const fs::path& path, Bytes& into) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::pread(fd, into.data(), into.size(), 0));
    ::close(fd);
}

void writeSynced(const fs::path& path, const Bytes& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::fsync(fd);
    ::close(fd);
}

void writeRunsSynced(const fs::path& path, const std::vector<ByteChange>& changes) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    for (const ByteChange& change : changes) {
        benchmark::DoNotOptimize(
            ::pwrite(fd, change.after.data(), change.after.size(), static_cast<off_t>(change.offset)));
    }
    ::fsync(fd);
    ::close(fd);
}

// An edit of the image, measured as an export and an apply or as an apply alone.
struct Edit {
    std::string name;
    Bytes modified;
    double target;  // of the apply; the export, where measured, is held to kExportTarget
    bool exported;
};

constexpr double kExportTarget = 1.5;

std::vector<Edit> edits(const Bytes& image) {
    Bytes whole = image;
    for (std::size_t i = 16; i < whole.size(); ++i) {
        whole[i] ^= 0xFF;
    }
    std::vector<Edit> all = {{"whole_image", whole, kExportTarget, true}};
    for (const std::size_t runs : {1U, 264U, 735U, 768U}) {
        all.push_back({std::to_string(runs) + "_runs", bench::withRuns(image, runs), 1.2, false});
    }
    return all;
}

void registerEdit(const bench::BenchDir& dir, const Bytes& original, const Edit& edit, PatchFormat format) {
    const std::string tag = edit.name + "_" + std::string(patchFormatName(format));
    const fs::path originalFile = dir / (tag + "_original.nes");
    const fs::path modifiedFile = dir / (tag + "_modified.nes");
    writeSynced(originalFile, original);
    writeSynced(modifiedFile, edit.modified);

    const Bytes patch = exportPatch(modifiedFile, originalFile, format);
    auto buffers = std::make_shared<std::pair<Bytes, Bytes>>(Bytes(original.size()), Bytes(original.size()));
    if (edit.exported) {
        const fs::path written = dir / (tag + "_export.patch");
        bench::registerPair(
            "export_" + tag, [=] { writeSynced(written, exportPatch(modifiedFile, originalFile, format)); },
            [=] {
                readWhole(originalFile, buffers->first);
                readWhole(modifiedFile, buffers->second);
                writeSynced(written, patch);
            },
            kExportTarget);
    }

    // The editor's image takes the patch and the patch back in turns; so does the floor's copy.
    const fs::path forward = dir / (tag + "_forward.patch");
    const fs::path backward = dir / (tag + "_backward.patch");
    writeSynced(forward, patch);
    writeSynced(backward, exportPatch(originalFile, modifiedFile, format));
    const fs::path image = dir / (tag + "_image.nes");
    const fs::path floorImage = dir / (tag + "_floor.nes");
    writeSynced(image, original);
    writeSynced(floorImage, original);
    const auto plans = std::make_shared<std::pair<PatchPlan, PatchPlan>>(
        planPatch(image, readPatchFile(forward), forward),
        planPatch(modifiedFile, readPatchFile(backward), backward));
    auto patchBuffer = std::make_shared<Bytes>(std::max(fs::file_size(forward), fs::file_size(backward)));
    auto operationForward = std::make_shared<bool>(true);
    auto floorForward = std::make_shared<bool>(true);
    bench::registerPair(
        "apply_" + tag,
        [=] {
            const fs::path& file = *operationForward ? forward : backward;
            applyPatch(image, readPatchFile(file), file);
            *operationForward = !*operationForward;
        },
        [=] {
            const fs::path& file = *floorForward ? forward : backward;
            patchBuffer->resize(fs::file_size(file));
            readWhole(file, *patchBuffer);
            readWhole(floorImage, buffers->first);
            writeRunsSynced(floorImage, (*floorForward ? plans->first : plans->second).changes);
            *floorForward = !*floorForward;
        },
        edit.target);
}

}  // namespace
}  // namespace varnel

int main(int argc, char** argv) {
    const varnel::bench::Bytes image = varnel::bench::benchImage();
    std::printf("Image: %s\n", varnel::bench::benchImageName().c_str());
    const std::vector<varnel::bench::PatchPair> pairs = varnel::bench::patchPairs(image);
    const bool small = varnel::bench::printPatchSizes(pairs);
    const varnel::bench::BenchDir dir;
    const int status = varnel::bench::runPairs(argc, argv, varnel::kExportTarget, [&] {
        varnel::bench::registerPatchMaking(pairs);
        for (const varnel::Edit& edit : varnel::edits(image)) {
            for (const auto format : {varnel::PatchFormat::Ips, varnel::PatchFormat::Bps}) {
                if (edit.exported || format == varnel::PatchFormat::Bps) {
                    varnel::registerEdit(dir, image, edit, format);
                }
            }
        }
    });
    return small ? status : 1;
}
