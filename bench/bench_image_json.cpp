// The text form of an image beside the least any program could pay for the same bytes. An export reads the
// image and writes its text to a file; its floor reads the same bytes of the image in one open and writes as
// many bytes to a file, synced. An import reads a text file and the image and writes the bytes that differ;
// its floor reads the same file and the same bytes of the image and writes the same bytes, synced. The whole
// image changes on every import: it takes the text of another image each time, in turns.
//
// The reading of a text in memory is held beside simdjson's DOM parse of the same text, the fastest reading
// of JSON there is, in the same turns.
//
// The image is VARNEL_BENCH_IMAGE when it names one, else the demo image; the benchmark works on copies.

#include "bench/floor_pairs.h"
#include "bench/import_write_pairs.h"
#include "romdata/image_data.h"
#include "romdata/json/image_json.h"
#include "tools/demo_image.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <simdjson.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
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

// The image the benchmark measures: a copy of VARNEL_BENCH_IMAGE, or the demo image.
Bytes benchImage() {
    const char* named = std::getenv("VARNEL_BENCH_IMAGE");
    if (named == nullptr || *named == '\0') {
        return demo::buildDemoImage();
    }
    std::error_code error;
    if (!fs::is_regular_file(named, error) || fs::file_size(named, error) < imageDataEnd()) {
        std::fprintf(stderr, "VARNEL_BENCH_IMAGE: %s is not an image with rooms, levels and layouts\n",
                     named);
        std::exit(2);
    }
    const std::string text = readText(named);
    return Bytes(text.begin(), text.end());
}

// Another image: the image with every byte of its rooms, levels and layouts drawn at random.
Bytes otherImage(Bytes bytes) {
    std::mt19937 random(0xB0B);
    for (std::uint64_t o = imageDataStart(); o < imageDataEnd(); ++o) {
        bytes[o] = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

using bench::registerPair;

// Only the export is held to the floor's target, and the reading of a text to its own; the parts beside them
// tell where the time goes. An import's floor is mostly the sync, which costs a few times more on one disk
// than on another, so that no ratio to it says much of the import.
void registerPart(const char* name, std::function<void()> operation, std::function<void()> floor) {
    registerPair(name, std::move(operation), std::move(floor), bench::Held::ForInformation);
}

// The reading and checking of a text, at most this many times simdjson's DOM parse of it.
constexpr double kParseTarget = 4.0;

// simdjson's DOM parse of `text`, with one parser kept for every turn, as simdjson is meant to be used.
std::function<void()> simdjsonParse(std::shared_ptr<const std::string> text) {
    auto parser = std::make_shared<simdjson::dom::parser>();
    return [parser, text] {
        simdjson::dom::element root;
        benchmark::DoNotOptimize(parser->parse(text->data(), text->size()).get(root));
        benchmark::DoNotOptimize(root);
    };
}

// `text` read, whether taken or refused.
void readOrRefuse(const std::string& text) {
    try {
        benchmark::DoNotOptimize(imageDataFromJson(text));
    } catch (const ImageJsonError& error) {
        benchmark::DoNotOptimize(error.what());
    }
}

// One object of `count` keys whose last key repeats the first.
std::string repeatedKey(std::size_t count) {
    std::string text = "{";
    for (std::size_t i = 0; i < count; ++i) {
        text += "\"key" + std::to_string(i) + "\": " + std::to_string(i) + ",\n";
    }
    return text + "\"key0\": 0}";
}

void registerParsing(const std::string& ours) {
    const auto text = std::make_shared<const std::string>(ours);
    registerPair(
        "parse and check", [text] { benchmark::DoNotOptimize(imageDataFromJson(*text)); },
        simdjsonParse(text), kParseTarget);
    registerPart(
        "nlohmann's parser alone",
        [text] {
            IgnoreEvents events;
            benchmark::DoNotOptimize(nlohmann::json::sax_parse(text->begin(), text->end(), &events));
        },
        simdjsonParse(text));
    // A refusal costs a second reading, by the reader that says where the text is at fault.
    const std::size_t lastRoom = ours.rfind("\"darkRoom\": false");
    if (lastRoom != std::string::npos) {
        auto refused = std::make_shared<std::string>(ours);
        refused->replace(lastRoom, std::string_view("\"darkRoom\": false").size(), "\"darkRoom\": 0");
        registerPart(
            "refused at its last room", [refused] { readOrRefuse(*refused); }, simdjsonParse(refused));
    }
    // Sorted, a repeated key costs n log n of the n keys of its object: each ratio stays near the other's.
    for (const std::size_t count : {std::size_t{7000}, std::size_t{14000}}) {
        auto repeated = std::make_shared<const std::string>(repeatedKey(count));
        registerPart(("a key repeated after " + std::to_string(count)).c_str(),
                     [repeated] { readOrRefuse(*repeated); }, simdjsonParse(repeated));
    }
}

void registerAll(const bench::BenchDir& dir) {
    const fs::path image = dir / "image.nes";
    const fs::path floorImage = dir / "floor.nes";
    const Bytes measured = benchImage();
    writeFile(image, measured.data(), measured.size());
    writeFile(floorImage, measured.data(), measured.size());
    const Bytes other = otherImage(measured);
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
    registerPart(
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
    registerParsing(ours);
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
