// Patches between the kinds of image pairs users send each other: a few scattered edits, a whole image
// replaced by another and back, a room set copied over another. Every patch made gives the target through the
// independent readers, and each is as small as the copies and runs of its format allow.

#include "romdata/patches/bps_patch.h"
#include "romdata/patches/ips_patch.h"
#include "romdata/room_set_cache.h"
#include "tests/data/patches/reference_patchers.h"
#include "tools/demo_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace varnel {
namespace {

using test::BpsKind;
using test::PatchBytes;

constexpr std::size_t kDungeonStart = 0x160EE;  // the layout table
constexpr std::size_t kDungeonEnd = 0x19C3B;    // the end of the last level record

PatchBytes scatteredEdits(PatchBytes image) {
    for (std::size_t k = 0; k < 50; ++k) {
        image.at(kDungeonStart + k * (kDungeonEnd - kDungeonStart) / 50 + k % 7) ^=
            static_cast<std::uint8_t>(k + 1);
    }
    return image;
}

// An image holding dungeons only, as one made by typing the rooms and levels into a blank file: zeros, but
// for the header and the dungeon bytes, which are the demo image's with its room sets in another order.
PatchBytes dungeonsAlone(const PatchBytes& demo) {
    PatchBytes image(demo.size(), 0);
    std::copy_n(demo.begin(), 16, image.begin());
    std::copy(demo.begin() + kDungeonStart, demo.begin() + kDungeonEnd, image.begin() + kDungeonStart);
    for (int set = 1; set <= kRoomSetCount; ++set) {
        const auto from =
            demo.begin() + kRoomSetBlockStart + kRoomSetSize * static_cast<std::size_t>(set % 4);
        std::copy_n(from, kRoomSetSize,
                    image.begin() + kRoomSetBlockStart + kRoomSetSize * static_cast<std::size_t>(set - 1));
    }
    return image;
}

PatchBytes setCopied(PatchBytes image, int from, int to) {
    const auto start = [](int set) {
        return kRoomSetBlockStart + kRoomSetSize * static_cast<std::uint32_t>(set - 1);
    };
    std::copy_n(image.begin() + start(from), kRoomSetSize, image.begin() + start(to));
    return image;
}

// `count` edits of one byte each, a few bytes apart, over the room sets: a source read between each two.
PatchBytes oneByteEdits(PatchBytes image, std::size_t count) {
    const std::size_t places = kRoomSetCount * kRoomSetSize / 4;
    for (std::size_t i = 0; i < count; ++i) {
        image.at(kRoomSetBlockStart + 4 * (i * places / count)) ^= 0x01;
    }
    return image;
}

struct Pair {
    const char* name;
    PatchBytes original;
    PatchBytes modified;
};

std::vector<Pair> pairs() {
    const PatchBytes demo = demo::buildDemoImage();
    const PatchBytes alone = dungeonsAlone(demo);
    return {
        {"50 scattered edits", demo, scatteredEdits(demo)},
        {"the whole image replaced", alone, demo},
        {"the reverse of that", demo, alone},
        {"room set 1 copied over room set 2", demo, setCopied(demo, 1, 2)},
        {"735 one-byte edits", demo, oneByteEdits(demo, 735)},
        {"735 one-byte edits undone", oneByteEdits(demo, 735), demo},
    };
}

// The [first, end) runs in which two images differ, found here without the editor's code.
std::vector<std::pair<std::size_t, std::size_t>> runsOf(const PatchBytes& a, const PatchBytes& b) {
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

std::size_t numberSize(std::uint64_t n) {
    PatchBytes out;
    test::putBpsNumber(out, n);
    return out.size();
}

// The size of the BPS patch of source reads and target reads alone, as the editor once wrote them all.
std::size_t readsOnlyBpsSize(const PatchBytes& a, const PatchBytes& b) {
    std::size_t size = 4 + 2 * numberSize(a.size()) + numberSize(0) + 12;
    std::size_t at = 0;
    for (const auto& [first, end] : runsOf(a, b)) {
        if (first > at) {
            size += numberSize((first - at - 1) << 2);
        }
        size += numberSize((end - first - 1) << 2 | 1) + (end - first);
        at = end;
    }
    return size + (at < a.size() ? numberSize((a.size() - at - 1) << 2) : 0);
}

// The size of the IPS patch of plain records alone, as many as their 16-bit sizes need.
std::size_t plainIpsSize(const PatchBytes& a, const PatchBytes& b) {
    std::size_t size = 5 + 3;
    for (const auto& [first, end] : runsOf(a, b)) {
        size += 5 * ((end - first + 0xFFFE) / 0xFFFF) + (end - first);
    }
    return size;
}

TEST(PatchPairs, EveryPatchMadeGivesTheTargetThroughAnIndependentReader) {
    for (const Pair& p : pairs()) {
        SCOPED_TRACE(p.name);
        const PatchBytes bps = makeBpsPatch(p.original, p.modified);
        EXPECT_TRUE(test::applyBps(bps, p.original) == p.modified);
        EXPECT_TRUE(readBpsPatch(bps, p.original) == changesBetween(p.original, p.modified));
        const PatchBytes ips = makeIpsPatch(p.original, p.modified);
        EXPECT_TRUE(test::applyIps(ips, p.original) == p.modified);
        EXPECT_TRUE(readIpsPatch(ips, p.original) == changesBetween(p.original, p.modified));
        // An IPS patch still writes exactly the bytes that differ, whatever its records.
        PatchBytes written(p.original.size(), 0);
        for (const test::IpsRecord& record : test::ipsRecords(ips)) {
            std::fill_n(written.begin() + record.offset, record.length, 1);
        }
        for (std::size_t i = 0; i < written.size(); ++i) {
            ASSERT_EQ(written[i] != 0, p.original[i] != p.modified[i]) << "at " << i;
        }
    }
}

// Neither format is ever larger than its plain form, and each pair gets the actions that make it small.
TEST(PatchPairs, PatchesAreAsSmallAsTheirCopiesAndRunsMakeThem) {
    const std::vector<Pair> all = pairs();
    const struct Case {
        const char* name;
        std::size_t largestBps;  // bytes
        BpsKind mainAction;      // the action that carries most of the target's new bytes
    } cases[] = {
        // Each edit a source read and a target read of its byte, as before.
        {"50 scattered edits", readsOnlyBpsSize(all[0].original, all[0].modified), BpsKind::TargetRead},
        // The demo image's filler repeats nothing; only the dungeon bytes find copies.
        {"the whole image replaced", readsOnlyBpsSize(all[1].original, all[1].modified), BpsKind::TargetRead},
        // Zeros copied from the bytes just made, the dungeon bytes copied from the demo image's.
        {"the reverse of that", 600, BpsKind::TargetCopy},
        // One source copy: the header, two source reads and the copy.
        {"room set 1 copied over room set 2", 40, BpsKind::SourceCopy},
        // Source reads of a few bytes between the edits, which must not let a copy read ahead of itself.
        {"735 one-byte edits", readsOnlyBpsSize(all[4].original, all[4].modified), BpsKind::TargetRead},
        {"735 one-byte edits undone", readsOnlyBpsSize(all[5].original, all[5].modified),
         BpsKind::TargetRead},
    };
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Pair& p = all[i];
        const Case& c = cases[i];
        SCOPED_TRACE(p.name);
        ASSERT_EQ(std::string(p.name), c.name);
        const PatchBytes bps = makeBpsPatch(p.original, p.modified);
        EXPECT_LE(bps.size(), readsOnlyBpsSize(p.original, p.modified));
        EXPECT_LE(bps.size(), c.largestBps);
        std::uint64_t made[4] = {};
        for (const test::BpsAction& action : test::bpsActions(bps)) {
            made[static_cast<int>(action.kind)] += action.length;
        }
        const std::uint64_t newBytes = made[1] + made[2] + made[3];
        EXPECT_GE(2 * made[static_cast<int>(c.mainAction)], newBytes)
            << "made by each action: " << made[0] << " " << made[1] << " " << made[2] << " " << made[3];
        EXPECT_LE(makeIpsPatch(p.original, p.modified).size(), plainIpsSize(p.original, p.modified));
    }
}

// The copy that moves a room set reads the set it came from, in one action.
TEST(PatchPairs, ARoomSetCopiedOverAnotherIsOneSourceCopy) {
    const PatchBytes demo = demo::buildDemoImage();
    for (const auto& [from, to] : {std::pair{1, 2}, {4, 1}, {2, 3}}) {
        SCOPED_TRACE(std::to_string(from) + " over " + std::to_string(to));
        const PatchBytes modified = setCopied(demo, from, to);
        const std::vector<test::BpsAction> actions = test::bpsActions(makeBpsPatch(demo, modified));
        const auto copy = std::find_if(actions.begin(), actions.end(), [](const test::BpsAction& a) {
            return a.kind == BpsKind::SourceCopy;
        });
        ASSERT_NE(copy, actions.end());
        // The set's first bytes may already be what it gets, and stay in the source read before the copy.
        const auto start = [](int set) {
            return kRoomSetBlockStart + kRoomSetSize * static_cast<std::uint32_t>(set - 1);
        };
        EXPECT_GE(copy->at, start(to));
        EXPECT_LE(copy->at, start(to) + 8);
        EXPECT_EQ(copy->from, static_cast<std::int64_t>(start(from) + (copy->at - start(to))));
        EXPECT_GE(copy->at + copy->length, start(to) + kRoomSetSize);
        EXPECT_LE(actions.size(), 4U);
    }
}

}  // namespace
}  // namespace varnel
