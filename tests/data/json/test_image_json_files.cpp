// The text form of an image against image files: any image at all carries over into another byte for byte,
// and an import writes over neither another program's change nor the end of a short file.

#include "romdata/image_access.h"
#include "romdata/json/image_json.h"
#include "romdata/level_record.h"
#include "tests/support/image_fixture.h"
#include "tools/demo_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using Bytes = std::vector<std::uint8_t>;
using Changes = std::map<std::size_t, std::uint8_t>;

std::size_t levelByte(int quest, int level, std::size_t k) {
    return levelRecordBase(quest, level) + k;
}

// Every byte an import may write: the room sets, the layout table, and each level record but its bytes 4, 5,
// 8 and 9, which are the game's.
std::vector<std::size_t> editorBytes() {
    std::vector<std::size_t> offsets;
    for (std::size_t o = 0x160EE; o < 0x162E6; ++o) {
        offsets.push_back(o);
    }
    for (std::size_t o = 0x18710; o < 0x19310; ++o) {
        offsets.push_back(o);
    }
    for (int quest = 1; quest <= 2; ++quest) {
        for (int level = 1; level <= 9; ++level) {
            for (std::size_t k = 0; k < 38; ++k) {
                if (k != 4 && k != 5 && k != 8 && k != 9) {
                    offsets.push_back(levelByte(quest, level, k));
                }
            }
        }
    }
    return offsets;
}

Changes asChanges(const std::vector<ChangedByte>& changes, const Bytes& before) {
    Changes map;
    for (const ChangedByte& c : changes) {
        EXPECT_EQ(c.before, before.at(c.offset)) << "at " << offsetText(c.offset);
        map[static_cast<std::size_t>(c.offset)] = c.after;
    }
    return map;
}

// Another program's change where the import writes is refused, with nothing written; one beside it is kept.
TEST(ImageJsonFile, AnImportRefusesToWriteOverAnotherProgramsChange) {
    TempDir dir;
    const fs::path image = test::writeDemoImage(dir);
    const Bytes before = test::readFile(image);
    const ImageData onDisk = readImageData(image);
    ImageData wanted = onDisk;
    wanted.levels[1][2].boss ^= 0xFF;  // level 3 of the second quest
    Bytes theirs = before;
    theirs.at(levelByte(2, 3, 5)) ^= 0x01;  // the game's byte, which the import does not write
    test::writeFile(image, theirs);
    ASSERT_EQ(writeImageData(image, wanted, onDisk).size(), 1U);
    Changes expected{{levelByte(2, 3, 5), theirs.at(levelByte(2, 3, 5))},
                     {levelByte(2, 3, 21), wanted.levels[1][2].boss}};
    EXPECT_EQ(test::changedBytes(before, test::readFile(image)), expected);

    theirs = test::readFile(image);
    theirs.at(levelByte(2, 3, 21)) ^= 0x01;
    test::writeFile(image, theirs);
    wanted.levels[1][2].compass ^= 0xFF;
    try {
        writeImageData(image, wanted, onDisk);
        ADD_FAILURE() << "written";
    } catch (const ImageError& error) {
        EXPECT_NE(
            std::string(error.what())
                .find("Level 3 of the second quest in " + image.string() + " was changed by another program"),
            std::string::npos)
            << error.what();
    }
    EXPECT_EQ(test::readFile(image), theirs);
}

// Any bytes at all in the regions, not only the values the windows write.
Bytes randomImage(std::mt19937& random) {
    Bytes bytes = demo::buildDemoImage();
    std::uniform_int_distribution<unsigned> byte(0, 255);
    for (std::size_t o = 0x16000; o < 0x19D00; ++o) {
        bytes[o] = static_cast<std::uint8_t>(byte(random));
    }
    return bytes;
}

TEST(ImageJsonProperty, AnyImageImportsIntoItselfUnchangedAndIntoAnotherExactly) {
    std::mt19937 random(0x1A6E);
    const std::vector<std::size_t> owned = editorBytes();
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        TempDir dir;
        const Bytes a = randomImage(random);
        const Bytes b = randomImage(random);
        test::writeFile(dir / "a.nes", a);
        test::writeFile(dir / "b.nes", b);
        const std::string textA = exportImageJson(dir / "a.nes");
        EXPECT_TRUE(importImageJson(dir / "a.nes", textA).empty());
        EXPECT_EQ(test::readFile(dir / "a.nes"), a);

        const std::vector<ChangedByte> changes = importImageJson(dir / "b.nes", textA);
        Bytes expected = b;
        for (const std::size_t o : owned) {
            expected[o] = a[o];
        }
        const Bytes after = test::readFile(dir / "b.nes");
        EXPECT_EQ(after, expected);
        EXPECT_EQ(asChanges(changes, b), test::changedBytes(b, after));
        EXPECT_EQ(exportImageJson(dir / "b.nes"), textA);
    }
}

TEST(ImageJsonFile, AShortImageIsRefusedNamingTheFileAndWhatIsMissing) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x19C3A);  // one byte short of level 9's map
    for (const auto& run : std::vector<std::function<void()>>{
             [&] { exportImageJson(image); },
             [&] { importImageJson(image, exportImageJson(test::writeDemoImage(dir))); }}) {
        try {
            run();
            ADD_FAILURE() << "accepted";
        } catch (const ImageError& error) {
            EXPECT_NE(std::string(error.what())
                          .find(image.string() + " is too short for the rooms, levels and layouts"),
                      std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(test::readFile(image).size(), 0x19C3AU);
}

}  // namespace
}  // namespace varnel
