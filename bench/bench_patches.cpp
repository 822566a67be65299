// What exporting and applying a patch costs beside the least any program could pay for the same bytes.
//
// Export: the editor reads the unmodified and the open image and makes the patch, then the patch is written
// and synced as the export dialog saves it; its floor reads both images with one open and one read each and
// writes and syncs a file of the same size. Apply: the editor reads the patch file, reads the image, checks
// the patch, compares the bytes it will write and writes them in one open, synced; its floor reads the same
// two files and writes and syncs the same runs into a copy of the image.
//
// Each is measured in both formats for a patch of the whole image (every byte after the header changed),
// which is held to the target, and for information for scattered dungeon edits (every fourth byte of the room
// sets: 768 runs of one byte). There applying pays per run what every save pays per written range, which
// the floor does not: the comparison with the bytes last read (a size check and a read) and the size check
// before the write.

#include "bench/floor_pairs.h"
#include "romdata/patches/patch_files.h"
#include "tools/demo_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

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

void writeFile(const fs::path& path, const Bytes& bytes) {
    writeSynced(path, bytes);
}

struct Edit {
    const char* name;
    void (*apply)(Bytes&);
    bench::Held held;
};

const Edit kEdits[] = {
    {"whole_image",
     [](Bytes& image) {
         for (std::size_t i = 16; i < image.size(); ++i) {
             image[i] ^= 0xFF;
         }
     },
     bench::Held::ToTarget},
    {"dungeon_edits",
     [](Bytes& image) {
         for (std::size_t i = 0x18710; i < 0x19310; i += 4) {
             image[i] ^= 0x01;
         }
     },
     bench::Held::ForInformation},
};

void registerEdit(const bench::BenchDir& dir, const Edit& edit, PatchFormat format) {
    const std::string tag = std::string(edit.name) + "_" + std::string(patchFormatName(format));
    const Bytes original = demo::buildDemoImage();
    Bytes modified = original;
    edit.apply(modified);
    const fs::path originalFile = dir / (tag + "_original.nes");
    const fs::path modifiedFile = dir / (tag + "_modified.nes");
    writeFile(originalFile, original);
    writeFile(modifiedFile, modified);

    const Bytes patch = exportPatch(modifiedFile, originalFile, format);
    auto buffers = std::make_shared<std::pair<Bytes, Bytes>>(Bytes(original.size()), Bytes(original.size()));
    const fs::path written = dir / (tag + "_export.patch");
    bench::registerPair(
        "export_" + tag, [=] { writeSynced(written, exportPatch(modifiedFile, originalFile, format)); },
        [=] {
            readWhole(originalFile, buffers->first);
            readWhole(modifiedFile, buffers->second);
            writeSynced(written, patch);
        },
        edit.held);

    // The editor's image takes the patch and the patch back in turns; so does the floor's copy.
    const fs::path forward = dir / (tag + "_forward.patch");
    const fs::path backward = dir / (tag + "_backward.patch");
    writeFile(forward, patch);
    writeFile(backward, exportPatch(originalFile, modifiedFile, format));
    const fs::path image = dir / (tag + "_image.nes");
    const fs::path floorImage = dir / (tag + "_floor.nes");
    writeFile(image, original);
    writeFile(floorImage, original);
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
        edit.held);
}

}  // namespace
}  // namespace varnel

int main(int argc, char** argv) {
    const varnel::bench::BenchDir dir;
    return varnel::bench::runPairs(argc, argv, 1.5, [&dir] {
        for (const varnel::Edit& edit : varnel::kEdits) {
            for (const auto format : {varnel::PatchFormat::Ips, varnel::PatchFormat::Bps}) {
                varnel::registerEdit(dir, edit, format);
            }
        }
    });
}
