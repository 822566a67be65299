// Patches between image files. A patch exported from two images gives the modified image byte for byte, once
// applied by the editor in place and once by a plain patcher written apart from it; every patch the editor
// refuses leaves the image as it was.

#include "romdata/image_access.h"
#include "romdata/patches/ips_patch.h"
#include "romdata/patches/patch_files.h"
#include "tests/data/patches/reference_patchers.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::PatchBytes;
using test::TempDir;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// XOR with 0x5A changes every byte it touches, since no byte equals itself XOR a nonzero value, so
// each flipped offset is sure to differ. Flipping the same stretch twice restores it. The at()
// call throws rather than writing past the end.
void flip(PatchBytes& bytes, std::size_t first, std::size_t count = 1) {
    for (std::size_t i = 0; i < count; ++i) {
        bytes.at(first + i) ^= 0x5A;
    }
}

// Edits of the demo image: a spare header byte, a run longer than one IPS record, bytes of the layout table
// and the room sets, two changes one unchanged byte apart, and the last byte.
PatchBytes editedDemo(PatchBytes bytes) {
    flip(bytes, 0x0F);
    // 0x10800 bytes is 67584, more than the 65535 one IPS record can carry.
    flip(bytes, 0x4000, 0x10800);
    flip(bytes, 0x160EE, 12);
    flip(bytes, 0x18712);
    flip(bytes, 0x19000);
    flip(bytes, 0x19002);
    // Needs a non-empty image; size() - 1 would wrap on an empty one and at() would throw.
    flip(bytes, bytes.size() - 1);
    return bytes;
}

// The unmodified image and the modified one, as files and as bytes.
struct ImagePair {
    fs::path original;
    fs::path modified;
    PatchBytes originalBytes;
    PatchBytes modifiedBytes;
};

ImagePair writePair(const TempDir& dir, const PatchBytes& original, const PatchBytes& modified) {
    // Keeps the paths for the editor's file-based calls and the bytes for comparisons, so no test
    // has to read the files back to know what they should hold.
    ImagePair pair{dir / "original.nes", dir / "modified.nes", original, modified};
    test::writeFile(pair.original, original);
    test::writeFile(pair.modified, modified);
    return pair;
}

ImagePair demoPair(const TempDir& dir) {
    // The original bytes are read back from the written demo file, so they match what the editor
    // will open.
    const PatchBytes original = test::readFile(test::writeDemoImage(dir, "demo.nes"));
    return writePair(dir, original, editedDemo(original));
}

// Every offset the records of an IPS patch write.
std::set<std::size_t> ipsWrites(const PatchBytes& patch) {
    // A set, so offsets written by overlapping records count once.
    std::set<std::size_t> offsets;
    for (const test::IpsRecord& record : test::ipsRecords(patch)) {
        for (std::size_t i = 0; i < record.length; ++i) {
            offsets.insert(record.offset + i);
        }
    }
    return offsets;
}

// Drops the values so that the offsets can be compared with ipsWrites, which knows only positions.
std::set<std::size_t> offsetsOf(const std::map<std::size_t, std::uint8_t>& changes) {
    std::set<std::size_t> offsets;
    for (const auto& [offset, value] : changes) {
        offsets.insert(offset);
    }
    return offsets;
}

PatchBytes applyPlainly(PatchFormat format, const PatchBytes& patch, const PatchBytes& image) {
    // Any format other than Ips goes to the BPS reader.
    return format == PatchFormat::Ips ? test::applyIps(patch, image) : test::applyBps(patch, image);
}

// Exports the pair's patch, applies it with the editor to a copy of the original and with the plain patcher,
// and checks both give the modified image; returns the patch.
PatchBytes exportAndApply(const TempDir& dir, const ImagePair& pair, PatchFormat format) {
    // exportPatch takes the modified image's path first and the original's second.
    const PatchBytes patch = exportPatch(pair.modified, pair.original, format);
    EXPECT_EQ(detectPatchFormat(patch), format);
    EXPECT_EQ(applyPlainly(format, patch, pair.originalBytes), pair.modifiedBytes);

    const fs::path image = dir / "patched.nes";
    // overwrite_existing lets one directory serve several calls, as the EOF test does for both
    // formats; each call starts again from the original.
    fs::copy_file(pair.original, image, fs::copy_options::overwrite_existing);
    const fs::path patchFile = dir / "edit.patch";
    test::writeFile(patchFile, patch);
    // The patch is read back from the file just written. The file path is passed again because
    // refusal messages name it.
    const PatchPlan plan = applyPatch(image, readPatchFile(patchFile), patchFile);
    const PatchBytes after = test::readFile(image);
    const auto intended = test::changedBytes(pair.originalBytes, pair.modifiedBytes);
    EXPECT_EQ(after.size(), pair.originalBytes.size());
    // Only the intended offsets change, with the intended values; any byte the patch touched
    // wrongly shows up here.
    EXPECT_EQ(test::changedBytes(pair.originalBytes, after), intended);

    // What it reports is what it changed, with the bytes that were there before.
    EXPECT_EQ(plan.format, format);
    std::map<std::size_t, std::uint8_t> reported;
    // Later changes at the same offset overwrite earlier ones in the map. Comparing the map with
    // intended fails if any unchanged byte is reported.
    for (const ByteChange& change : plan.changes) {
        for (std::size_t i = 0; i < change.after.size(); ++i) {
            reported[change.offset + i] = change.after[i];
            EXPECT_EQ(change.before[i], pair.originalBytes.at(change.offset + i));
        }
    }
    EXPECT_EQ(reported, intended);
    return patch;
}

TEST(PatchFiles, AnExportedPatchGivesTheModifiedImageByteForByte) {
    for (const PatchFormat format : {PatchFormat::Ips, PatchFormat::Bps}) {
        SCOPED_TRACE(std::string(patchFormatName(format)));
        TempDir dir;
        const ImagePair pair = demoPair(dir);
        const auto intended = test::changedBytes(pair.originalBytes, pair.modifiedBytes);
        const PatchBytes patch = exportAndApply(dir, pair, format);
        if (format == PatchFormat::Ips) {
            // Exactly the differing bytes, the long run in several records.
            EXPECT_EQ(ipsWrites(patch), offsetsOf(intended));
            // editedDemo leaves seven separate stretches, since 0x19001 stays unchanged between
            // its neighbours. The 0x10800-byte stretch needs at least two records, so at least
            // eight records are expected.
            EXPECT_GT(test::ipsRecords(patch).size(), 7U);
        } else {
            // Target reads for the changed bytes only, not a copy of the image.
            EXPECT_LT(patch.size(), intended.size() + 64);
        }

        // Once applied, an IPS patch finds nothing more to change, and a BPS patch no longer finds its
        // source.
        const fs::path patchFile = dir / "edit.patch";
        // The image that exportAndApply left patched; the same patch is applied to it a second
        // time.
        const fs::path image = dir / "patched.nes";
        if (format == PatchFormat::Ips) {
            EXPECT_TRUE(applyPatch(image, patch, patchFile).changes.empty());
        } else {
            // The patched image no longer has the CRC32 the patch expects for its source.
            EXPECT_THROW(applyPatch(image, patch, patchFile), ImageError);
        }
        // Holds for both branches, so a refused second application has left the file untouched.
        EXPECT_EQ(test::readFile(image), pair.modifiedBytes);
    }
}

// An image of its own reaches the offset that spells "EOF", which no demo image does.
TEST(PatchFiles, AChangeAtTheOffsetThatSpellsEofTravelsInARecordStartingOneByteEarlier) {
    TempDir dir;
    // Large enough that kIpsEofOffset lies inside the image, with 0x1000 bytes after it.
    PatchBytes original(kIpsEofOffset + 0x1000);
    for (std::size_t i = 0; i < original.size(); ++i) {
        original[i] = test::patternByte(i);
    }
    // Copies the four magic bytes without the literal's terminator; applyPatch refuses a result
    // that is not an iNES image, as one refusal below shows.
    std::copy_n("NES\x1A", 4, original.begin());
    PatchBytes modified = original;
    flip(modified, kIpsEofOffset);
    // A long change far below the EOF offset, so the last record is the one that has to avoid it.
    flip(modified, 0x100, 0x20000);
    const ImagePair pair = writePair(dir, original, modified);
    for (const PatchFormat format : {PatchFormat::Ips, PatchFormat::Bps}) {
        SCOPED_TRACE(std::string(patchFormatName(format)));
        const PatchBytes patch = exportAndApply(dir, pair, format);
        if (format == PatchFormat::Ips) {
            const auto records = test::ipsRecords(patch);
            // A record cannot start at kIpsEofOffset because its three offset bytes would read as
            // "EOF". The change there is carried instead by a 2-byte record beginning at the
            // unchanged byte before it.
            EXPECT_EQ(records.back().offset, kIpsEofOffset - 1);
            EXPECT_EQ(records.back().length, 2U);
        }
    }
}

struct Refusal {
    const char* name;
    // From the unmodified demo image and the exported patches of the edited one.
    std::function<PatchBytes(const PatchBytes& image, const PatchBytes& ips, const PatchBytes& bps)> patch;
    std::vector<const char*> says;
};

const Refusal kRefusals[] = {
    {"a BPS patch with a wrong CRC of its own",
     [](const PatchBytes&, const PatchBytes&, PatchBytes bps) {
         // Damages a byte inside the patch, so the CRC32 it records of itself no longer matches.
         bps[40] ^= 0x01;
         return bps;
     },
     {"damaged or truncated", "CRC32 of its bytes"}},
    {"a BPS patch with a wrong target CRC",
     [](const PatchBytes&, const PatchBytes&, PatchBytes bps) {
         // A BPS patch ends with the source, target and patch CRC32s, four bytes each, so size - 8
         // is the target CRC32. withPatchCrc makes the patch's own CRC32 right again, so only the
         // target check fails.
         bps[bps.size() - 8] ^= 0x01;
         return test::withPatchCrc(bps);
     },
     {"damaged", "the image it makes has the CRC32"}},
    {"a BPS patch made for another image",
     [](const PatchBytes&, const PatchBytes&, PatchBytes bps) {
         // size - 12 is the source CRC32, so the patch appears made for a different image.
         bps[bps.size() - 12] ^= 0x01;
         return test::withPatchCrc(bps);
     },
     {"made for another image"}},
    {"a truncated BPS patch",
     [](const PatchBytes&, const PatchBytes&, PatchBytes bps) {
         // Removing five bytes cuts into the trailing CRC32s.
         bps.erase(bps.end() - 5, bps.end());
         return bps;
     },
     {"damaged or truncated"}},
    {"an IPS patch cut inside a record",
     [](const PatchBytes&, PatchBytes ips, const PatchBytes&) {
         ips.resize(ips.size() / 2);
         return ips;
     },
     {"truncated", "record at byte"}},
    {"an IPS patch without its closing EOF",
     [](const PatchBytes&, PatchBytes ips, const PatchBytes&) {
         // Removes the closing three-byte "EOF".
         ips.erase(ips.end() - 3, ips.end());
         return ips;
     },
     {"truncated", "without the \"EOF\""}},
    {"an IPS record reaching past the end of the file",
     [](const PatchBytes& image, const PatchBytes&, const PatchBytes&) {
         // The demo image is 0x20010 bytes. A 3-byte record at 0x2000E would write 0x2000E to
         // 0x20010, and 0x20010 lies one past the end, which is the offset the message names.
         return test::ipsRecord(static_cast<std::uint32_t>(image.size() - 2), {1, 2, 3});
     },
     {"is too short for this patch", " bytes, but ", "offset 0x20010"}},
    {"an IPS run reaching past the end of the file",
     [](const PatchBytes& image, const PatchBytes&, const PatchBytes&) {
         PatchBytes patch = test::ipsRecord(static_cast<std::uint32_t>(image.size() - 1), {});
         // Inserted before the trailing "EOF", this turns the empty record into a run of two 0xAB
         // bytes from 0x2000F, which again reaches 0x20010.
         patch.insert(patch.end() - 3, {0x00, 0x02, 0xAB});
         return patch;
     },
     {"is too short for this patch", "offset 0x20010"}},
    {"an IPS patch that would cut the file",
     [](const PatchBytes& image, PatchBytes ips, const PatchBytes&) {
         const std::size_t size = image.size() - 1;
         // Three bytes after "EOF" give a truncation size, here 131087, one less than the image's
         // 131088.
         ips.insert(ips.end(), {static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 8),
                                static_cast<std::uint8_t>(size)});
         return ips;
     },
     {"would make the image 131087 bytes long", "keeps an image's length"}},
    {"an IPS patch with bytes after its EOF",
     [](const PatchBytes&, PatchBytes ips, const PatchBytes&) {
         ips.push_back(0);
         return ips;
     },
     {"1 byte after its closing \"EOF\""}},
    {"a BPS patch that would lengthen the file",
     [](const PatchBytes& image, const PatchBytes&, const PatchBytes&) {
         PatchBytes longer = image;
         longer.push_back(0x77);
         // Claims a target one byte longer: a source read of the whole image, then a target read
         // of the single byte 0x77.
         return test::bpsByHand(
             image.size(), longer.size(),
             test::joined({test::bpsAction(0, image.size()), test::bpsAction(1, 1), {0x77}}), image, longer);
     },
     {"would make the image 131089 bytes long"}},
    {"a BPS source copy reaching past the end of the file",
     [](const PatchBytes& image, const PatchBytes&, const PatchBytes&) {
         PatchBytes distance;
         // An even number is a forward distance from the source cursor at 0. A 2-byte copy from
         // size - 1 then reads one byte past the end.
         test::putBpsNumber(distance, (image.size() - 1) << 1);
         return test::bpsByHand(image.size(), image.size(), test::joined({test::bpsAction(2, 2), distance}),
                                image, image);
     },
     {"source copy at byte", "reads outside the image"}},
    {"a BPS target copy reaching ahead of what it made",
     [](const PatchBytes& image, const PatchBytes&, const PatchBytes&) {
         PatchBytes distance;
         test::putBpsNumber(distance, 1 << 1);  // to offset 1, the byte being made
         // After one target read at offset 0, a copy writing offsets 1 and 2 would read from 1 and
         // 2, which are not made yet.
         return test::bpsByHand(image.size(), image.size(),
                                test::joined({test::bpsAction(1, 1), {0}, test::bpsAction(3, 2), distance}),
                                image, image);
     },
     {"target copy at byte", "reads outside what it has made"}},
    {"an IPS patch that sets the trainer flag",
     [](const PatchBytes& image, const PatchBytes&, const PatchBytes&) {
         // Bit 0x04 of header byte 6 is the iNES trainer flag.
         return test::ipsRecord(6, {static_cast<std::uint8_t>(image[6] | 0x04)});
     },
     {"the patched image holds a 512-byte trainer", "could no longer read or write it"}},
    {"an IPS patch that spoils the iNES header's magic",
     [](const PatchBytes&, const PatchBytes&, const PatchBytes&) { return test::ipsRecord(3, {0x1B}); },
     {"the patched image is not an iNES image", "could no longer read or write it"}},
    {"a BPS patch that rewrites the header among other bytes",
     [](const PatchBytes& image, const PatchBytes&, const PatchBytes&) {
         PatchBytes spoiled = image;
         spoiled[0] = 'n';
         spoiled[0x18710] ^= 0xFF;
         // Made with the editor's own makePatch, so the patch itself is sound; only the image it
         // makes is refused.
         return makePatch(PatchFormat::Bps, image, spoiled);
     },
     {"the patched image is not an iNES image"}},
    {"a file that is no patch",
     [](const PatchBytes& image, const PatchBytes&, const PatchBytes&) {
         // Starts with the demo image's iNES header, not a patch signature.
         return PatchBytes(image.begin(), image.begin() + 64);
     },
     {"neither an IPS patch", "nor a BPS patch"}},
    {"an empty file",
     [](const PatchBytes&, const PatchBytes&, const PatchBytes&) { return PatchBytes{}; },
     {"neither an IPS patch"}},
};

TEST(PatchFiles, ARefusedPatchLeavesTheImageUnchanged) {
    TempDir dir;
    const ImagePair pair = demoPair(dir);
    // Exported once and shared by all cases, which copy and alter them inside their lambdas.
    const PatchBytes ips = exportPatch(pair.modified, pair.original, PatchFormat::Ips);
    const PatchBytes bps = exportPatch(pair.modified, pair.original, PatchFormat::Bps);
    const fs::path patchFile = dir / "refused.patch";
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.name);
        const fs::path image = dir / "image.nes";
        // Each case starts from a fresh copy, so a write by one case cannot hide a write by the
        // next.
        fs::copy_file(pair.original, image, fs::copy_options::overwrite_existing);
        try {
            // The bytes go straight to applyPatch; patchFile is never written and only appears in
            // the message.
            applyPatch(image, r.patch(pair.originalBytes, ips, bps), patchFile);
            ADD_FAILURE() << "applied";
        } catch (const ImageError& error) {
            const std::string message = error.what();
            EXPECT_TRUE(
                contains(message, "Cannot apply " + patchFile.string() + " to " + image.string() + ": "))
                << message;
            EXPECT_TRUE(contains(message, ". Nothing was written.")) << message;
            for (const char* part : r.says) {
                EXPECT_TRUE(contains(message, part)) << message;
            }
        }
        // Checked whether or not the call threw, so an applied patch is caught here as well.
        EXPECT_EQ(test::readFile(image), pair.originalBytes);
    }
}

}  // namespace
}  // namespace varnel
