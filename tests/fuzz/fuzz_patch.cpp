// Patches of both formats against small images: any bytes as a patch, and patches made from image pairs read
// back, in memory and through the image file.
//
// The first input byte chooses what the rest is: a whole patch; the records of an IPS patch; the body of a
// BPS patch, given its name and a right patch and source CRC32, so the fuzzer gets past the checksums to the
// actions; or changes to make to the image, for a round trip through both writers.

#include "romdata/image_access.h"
#include "romdata/patches/bps_patch.h"
#include "romdata/patches/ips_patch.h"
#include "romdata/patches/patch_files.h"
#include "tests/fuzz/fuzzing.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <vector>

using varnel::fuzz::require;

namespace {

using namespace varnel;
using Bytes = std::vector<std::uint8_t>;

void putCrc(Bytes& out, std::span<const std::uint8_t> bytes) {
    const auto crc = static_cast<std::uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(crc >> shift));
    }
}

// Each change a run inside the image, in order and apart, holding exactly what the image held before it and
// only bytes that differ; returns the image with the changes made.
Bytes checkedChanges(const Bytes& image, const std::vector<ByteChange>& changes) {
    Bytes patched = image;
    std::uint64_t previousEnd = 0;
    bool first = true;
    for (const ByteChange& change : changes) {
        require(!change.after.empty() && change.before.size() == change.after.size(), "a change is a run");
        require(change.offset <= image.size() && change.after.size() <= image.size() - change.offset,
                "a change lies inside the image");
        require(first || change.offset > previousEnd, "changes are in order and apart");
        for (std::size_t i = 0; i < change.after.size(); ++i) {
            const std::size_t at = change.offset + i;
            require(change.before[i] == image[at], "a change holds the bytes that were there");
            require(change.after[i] != image[at], "a change holds only bytes that differ");
            patched[at] = change.after[i];
        }
        previousEnd = change.end();
        first = false;
    }
    return patched;
}

void writeImage(const fuzz::FuzzImage& file, const Bytes& image) {
    std::ofstream out(file.path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    out.close();
    require(static_cast<bool>(out), "the fuzz image could be written");
}

// The patch read in memory and applied to the image file: accepted or refused alike, and an accepted patch
// changes exactly the bytes it reports, never the length. Returns the patched image, or nothing.
std::optional<Bytes> readAndApply(const fuzz::FuzzImage& file, const Bytes& image, const Bytes& patch) {
    std::optional<Bytes> patched;
    try {
        patched = checkedChanges(image, readPatch(patch, image));
    } catch (const PatchError&) {
    }
    writeImage(file, image);
    try {
        const PatchPlan plan = applyPatch(file.path(), patch, "fuzz.patch");
        require(patched.has_value(), "the file operation accepts what the reader accepts");
        require(plan.format == *detectPatchFormat(patch), "the plan names the patch's format");
        require(file.read() == *patched, "the file holds the patched image, as long as before");
    } catch (const ImageError& e) {
        require(!patched, "the file operation refuses what the reader refuses");
        require(fuzz::namesFile(e.what(), file.path()), "a refusal names the image");
        require(file.read() == image, "a refused patch leaves the image as it was");
    }
    return patched;
}

void roundTrip(const fuzz::FuzzImage& file, const Bytes& original, fuzz::FuzzInput& in) {
    Bytes modified = original;
    while (!original.empty()) {
        const auto change = in.bytes(4);
        if (change.size() < 4) {
            break;
        }
        const std::size_t first = static_cast<std::size_t>(change[0] | change[1] << 8) % original.size();
        const std::size_t end =
            std::min(original.size(), first + 1 + change[2] * (change[3] >> 6 == 3 ? 257U : 1U));
        std::fill(modified.begin() + static_cast<std::ptrdiff_t>(first),
                  modified.begin() + static_cast<std::ptrdiff_t>(end), change[3]);
    }
    const std::vector<ByteChange> expected = changesBetween(original, modified);
    for (const PatchFormat format : {PatchFormat::Ips, PatchFormat::Bps}) {
        const Bytes patch = makePatch(format, original, modified);
        require(readPatch(patch, original) == expected,
                "a patch made from two images reads back as their changes");
        require(readAndApply(file, original, patch) == modified, "it applies to give the modified image");
        try {
            const std::vector<ByteChange> again = readPatch(patch, modified);
            require(again.empty(), "applied twice, a patch changes nothing more");
        } catch (const PatchError&) {
            require(format == PatchFormat::Bps && original != modified,
                    "only a BPS patch refuses an image it already changed");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzImage file;
    fuzz::FuzzInput in(data, size);
    const std::uint8_t mode = in.byte();
    // Every image begins with an iNES header without a trainer, as the images a save writes into must.
    Bytes image(16 + in.word() % 0x7F1);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 13 + (i >> 8) + 1);
    }
    std::copy_n("NES\x1A", 4, image.begin());
    image[6] = static_cast<std::uint8_t>(image[6] & ~0x04U);
    const auto rest = in.rest();
    Bytes patch;
    switch (mode % 4) {
        case 0:
            patch.assign(rest.begin(), rest.end());
            break;
        case 1:
            patch = {'P', 'A', 'T', 'C', 'H'};
            patch.insert(patch.end(), rest.begin(), rest.end());
            break;
        case 2:
            patch = {'B', 'P', 'S', '1'};
            patch.insert(patch.end(), rest.begin(), rest.end());
            putCrc(patch, image);
            putCrc(patch, rest.first(std::min<std::size_t>(rest.size(), 8)));  // a target CRC32 seldom right
            putCrc(patch, patch);
            break;
        default: {
            fuzz::FuzzInput changes(rest.data(), rest.size());
            roundTrip(file, image, changes);
            return 0;
        }
    }
    readAndApply(file, image, patch);
    return 0;
}
