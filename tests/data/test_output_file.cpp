// The files the editor makes of its own (texts, patches, map pictures) are tried against what could destroy
// a file: the output naming an image, a link to one, a FIFO, a device, a folder.

#include "romdata/output_file.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <future>
#include <iterator>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

const std::vector<std::uint8_t> kText = {'{', '}', '\n'};

std::vector<std::uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(OutputFile, WritesANewNameOrReplacesAFileWhole) {
    TempDir dir;
    writeOutputFile(dir / "new.json", kText, {}, "new.json");
    EXPECT_EQ(readFile(dir / "new.json"), kText);

    writeFile(dir / "old.json", std::vector<std::uint8_t>(1000, 'x'));
    fs::permissions(dir / "old.json", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writeOutputFile(dir / "old.json", kText, {}, "old.json");
    EXPECT_EQ(readFile(dir / "old.json"), kText);
    EXPECT_EQ(fs::status(dir / "old.json").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(OutputFile, ALinkStaysALinkToTheFileReplaced) {
    TempDir dir;
    writeFile(dir / "target.json", {'a'});
    fs::create_symlink(dir / "target.json", dir / "link.json");
    writeOutputFile(dir / "link.json", kText, {}, "link.json");
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_EQ(readFile(dir / "target.json"), kText);
}

TEST(OutputFile, RefusesAnImageByAnyNameWithNothingWritten) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x100, "image.nes");
    const fs::path other = test::writePatternImage(dir, 0x100, "other.nes");
    const std::vector<std::uint8_t> before = readFile(image);
    fs::create_symlink(image, dir / "link.nes");
    fs::create_hard_link(image, dir / "hard.nes");
    struct Case {
        fs::path output;
        std::vector<fs::path> inputs;
        const char* why;
    };
    const Case cases[] = {
        {image, {image}, "is the image"},
        {dir / "link.nes", {image}, "is the image"},
        {dir / "hard.nes", {image}, "is the image"},
        {other, {image}, "holds an iNES image"},
        {dir / "link.nes", {}, "holds an iNES image"},
    };
    for (const Case& c : cases) {
        try {
            writeOutputFile(c.output, kText, c.inputs, "OUT");
            ADD_FAILURE() << c.output << " was written";
        } catch (const OutputFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Nothing was written."), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(readFile(image), before);
    EXPECT_EQ(readFile(other), before);
    EXPECT_TRUE(fs::is_symlink(dir / "link.nes"));
}

TEST(OutputFile, AFifoIsWrittenIntoAndStaysAFifo) {
    TempDir dir;
    const fs::path fifo = dir / "p.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto reader = std::async(std::launch::async, [&] { return readAll(fifo); });
    writeOutputFile(fifo, kText, {}, "p.json");
    EXPECT_EQ(reader.get(), kText);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(OutputFile, AFullDeviceFailsAndStaysADevice) {
    if (!fs::is_character_file("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    EXPECT_THROW(writeOutputFile("/dev/full", kText, {}, "/dev/full"), OutputFileError);
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST(OutputFile, AFolderOrAMissingFolderIsRefused) {
    TempDir dir;
    EXPECT_THROW(writeOutputFile(dir.path(), kText, {}, "dir"), OutputFileError);
    EXPECT_THROW(writeOutputFile(dir / "missing" / "x.json", kText, {}, "x.json"), OutputFileError);
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

}  // namespace
}  // namespace varnel
