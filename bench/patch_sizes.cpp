/*
 * Measures the editor's BPS and IPS patches against sizes computed for each format's plain form,
 * over four pairs of images. It also registers timings for making both patches and for reading a
 * BPS patch. printPatchSizes judges the sizes directly. The timings are judged only when runPairs
 * reports them, with each make_ benchmark held to 10 ms.
 */
#include "bench/patch_sizes.h"

#include "bench/floor_pairs.h"
#include "romdata/layout_table.h"
#include "romdata/level_record.h"
#include "romdata/patches/bps_encoder.h"
#include "romdata/patches/bps_patch.h"
#include "romdata/patches/ips_patch.h"
#include "romdata/room_set_cache.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace varnel::bench {

namespace {

constexpr double kSizeTarget = 1.02;
constexpr double kMakingLimitSeconds = 0.010;

// Returns half-open [first, end) stretches of differing bytes: differences at 2, 3 and 7 give (2,
// 4) and (7, 8). It reads b at each index of a, so b must be at least as long as a.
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

// A source read for each unchanged stretch and a target read for each changed one: the patch the editor wrote
// before it had copies.
std::size_t readsOnlyBpsSize(const Bytes& a, const Bytes& b) {
    // This counts the 4-byte BPS header, the source and target sizes (both a.size() here), an
    // empty metadata length and the trailing checksums.
    std::size_t size = 4 + 2 * bpsNumberSize(a.size()) + bpsNumberSize(0) + kBpsCrcBytes;
    std::size_t at = 0;
    for (const auto& [first, end] : runsOf(a, b)) {
        if (first > at) {
            // An unchanged stretch is a source read, action 0: its length minus one shifted left
            // two bits, so 4 unchanged bytes give 3 << 2 = 12.
            size += bpsNumberSize((first - at - 1) << 2);
        }
        // A changed stretch is a target read, action 1, followed by its bytes: 2 changed bytes
        // give (1 << 2) | 1 = 5, plus the 2 bytes.
        size += bpsNumberSize((end - first - 1) << 2 | 1) + (end - first);
        at = end;
    }
    // Adds the unchanged tail after the last change, if there is one.
    return size + (at < a.size() ? bpsNumberSize((a.size() - at - 1) << 2) : 0);
}

// A record of every run, as the editor wrote them before it had run records.
std::size_t plainIpsSize(const Bytes& a, const Bytes& b) {
    // The 5-byte IPS header and the 3-byte end marker.
    std::size_t size = 5 + 3;
    for (const auto& [first, end] : runsOf(a, b)) {
        // Each record costs 5 bytes of offset and length, and a longer run is split by ceiling
        // division: a run of kIpsMaxRecordSize + 1 bytes needs 2 records.
        size += 5 * ((end - first + kIpsMaxRecordSize - 1) / kIpsMaxRecordSize) + (end - first);
    }
    return size;
}

Bytes scatteredEdits(Bytes image) {
    const std::size_t first = layoutRecordOffset(0);
    const std::size_t end = levelRecordBase(1, 9) + kLevelRecordSize;
    for (std::size_t k = 0; k < 50; ++k) {
        // The 50 positions are spaced evenly from the first layout record to the end of level
        // record (1, 9), each nudged by k % 7 so the gaps are uneven. The xor value k + 1 is never
        // zero, so each touched byte changes.
        image.at(first + k * (end - first) / 50 + k % 7) ^= static_cast<std::uint8_t>(k + 1);
    }
    return image;
}

Bytes setCopied(Bytes image, int from, int to) {
    const auto start = [](int set) {
        // Sets are numbered from 1.
        return kRoomSetBlockStart + kRoomSetSize * static_cast<std::uint32_t>(set - 1);
    };
    std::copy_n(image.begin() + start(from), kRoomSetSize, image.begin() + start(to));
    return image;
}

}  // namespace

std::vector<PatchPair> patchPairs(const Bytes& image) {
    // Pairing `alone` with the image in both directions gives one patch that makes a change and
    // another that undoes it.
    const Bytes alone = dungeonsAlone(withShapedDungeons(image));
    return {
        {"scattered_edits", image, scatteredEdits(image)},
        {"whole_image_replaced", alone, image},
        {"whole_image_back", image, alone},
        {"set_1_over_set_2", image, setCopied(image, 1, 2)},
    };
}

bool printPatchSizes(const std::vector<PatchPair>& pairs) {
    bool met = true;
    std::printf("\n%-22s %12s %12s %6s %12s %12s %6s\n", "patch size (bytes)", "BPS plain", "BPS", "ratio",
                "IPS plain", "IPS", "ratio");
    for (const PatchPair& pair : pairs) {
        const double bpsPlain = static_cast<double>(readsOnlyBpsSize(pair.original, pair.modified));
        const double bps = static_cast<double>(makeBpsPatch(pair.original, pair.modified).size());
        const double ipsPlain = static_cast<double>(plainIpsSize(pair.original, pair.modified));
        const double ips = static_cast<double>(makeIpsPatch(pair.original, pair.modified).size());
        // A pair passes only when both formats meet the target: for example, 1,020 bytes against a
        // plain 1,000 is exactly 1.02 and passes.
        const bool small = bps <= kSizeTarget * bpsPlain && ips <= kSizeTarget * ipsPlain;
        met = met && small;
        std::printf("%-22s %12.0f %12.0f %6.3f %12.0f %12.0f %6.3f%s\n", pair.name.c_str(), bpsPlain, bps,
                    bps / bpsPlain, ipsPlain, ips, ips / ipsPlain, small ? "" : "  above the target");
    }
    std::printf("target: every patch at most %.2f times its format's plain form\n\n", kSizeTarget);
    return met;
}

void registerPatchMaking(const std::vector<PatchPair>& pairs) {
    for (const PatchPair& pair : pairs) {
        // One copy serves all three benchmarks and is kept alive by their lambdas after `pairs` is
        // gone.
        const auto shared = std::make_shared<PatchPair>(pair);
        registerTimed(
            "make_BPS/" + pair.name,
            [shared] { benchmark::DoNotOptimize(makeBpsPatch(shared->original, shared->modified)); },
            kMakingLimitSeconds);
        registerTimed(
            "make_IPS/" + pair.name,
            [shared] { benchmark::DoNotOptimize(makeIpsPatch(shared->original, shared->modified)); },
            kMakingLimitSeconds);
        // The patch is made once here, so read_BPS times only the reading. It carries neither
        // floor_ns nor limit_ns, so it appears in the console but not in the summary or the exit
        // status.
        const auto patch = std::make_shared<Bytes>(makeBpsPatch(pair.original, pair.modified));
        benchmark::RegisterBenchmark(("read_BPS/" + pair.name).c_str(),
                                     [shared, patch](benchmark::State& state) {
                                         for (auto _ : state) {
                                             benchmark::DoNotOptimize(readBpsPatch(*patch, shared->original));
                                         }
                                     });
    }
}

}  // namespace varnel::bench
