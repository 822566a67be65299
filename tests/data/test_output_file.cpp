// The files the editor makes of its own (texts, patches, map pictures) are tried against what could destroy
// a file: the output naming an image, a link to one, a FIFO, a device, a folder.

#include "romdata/output_file.h"
#include "tests/support/image_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <iterator>
#include <optional>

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

// A link whose file does not exist yet makes that file, and stays the link the user made.
TEST(OutputFile, ALinkToAMissingFileMakesTheFileAndStaysALink) {
    TempDir dir;
    fs::create_directories(dir / "texts");
    fs::create_symlink("texts/new.json", dir / "relative.json");
    fs::create_symlink(dir / "texts" / "absolute.json", dir / "absolute.json");
    fs::create_symlink("relative.json", dir / "chain.json");
    const struct {
        fs::path link;
        fs::path target;
    } cases[] = {
        {dir / "relative.json", dir / "texts" / "new.json"},
        {dir / "absolute.json", dir / "texts" / "absolute.json"},
        {dir / "chain.json", dir / "texts" / "new.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        fs::remove(c.target);
        writeOutputFile(c.link, kText, {}, "link");
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(readFile(c.target), kText);
    }
}

// /dev/stdout and /dev/fd/N name the descriptors the process was given: written where they stand, never
// opened anew from the start of their file nor replaced.
TEST(OutputFile, TheProcesssOwnDescriptorsAreWrittenWhereTheyStand) {
    TempDir dir;
    writeFile(dir / "log.txt", {'o', 'l', 'd', '\n'});
    const int fd = ::open((dir / "log.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct stat before {};
    ASSERT_EQ(::fstat(fd, &before), 0);
    for (const std::string& name : {"/dev/fd/" + std::to_string(fd), "/proc/self/fd/" + std::to_string(fd)}) {
        writeOutputFile(name, kText, {}, name);
    }
    ::close(fd);
    EXPECT_EQ(readFile(dir / "log.txt"),
              (std::vector<std::uint8_t>{'o', 'l', 'd', '\n', '{', '}', '\n', '{', '}', '\n'}));
    struct stat after {};
    ASSERT_EQ(::stat((dir / "log.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";

    EXPECT_THROW(writeOutputFile("/dev/fd/987654", kText, {}, "closed"), OutputFileError);
}

// A descriptor standing on an image, opened for writing only as a shell's >> opens it, or on one of the
// inputs, is refused before a byte goes out.
TEST(OutputFile, ADescriptorOnAnImageIsRefused) {
    TempDir dir;
    const fs::path image = test::writePatternImage(dir, 0x100, "image.nes");
    const std::vector<std::uint8_t> before = readFile(image);
    for (const int flags : {O_WRONLY | O_APPEND, O_RDWR}) {
        const int fd = ::open(image.c_str(), flags | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        for (const std::vector<fs::path>& inputs : {std::vector<fs::path>{}, std::vector<fs::path>{image}}) {
            try {
                writeOutputDescriptor(fd, kText, inputs, "standard output");
                ADD_FAILURE() << "written into the image";
            } catch (const OutputFileError& e) {
                EXPECT_NE(std::string(e.what()).find("Nothing was written."), std::string::npos) << e.what();
            }
        }
        ::close(fd);
    }
    EXPECT_EQ(readFile(image), before);
}

// A full device at a path the test may lose. Run as root, a writer that renamed over the device it was given
// would replace /dev/full for the whole machine, so root gets a node of its own in the test's folder.
std::optional<fs::path> fullDevice(const TempDir& dir) {
    if (::geteuid() != 0) {
        return fs::is_character_file("/dev/full") ? std::optional<fs::path>("/dev/full") : std::nullopt;
    }
    const fs::path node = dir / "full";
    if (::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) {
        return std::nullopt;
    }
    const int fd = ::open(node.c_str(), O_WRONLY | O_CLOEXEC);  // fails where the folder is mounted nodev
    if (fd < 0) {
        return std::nullopt;
    }
    ::close(fd);
    return node;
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
    TempDir dir;
    const std::optional<fs::path> device = fullDevice(dir);
    if (!device) {
        GTEST_SKIP() << "no full device here";
    }
    EXPECT_THROW(writeOutputFile(*device, kText, {}, "full"), OutputFileError);
    EXPECT_TRUE(fs::is_character_file(*device));
}

TEST(OutputFile, AFolderOrAMissingFolderIsRefused) {
    TempDir dir;
    EXPECT_THROW(writeOutputFile(dir.path(), kText, {}, "dir"), OutputFileError);
    EXPECT_THROW(writeOutputFile(dir / "missing" / "x.json", kText, {}, "x.json"), OutputFileError);
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

}  // namespace
}  // namespace varnel
