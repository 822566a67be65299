// Patches of both formats against small images: any bytes as a patch, and patches made from image pairs read
// back, in memory, through the image file and through the independent readers of the tests.
//
// The first input byte chooses what the rest is: a whole patch; the records of an IPS patch; the body of a
// BPS patch, given its name and a right patch and source CRC32, so the fuzzer gets past the checksums to the
// actions; or changes to make to the image, for a round trip through both writers.

#include "romdata/image_access.h"
#include "romdata/image_header.h"
#include "romdata/patches/bps_patch.h"
#include "romdata/patches/ips_patch.h"
#include "romdata/patches/patch_files.h"
#include "tests/data/patches/reference_patchers.h"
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
        // Beyond the reader's refusals, the file operation refuses a patch that would leave an image the
        // editor can edit with a header it could no longer read.
        const auto header = [](const Bytes& bytes) {
            return std::span(bytes).first(std::min<std::size_t>(bytes.size(), kInesHeaderSize));
        };
        const bool headerBroken = patched && !headerFault(header(image)) && headerFault(header(*patched));
        require(!patched || headerBroken, "the file operation refuses what the reader refuses");
        require(fuzz::namesFile(e.what(), file.path()), "a refusal names the image");
        require(file.read() == image, "a refused patch leaves the image as it was");
    }
    return patched;
}

// The [first, end) runs in which two images differ.
std::vector<std::pair<std::size_t, std::size_t>> runsOf(const Bytes& a, const Bytes& b) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            if (runs.empty() || runs.back().second != i) {
                runs.emplace_back(i, i);
            }
            runs.back().second = i + 1;
        }
    }
    return runs;
}

// What each format's plain form takes, which its copies and run records must never exceed: for BPS a source
// read of each unchanged stretch and a target read of each changed one, for IPS a record of every run.
std::size_t plainSize(PatchFormat format, const Bytes& a, const Bytes& b) {
    const auto number = [](std::size_t n) {
        Bytes out;
        test::putBpsNumber(out, n);
        return out.size();
    };
    std::size_t size = format == PatchFormat::Ips ? 5 + 3 : 4 + 2 * number(a.size()) + number(0) + 12;
    std::size_t at = 0;
    for (const auto& [first, end] : runsOf(a, b)) {
        if (format == PatchFormat::Ips) {
            size += 5 * ((end - first + 0xFFFE) / 0xFFFF) + (end - first);
            continue;
        }
        size += (first > at ? number((first - at - 1) << 2) : 0) + number((end - first - 1) << 2 | 1) +
                (end - first);
        at = end;
    }
    return size + (format == PatchFormat::Bps && at < a.size() ? number((a.size() - at - 1) << 2) : 0);
}

// Changes of four bytes each: where (two bytes), how many, and what: the top two bits of the last choose a
// fill with it, a fill 257 times as long, or a copy of the bytes at another place of the image, so that the
// patches hold run records and source and target copies.
void roundTrip(const fuzz::FuzzImage& file, const Bytes& original, fuzz::FuzzInput& in) {
    Bytes modified = original;
    while (!original.empty()) {
        const auto change = in.bytes(4);
        if (change.size() < 4) {
            break;
        }
        const std::size_t first = static_cast<std::size_t>(change[0] | change[1] << 8) % original.size();
        const unsigned kind = change[3] >> 6U;
        const std::size_t end = std::min(original.size(), first + 1 + change[2] * (kind == 3 ? 257U : 1U));
        const auto to = modified.begin() + static_cast<std::ptrdiff_t>(first);
        if (kind == 2) {
            // From the original or from what the changes made so far, at a place the change's bytes choose.
            const Bytes from = (change[3] & 0x20U) != 0 ? original : modified;
            const std::size_t source = (change[3] & 0x1FU) * 61U % original.size();
            const std::size_t count = std::min(end - first, original.size() - source);
            std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(source), count, to);
        } else {
            std::fill(to, modified.begin() + static_cast<std::ptrdiff_t>(end), change[3]);
        }
    }
    const std::vector<ByteChange> expected = changesBetween(original, modified);
    for (const PatchFormat format : {PatchFormat::Ips, PatchFormat::Bps}) {
        const Bytes patch = makePatch(format, original, modified);
        require(patch.size() <= plainSize(format, original, modified),
                "a patch is never larger than its format's plain form");
        require((format == PatchFormat::Ips ? test::applyIps(patch, original)
                                            : test::applyBps(patch, original)) == modified,
                "an independent reader makes the modified image from the patch");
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
