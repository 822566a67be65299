/*
 * Checks how layout numbers written as text map to twelve-byte records in the image's layout
 * table, and how those records are read and written. Test images come from writePatternImage, so
 * each byte read can be matched with patternByte of its offset. Records sit twelve bytes apart
 * from 0x160EE. Two parsers are pinned down: layoutNumberFromText, which also takes the special
 * codes 3E and 3F, and layoutRecordNumber, which takes only record numbers. LayoutReader keeps the
 * last record it read and a special-layout flag across calls. The write tests check that a refused
 * write leaves the file as it was.
 */
#include "romdata/image_access.h"
#include "romdata/layout_table.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::patternByte;
using test::TempDir;

TEST(LayoutNumberFromText, AcceptsExactlyTheReaderTexts) {
    struct Case {
        const char* text;
        std::optional<std::uint8_t> layout;
    };
    // Accepted texts are one character from 0 to 9 or A, or two uppercase hex digits from 00 to 29
    // (records 0 to 41), plus 3E and 3F. B, 2A, 3D, 40, lowercase, a leading space, empty text and
    // three digits are refused.
    const Case cases[] = {
        {"0", 0},
        {"9", 9},
        {"A", 10},
        {"00", 0},
        {"09", 9},
        {"0A", 10},
        {"0B", 11},
        {"0F", 15},
        {"10", 16},
        {"1F", 31},
        {"29", 41},
        {"3E", 0x3E},
        {"3F", 0x3F},
        {"B", std::nullopt},
        {"F", std::nullopt},
        {"0a", std::nullopt},
        {"a", std::nullopt},
        {"2A", std::nullopt},
        {"3D", std::nullopt},
        {"3e", std::nullopt},
        {"", std::nullopt},
        {"000", std::nullopt},
        {" 5", std::nullopt},
        {"40", std::nullopt},
        {"FF", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layoutNumberFromText(c.text), c.layout) << '"' << c.text << '"';
    }
}

class LayoutReaderTest : public ::testing::Test {
protected:
    // Cells below kColumnsPerLayout must hold the pattern bytes of the record at offset. Cell 12,
    // past the twelve codes but still accepted by getLayoutColumn, must read 0.
    void expectBufferHoldsRecordAt(std::uint32_t offset) {
        for (std::int16_t cell = 0; cell < kColumnsPerLayout; ++cell) {
            EXPECT_EQ(reader.getLayoutColumn(cell), patternByte(offset + static_cast<std::uint32_t>(cell)))
                << "cell " << cell << " of the record at 0x" << std::hex << offset;
        }
        EXPECT_EQ(reader.getLayoutColumn(12), 0);
    }

    TempDir dir;
    // 0x20010 bytes is long enough for every record from 0 to 41 to be read, as the record 41 read
    // below shows.
    fs::path image = test::writePatternImage(dir, 0x20010);
    LayoutReader reader;
};

TEST_F(LayoutReaderTest, ReadsTheTwelveCodesOfTheNamedLayout) {
    struct Case {
        const char* text;
        std::uint32_t offset;
    };
    // Offsets follow 0x160EE + 12 * n: record 10 is 0x160EE + 120 = 0x16166, and record 41 is
    // 0x160EE + 492 = 0x162DA. A and 0A both name record 10.
    const Case cases[] = {{"00", 0x160EE}, {"0A", 0x16166}, {"A", 0x16166}, {"0B", 0x16172}, {"29", 0x162DA}};
    for (const Case& c : cases) {
        reader.readLayout(image, c.text);
        EXPECT_EQ(reader.getSpecialLayout(), LayoutReader::kNormal);
        expectBufferHoldsRecordAt(c.offset);
    }
}

TEST_F(LayoutReaderTest, ATextThatNamesNoLayoutKeepsTheBufferAndClearsTheFlag) {
    // Record 5 fills the buffer once. Each pass then sets the tunnel flag with 3E, so the refused
    // text can be seen to clear it while the buffer still holds record 5.
    reader.readLayout(image, "05");
    for (const char* text : {"B", "2A", "3D", "0a", ""}) {
        reader.readLayout(image, "3E");
        reader.readLayout(image, text);
        EXPECT_EQ(reader.getSpecialLayout(), LayoutReader::kNormal) << text;
        expectBufferHoldsRecordAt(layoutRecordOffset(5));
    }
}

TEST_F(LayoutReaderTest, TunnelAndItemStashSetTheFlagAndReadNothing) {
    EXPECT_EQ(reader.getSpecialLayout(), LayoutReader::kNormal);
    // Cell 0 reading 0 before any read shows the buffer starts zeroed.
    EXPECT_EQ(reader.getLayoutColumn(0), 0) << "the buffer is empty before the first read";
    reader.readLayout(image, "07");
    // 3E sets the flag without reading, so the buffer still holds record 7 from the read just
    // before.
    reader.readLayout(image, "3E");
    EXPECT_EQ(reader.getSpecialLayout(), LayoutReader::kTunnel);
    expectBufferHoldsRecordAt(layoutRecordOffset(7));
    reader.readLayout(image, "3F");
    EXPECT_EQ(reader.getSpecialLayout(), LayoutReader::kItemStash);
    reader.readLayout(image, "05");
    EXPECT_EQ(reader.getSpecialLayout(), LayoutReader::kNormal);
    // clearSpecialLayout resets the flag directly, with no read in between.
    reader.readLayout(image, "3F");
    reader.clearSpecialLayout();
    EXPECT_EQ(reader.getSpecialLayout(), LayoutReader::kNormal);
}

TEST_F(LayoutReaderTest, RefusesBufferCellsOutside0To12) {
    // 13 and -1 are the first cells past each end of the 0 to 12 range.
    EXPECT_THROW(reader.getLayoutColumn(13), std::out_of_range);
    EXPECT_THROW(reader.getLayoutColumn(-1), std::out_of_range);
}

TEST_F(LayoutReaderTest, AFailedReadLeavesBufferAndFlagAsTheyWere) {
    reader.readLayout(image, "03");
    // A non-normal flag and a known buffer give the failed reads below some state they could
    // disturb.
    reader.readLayout(image, "3F");
    const fs::path shortImage = test::writePatternImage(dir, kLayoutTableEnd - 1, "short.nes");
    // A file one byte short of kLayoutTableEnd is refused with ImageError, just as a missing file
    // is.
    EXPECT_THROW(reader.readLayout(shortImage, "01"), ImageError);
    EXPECT_THROW(reader.readLayout(dir / "missing.nes", "01"), ImageError);
    EXPECT_EQ(reader.getSpecialLayout(), LayoutReader::kItemStash);
    expectBufferHoldsRecordAt(layoutRecordOffset(3));
}

TEST(ReadLayoutRecord, RefusesLayoutNumbersWithoutARecord) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x20010);
    // Byte 11 of record 41 sits at 0x160EE + 41 * 12 + 11 = 0x162E5. 42 and -1 fall outside 0 to
    // 41.
    EXPECT_EQ(readLayoutRecord(image, 41)[11], patternByte(0x162E5));
    EXPECT_THROW(readLayoutRecord(image, 42), std::out_of_range);
    EXPECT_THROW(readLayoutRecord(image, -1), std::out_of_range);
}

TEST(LayoutRecordNumber, AcceptsExactlyTheFortyTwoTwoDigitNumbers) {
    int accepted = 0;
    // All 65536 two-byte strings are tried, so this proves that nothing outside 00 to 29 is taken,
    // not only the listed samples.
    for (int high = 0; high < 256; ++high) {
        for (int low = 0; low < 256; ++low) {
            const char text[] = {static_cast<char>(high), static_cast<char>(low)};
            if (const auto layout = layoutRecordNumber(std::string_view(text, 2))) {
                ++accepted;
                char expected[3];
                // An accepted text must be exactly the uppercase two-digit hex form of its number,
                // so a lowercase or otherwise written form cannot pass.
                std::snprintf(expected, sizeof expected, "%02X", static_cast<unsigned>(*layout));
                EXPECT_EQ(std::string_view(text, 2), expected);
                EXPECT_LT(*layout, 42);
            }
        }
    }
    EXPECT_EQ(accepted, 42);
    EXPECT_EQ(layoutRecordNumber("0A"), 10);
    EXPECT_EQ(layoutRecordNumber("29"), 41);
    // Unlike layoutNumberFromText, this parser refuses single characters, A, and the special codes
    // 3E and 3F.
    for (const char* refused : {"0a", "5", "A", "2A", "3E", "3F", " 5", "05 ", "", "000"}) {
        EXPECT_EQ(layoutRecordNumber(refused), std::nullopt) << '"' << refused << '"';
    }
}

TEST(WriteLayoutRecord, AFileItCannotWriteIsLeftAsItWas) {
    TempDir dir;
    const LayoutColumns codes{};
    struct Case {
        const char* name;
        fs::path image;
    };
    const fs::path readOnly = test::writePatternImage(dir, 0x20010, "read-only.nes");
    // With every write bit removed, opening for writing fails, while the file can still be read
    // for the before copy.
    fs::permissions(readOnly, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::create_directory(dir / "folder.nes");
    const Case cases[] = {
        {"missing", dir / "missing.nes"},
        {"read-only", readOnly},
        {"one byte short of the table", test::writePatternImage(dir, kLayoutTableEnd - 1, "short.nes")},
        {"a folder", dir / "folder.nes"},
    };
    for (const Case& c : cases) {
        const bool isFile = fs::is_regular_file(c.image);
        const std::vector<std::uint8_t> before =
            isFile ? test::readFile(c.image) : std::vector<std::uint8_t>{};
        try {
            writeLayoutRecord(c.image, 0, codes, LayoutColumns{});
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ImageError& error) {
            // Each error must name the path that failed.
            EXPECT_NE(std::string(error.what()).find(c.image.string()), std::string::npos)
                << c.name << ": " << error.what();
        }
        if (isFile) {
            EXPECT_EQ(test::readFile(c.image), before) << c.name;
        } else {
            EXPECT_FALSE(fs::is_regular_file(c.image)) << c.name;
        }
    }
    // Record 42 gives out_of_range rather than the ImageError that a missing file gives, so the
    // number is checked before the file is touched.
    EXPECT_THROW(writeLayoutRecord(dir / "missing.nes", 42, codes, codes), std::out_of_range);
}

TEST(WriteLayoutRecord, WritesTheTwelveCodesOfItsRecordAndNothingElse) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x20010);
    const auto before = test::readFile(image);
    const LayoutColumns codes = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0x98};
    // The fourth argument is the record as it was before the edit, read fresh from the image here.
    writeLayoutRecord(image, 0x0A, codes, readLayoutRecord(image, 0x0A));
    std::map<std::size_t, std::uint8_t> expected;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        // Only codes that differ from the pattern byte already in place are expected, since
        // changedBytes reports differences only.
        if (codes[k] != before[0x16166 + k]) {
            expected[0x16166 + k] = codes[k];
        }
    }
    const auto after = test::readFile(image);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(test::changedBytes(before, after), expected);
    EXPECT_EQ(readLayoutRecord(image, 0x0A), codes);

    // The new codes are now what is on disk and the previous ones are codes, which match, so no
    // byte moves.
    writeLayoutRecord(image, 0x0A, readLayoutRecord(image, 0x0A), codes);
    EXPECT_EQ(test::readFile(image), after) << "writing back what was read changes nothing";
    // Record 42 is refused and the file stays as it was.
    EXPECT_THROW(writeLayoutRecord(image, 42, codes, codes), std::out_of_range);
    EXPECT_EQ(test::readFile(image), after);
}

}  // namespace
}  // namespace varnel
