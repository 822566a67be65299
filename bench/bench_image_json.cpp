// The text form of an image beside the least any program could pay for the same bytes. An export reads the
// image and writes its text to a file; its floor reads the same bytes of the image in one open and writes as
// many bytes to a file, synced. An import reads a text file and the image and writes the bytes that differ;
// its floor reads the same file and the same bytes of the image and writes the same bytes, synced. The whole
// image changes on every import: it takes the text of another image each time, in turns.

#include "bench/floor_pairs.h"
#include "bench/import_write_pairs.h"
#include "romdata/image_data.h"
#include "romdata/json/image_json.h"
#include "tools/demo_image.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void writeFile(const fs::path& path, const void* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, data, size));
    ::fsync(fd);
    ::close(fd);
}

std::string readText(const fs::path& path) {
    std::string text(fs::file_size(path), '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::pread(fd, text.data(), text.size(), 0));
    ::close(fd);
    return text;
}

// The bytes of the image an export reads, in one open.
void readImageBytes(const fs::path& image, Bytes& out) {
    const int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::pread(fd, out.data(), out.size(), static_cast<off_t>(imageDataStart())));
    ::close(fd);
}

// A run of changed bytes, as the floor of an import writes them.
struct ByteRun {
    std::uint64_t offset = 0;
    Bytes bytes;
};

std::vector<ByteRun> runsOf(const std::vector<ChangedByte>& changes) {
    std::vector<ByteRun> runs;
    for (const ChangedByte& c : changes) {
        if (runs.empty() || runs.back().offset + runs.back().bytes.size() != c.offset) {
            runs.push_back({c.offset, {}});
        }
        runs.back().bytes.push_back(c.after);
    }
    return runs;
}

void writeRuns(const fs::path& image, const std::vector<ByteRun>& runs) {
    const int fd = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
    for (const ByteRun& run : runs) {
        benchmark::DoNotOptimize(
            ::pwrite(fd, run.bytes.data(), run.bytes.size(), static_cast<off_t>(run.offset)));
    }
    ::fsync(fd);
    ::close(fd);
}

// Takes every event of nlohmann's parser and does nothing with it: what reading the text costs before the
// import builds or checks anything.
struct IgnoreEvents {
    using Json = nlohmann::json;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(Json::number_integer_t) { return true; }
    bool number_unsigned(Json::number_unsigned_t) { return true; }
    bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
    bool string(Json::string_t&) { return true; }
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(Json::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t, const std::string&, const Json::exception&) { return false; }
};

// Another image: the demo image with every byte of its rooms, levels and layouts drawn at random.
Bytes otherImage() {
    Bytes bytes = demo::buildDemoImage();
    std::mt19937 random(0xB0B);
    for (std::uint64_t o = imageDataStart(); o < imageDataEnd(); ++o) {
        bytes[o] = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

using bench::registerPair;

// Only the export and the import are held to the target; the parts beside them tell where the time goes.
void registerPart(const char* name, std::function<void()> operation, std::function<void()> floor) {
    registerPair(name, std::move(operation), std::move(floor), bench::Held::ForInformation);
}

void registerAll(const bench::BenchDir& dir) {
    const fs::path image = dir / "image.nes";
    const fs::path floorImage = dir / "floor.nes";
    demo::writeDemoImage(image);
    demo::writeDemoImage(floorImage);
    const Bytes other = otherImage();
    writeFile(dir / "other.nes", other.data(), other.size());
    const std::string ours = exportImageJson(image);
    const std::string theirs = exportImageJson(dir / "other.nes");
    writeFile(dir / "ours.json", ours.data(), ours.size());
    writeFile(dir / "theirs.json", theirs.data(), theirs.size());

    auto bytes = std::make_shared<Bytes>(imageDataEnd() - imageDataStart());
    registerPair(
        "export",
        [image, out = dir / "out.json"] {
            const std::string text = exportImageJson(image);
            writeFile(out, text.data(), text.size());
        },
        [image, bytes, out = dir / "floor.json", same = std::make_shared<std::string>(ours.size(), ' ')] {
            readImageBytes(image, *bytes);
            writeFile(out, same->data(), same->size());
        });
    registerPart(
        "export, text only", [image] { benchmark::DoNotOptimize(exportImageJson(image)); },
        [image, bytes] { readImageBytes(image, *bytes); });

    // Both sides take the other image's text, then their own again: every import writes the whole image.
    auto texts =
        std::make_shared<std::array<fs::path, 2>>(std::array{dir / "theirs.json", dir / "ours.json"});
    const std::vector<ChangedByte> toTheirs = importImageJson(image, theirs);
    const std::vector<ChangedByte> toOurs = importImageJson(image, ours);
    std::printf("An import of the other image writes %zu bytes in %zu runs.\n", toTheirs.size(),
                runsOf(toTheirs).size());
    auto runs =
        std::make_shared<std::array<std::vector<ByteRun>, 2>>(std::array{runsOf(toTheirs), runsOf(toOurs)});
    // Which of the two texts the image holds now (0 theirs, 1 ours), whichever pair last wrote it and however
    // many times the library chose to run each.
    auto holds = std::make_shared<std::size_t>(1);
    registerPair(
        "import",
        [image, texts, holds] {
            *holds ^= 1;
            benchmark::DoNotOptimize(importImageJson(image, readText((*texts)[*holds])));
        },
        [floorImage, texts, runs, bytes, turn = std::make_shared<int>(0)] {
            benchmark::DoNotOptimize(readText((*texts)[static_cast<std::size_t>(*turn)]));
            readImageBytes(floorImage, *bytes);
            writeRuns(floorImage, (*runs)[static_cast<std::size_t>(*turn)]);
            *turn ^= 1;
        });
    // The writing alone: the data in memory, the bytes in the file checked and written run by run.
    auto datas = std::make_shared<std::array<ImageData, 2>>(
        std::array{imageDataFromJson(theirs), imageDataFromJson(ours)});
    registerPart(
        "writeImageData",
        [image, datas, holds] {
            const std::size_t before = *holds;
            *holds ^= 1;
            benchmark::DoNotOptimize(writeImageData(image, (*datas)[*holds], (*datas)[before]));
        },
        [floorImage, runs, turn = std::make_shared<int>(0)] {
            writeRuns(floorImage, (*runs)[static_cast<std::size_t>(*turn)]);
            *turn ^= 1;
        });
    registerPart(
        "import, nothing to write",
        [image, texts, holds] {
            benchmark::DoNotOptimize(importImageJson(image, readText((*texts)[*holds])));
        },
        [image, text = dir / "ours.json", bytes] {
            benchmark::DoNotOptimize(readText(text));
            readImageBytes(image, *bytes);
        });
    registerPart(
        "parse and check", [ours] { benchmark::DoNotOptimize(imageDataFromJson(ours)); },
        [image, bytes] { readImageBytes(image, *bytes); });
    registerPart(
        "nlohmann's parser alone",
        [ours] {
            IgnoreEvents events;
            benchmark::DoNotOptimize(nlohmann::json::sax_parse(ours.begin(), ours.end(), &events));
        },
        [image, bytes] { readImageBytes(image, *bytes); });
}

}  // namespace
}  // namespace varnel

int main(int argc, char** argv) {
    const varnel::bench::BenchDir dir;
    return varnel::bench::runPairs(argc, argv, 1.5, [&dir] {
        varnel::registerAll(dir);
        varnel::bench::registerImportWrites(dir);
    });
}
