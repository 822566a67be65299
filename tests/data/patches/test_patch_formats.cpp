// The two patch formats on bytes in memory: where IPS records may start, how far IPS reaches, and the parts
// of both formats that other programs' patches use and the editor's own never do.

#include "romdata/image_access.h"
#include "romdata/patches/bps_patch.h"
#include "romdata/patches/ips_patch.h"
#include "tests/data/patches/reference_patchers.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace varnel {
namespace {

using test::PatchBytes;

PatchBytes patternBytes(std::size_t size) {
    PatchBytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = test::patternByte(i);
    }
    return bytes;
}

struct Stretch {
    std::size_t first;
    std::size_t count;
    int fill = -1;  // the one value the stretch gets, or -1 for bytes that all differ from their neighbours
};

PatchBytes changed(PatchBytes bytes, const std::vector<Stretch>& runs) {
    for (const Stretch& run : runs) {
        for (std::size_t i = 0; i < run.count; ++i) {
            bytes.at(run.first + i) =
                run.fill < 0 ? bytes.at(run.first + i) ^ 0xA5 : static_cast<std::uint8_t>(run.fill);
        }
    }
    return bytes;
}

// The image a filled stretch is changed in holds other values there, so that every byte of it differs.
PatchBytes before(PatchBytes bytes, const std::vector<Stretch>& runs) {
    for (const Stretch& run : runs) {
        if (run.fill >= 0) {
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(run.first), run.count,
                        static_cast<std::uint8_t>(run.fill ^ 0x5A));
        }
    }
    return bytes;
}

TEST(IpsPatch, NoRecordStartsAtTheOffsetThatSpellsEof) {
    const std::size_t eof = kIpsEofOffset;
    const struct Case {
        const char* name;
        std::vector<Stretch> runs;
        std::size_t unchangedWritten;  // the byte before 0x454F46, written unchanged; 0 for none
    } cases[] = {
        {"the byte at 0x454F46 alone", {{eof, 1}}, eof - 1},
        {"a run from 0x454F46", {{eof, 0x30}}, eof - 1},
        {"a run through 0x454F46", {{eof - 3, 0x30}}, 0},
        {"the byte before it alone", {{eof - 1, 1}}, 0},
        {"a long run whose second record would start there", {{eof - 0xFFFF, 0x10010}}, 0},
        {"two runs, one ending before it", {{eof - 0x10, 0x10}, {eof, 2}}, 0},
        // A run record never starts there either: the byte goes into a record from the byte before.
        {"a filled stretch from 0x454F46", {{eof, 0x30, 0x00}}, eof - 1},
        {"a filled stretch through 0x454F46", {{eof - 3, 0x30, 0x00}}, 0},
        {"a long filled stretch whose second run record would start there",
         {{eof - 0xFFFF, 0x10010, 0x00}},
         0},
        {"a filled stretch up to it, then a change at it", {{eof - 0x20, 0x20, 0x77}, {eof, 1}}, 0},
    };
    const PatchBytes pattern = patternBytes(eof + 0x20000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PatchBytes original = before(pattern, c.runs);
        const PatchBytes modified = changed(original, c.runs);
        const PatchBytes patch = makeIpsPatch(original, modified);
        std::set<std::size_t> written;
        for (const test::IpsRecord& record : test::ipsRecords(patch)) {
            EXPECT_NE(record.offset, eof);
            EXPECT_LE(record.length, kIpsMaxRecordSize);
            for (std::size_t i = 0; i < record.length; ++i) {
                written.insert(record.offset + i);
            }
        }
        std::set<std::size_t> differing;
        for (const auto& [offset, value] : test::changedBytes(original, modified)) {
            differing.insert(offset);
        }
        if (c.unchangedWritten != 0) {
            differing.insert(c.unchangedWritten);
        }
        EXPECT_EQ(written, differing);
        EXPECT_TRUE(test::applyIps(patch, original) == modified);
        EXPECT_TRUE(readIpsPatch(patch, original) == changesBetween(original, modified));
    }
}

// A run record takes eight bytes, and splitting a record of changed bytes around it five more for each part
// that then needs a record of its own.
TEST(IpsPatch, RepeatedBytesTravelInRunRecordsWhereThatIsShorter) {
    const std::size_t at = 0x100;
    const struct Case {
        const char* name;
        std::vector<Stretch> runs;
        std::size_t runRecords;
    } cases[] = {
        {"four filled bytes alone", {{at, 4, 0x33}}, 1},
        {"three filled bytes alone", {{at, 3, 0x33}}, 0},
        {"nine filled, then five changed", {{at, 9, 0x33}, {at + 9, 5}}, 1},
        {"eight filled, then five changed", {{at, 8, 0x33}, {at + 8, 5}}, 0},
        {"five changed, then nine filled", {{at, 5}, {at + 5, 9, 0x00}}, 1},
        {"five changed, then eight filled", {{at, 5}, {at + 5, 8, 0x00}}, 0},
        {"fourteen filled between changes", {{at, 5}, {at + 5, 14, 0xFF}, {at + 19, 5}}, 1},
        {"thirteen filled between changes", {{at, 5}, {at + 5, 13, 0xFF}, {at + 18, 5}}, 0},
        {"two filled stretches with changes around",
         {{at, 20, 1}, {at + 20, 3}, {at + 23, 20, 2}, {at + 43, 1}},
         2},
        {"a fill longer than one run record holds", {{at, 0x10004, 0xEE}}, 2},
    };
    const PatchBytes pattern = patternBytes(0x20000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PatchBytes original = before(pattern, c.runs);
        const PatchBytes modified = changed(original, c.runs);
        const PatchBytes patch = makeIpsPatch(original, modified);
        const auto records = test::ipsRecords(patch);
        EXPECT_EQ(
            std::count_if(records.begin(), records.end(), [](const test::IpsRecord& r) { return r.run; }),
            static_cast<long>(c.runRecords));
        // Against one record of every byte (two for the longest), never longer.
        const std::size_t changedBytes = test::changedBytes(original, modified).size();
        EXPECT_LE(patch.size(), 5 + 3 + 5 * ((changedBytes + 0xFFFE) / 0xFFFF) + changedBytes);
        EXPECT_TRUE(test::applyIps(patch, original) == modified);
        EXPECT_TRUE(readIpsPatch(patch, original) == changesBetween(original, modified));
    }
}

TEST(IpsPatch, ReachesTheLastByteOf16MiBAndRefusesALongerImage) {
    PatchBytes original(kIpsMaxImageSize);
    PatchBytes modified = changed(original, {{kIpsMaxImageSize - 1, 1}});
    const PatchBytes patch = makeIpsPatch(original, modified);
    EXPECT_EQ(test::ipsRecords(patch).at(0).offset, 0xFFFFFFU);
    EXPECT_TRUE(test::applyIps(patch, original) == modified);
    EXPECT_EQ(readIpsPatch(patch, original).at(0).offset, 0xFFFFFFU);

    original.push_back(0);
    modified.push_back(0);
    try {
        makeIpsPatch(original, modified);
        ADD_FAILURE() << "made";
    } catch (const PatchError& error) {
        EXPECT_NE(std::string(error.what()).find("16 MiB"), std::string::npos) << error.what();
    }
}

// Runs, overlapping records, a record that writes what is there, and the size after "EOF": as a plain
// patcher applies them, and only the bytes that change reported.
TEST(IpsPatch, ReadsWhatOtherProgramsWrite) {
    const PatchBytes image = patternBytes(0x400);
    PatchBytes patch = {'P', 'A', 'T', 'C', 'H'};
    const auto record = [&patch](std::uint32_t offset, std::uint16_t size, PatchBytes bytes) {
        patch.insert(patch.end(), {static_cast<std::uint8_t>(offset >> 16),
                                   static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset),
                                   static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)});
        patch.insert(patch.end(), bytes.begin(), bytes.end());
    };
    record(0x100, 0, {0x00, 0x40, 0xEE});                // a run of 0x40 bytes 0xEE
    record(0x120, 4, {1, 2, 3, 4});                      // inside the run: the later one wins
    record(0x200, 2, {test::patternByte(0x200), 0x77});  // its first byte is already there
    record(0x3FF, 0, {0x00, 0x01, static_cast<std::uint8_t>(~test::patternByte(0x3FF))});  // the last byte
    record(0x300, 0, {0x00, 0x00, 0x55});                                                  // a run of nothing
    patch.insert(patch.end(), {'E', 'O', 'F', 0x00, 0x04, 0x00});  // truncated to its own length

    const PatchBytes expected = test::applyIps(patch, image);
    ASSERT_EQ(expected.size(), image.size());
    const std::vector<ByteChange> changes = readIpsPatch(patch, image);
    EXPECT_TRUE(changes == changesBetween(image, expected));
    ASSERT_EQ(changes.size(), 3U);  // the run with the record inside it makes one change, the empty run none
    EXPECT_EQ(changes[1].offset, 0x201U);
    EXPECT_EQ(changes[1].after, PatchBytes{0x77});
}

PatchBytes distance(std::int64_t d) {
    PatchBytes out;
    test::putBpsNumber(out, static_cast<std::uint64_t>(d < 0 ? -d : d) << 1 | (d < 0 ? 1U : 0U));
    return out;
}

PatchBytes bpsHeader(std::size_t size, std::size_t metadata) {
    PatchBytes header = {'B', 'P', 'S', '1'};
    test::putBpsNumber(header, size);
    test::putBpsNumber(header, size);
    test::putBpsNumber(header, metadata);
    return header;
}

// Metadata, source copies in both directions and a target copy that reads the bytes it writes, as another
// program's patch may hold them.
TEST(BpsPatch, ReadsWhatOtherProgramsWrite) {
    const PatchBytes image = patternBytes(0x300);
    const PatchBytes body = test::joined({
        bpsHeader(image.size(), 5),
        {'n', 'o', 't', 'e', 's'},
        test::bpsAction(2, 0x10),
        distance(0x200),  // source 0x200-0x20F to 0x000
        test::bpsAction(1, 1),
        {0xC3},  // 0xC3 at 0x010
        test::bpsAction(3, 0x30),
        distance(0x10),             // copies it on to 0x040, one byte after the other
        test::bpsAction(0, 0x100),  // 0x041-0x140 as they were
        test::bpsAction(2, 0x20),
        distance(-0x210),                   // the source cursor, at 0x210, back to 0x000
        test::bpsAction(0, 0x300 - 0x161),  // the rest as it was
    });
    PatchBytes target = image;
    std::copy_n(image.begin() + 0x200, 0x10, target.begin());
    std::fill_n(target.begin() + 0x10, 0x31, 0xC3);
    std::copy_n(image.begin(), 0x20, target.begin() + 0x141);
    const PatchBytes patch = test::finishBps(body, image, target);

    EXPECT_TRUE(test::applyBps(patch, image) == target);
    EXPECT_TRUE(readBpsPatch(patch, image) == changesBetween(image, target));
}

std::string hexCrc(const PatchBytes& bytes) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", test::crcOf(bytes.data(), bytes.size()));
    return text;
}

// Each CRC32 a refusal names is written as hexadecimal, "0x" and eight digits, as other tools show them.
TEST(BpsPatch, RefusalsWriteCrcsInHexadecimal) {
    const PatchBytes image = patternBytes(0x300);
    PatchBytes other = image;
    other[0x100] ^= 1;
    const PatchBytes target = changed(image, {{0x10, 4}});
    const PatchBytes patch = makeBpsPatch(image, target);
    PatchBytes wrongTarget = patch;
    wrongTarget[wrongTarget.size() - 8] ^= 0x01;
    PatchBytes damaged = patch;
    damaged[damaged.size() - 1] ^= 0x10;
    const auto recorded = [](const PatchBytes& p, std::size_t from) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", test::littleEndianAt(p, from));
        return std::string(text);
    };
    const struct Case {
        const char* name;
        PatchBytes patch;
        PatchBytes image;
        std::string says;
    } cases[] = {
        {"made for another image", patch, other,
         "it expects one whose CRC32 is " + hexCrc(image) + ", and this one's is " + hexCrc(other)},
        {"a wrong target CRC", test::withPatchCrc(wrongTarget), image,
         "the image it makes has the CRC32 " + hexCrc(target) + ", but the patch expects " +
             recorded(test::withPatchCrc(wrongTarget), patch.size() - 8)},
        {"damaged", damaged, image,
         "the CRC32 of its bytes is " + hexCrc(PatchBytes(patch.begin(), patch.end() - 4)) +
             ", but it records " + recorded(damaged, damaged.size() - 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readBpsPatch(c.patch, c.image);
            ADD_FAILURE() << "read";
        } catch (const PatchError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}

TEST(BpsPatch, RefusesDamageThatItsCrcsDoNotShow) {
    const PatchBytes image = patternBytes(0x300);
    const struct Case {
        const char* name;
        PatchBytes actions;
        const char* says;
    } cases[] = {
        {"a number without an end", test::joined({bpsHeader(0x300, 0), PatchBytes(9, 0x00), {0x80}}),
         "is far too large"},
        {"metadata past the CRC32s", bpsHeader(0x300, 0x1000),
         "its metadata at byte 0xA runs into its CRC32s"},
        {"a target read past the CRC32s",
         test::joined({bpsHeader(0x300, 0), test::bpsAction(1, 0x300), {1, 2}}),
         "its target read at byte 0x9 runs into its CRC32s"},
        {"an action past the end of the image",
         test::joined({bpsHeader(0x300, 0), test::bpsAction(0, 0x301)}),
         "its action at byte 0x9 writes past the end of the image"},
        {"actions left after the image is complete",
         test::joined({bpsHeader(0x300, 0), test::bpsAction(0, 0x300), test::bpsAction(0, 1)}),
         "but 1 more bytes follow before its CRC32s"},
        {"actions that stop short of the image",
         test::joined({bpsHeader(0x300, 0), test::bpsAction(0, 0x2FF)}), "runs into its CRC32s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readBpsPatch(test::finishBps(c.actions, image, image), image);
            ADD_FAILURE() << "read";
        } catch (const PatchError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace varnel
