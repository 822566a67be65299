// The level record format and the map codec on any bytes, the captions on any text, and a level record read
// and written on fuzzed image files.

#include "romdata/image_access.h"
#include "romdata/level_record.h"
#include "tests/fuzz/fuzzing.h"

#include <algorithm>
#include <array>

using varnel::fuzz::require;

namespace {

using namespace varnel;

// Takes kLevelRecordSize bytes from the input and zero-fills whatever the input cannot supply.
std::array<std::uint8_t, kLevelRecordSize> recordBytesFrom(fuzz::FuzzInput& in) {
    std::array<std::uint8_t, kLevelRecordSize> bytes{};
    const auto taken = in.bytes(bytes.size());
    std::copy(taken.begin(), taken.end(), bytes.begin());
    return bytes;
}

// Parses fuzzed bytes, stores the record over a second, independent set of fuzzed bytes, and
// checks the map codec both ways.
void formatRoundTrips(fuzz::FuzzInput& in) {
    const auto bytes = recordBytesFrom(in);
    const LevelRecord record = parseLevelRecord(bytes);
    // The target is filled with other fuzzed bytes, so a byte that store wrongly leaves alone or
    // wrongly overwrites differs from the expected one.
    auto stored = recordBytesFrom(in);
    const auto untouched = stored;
    storeLevelRecord(record, stored);
    for (std::size_t i = 0; i < kLevelRecordSize; ++i) {
        // Offsets 4, 5, 8 and 9 belong to the game. Store must keep them as they were and copy
        // every other byte from the parsed source.
        const bool gameOwn = i == 4 || i == 5 || i == 8 || i == 9;
        require(stored[i] == (gameOwn ? untouched[i] : bytes[i]),
                "store puts back what parse took, and only that");
    }
    require(parseLevelRecord(stored) == record, "parse(store(record)) == record");

    const MapCells cells = decodeMapDisplay(record.map);
    require(encodeMapDisplay(cells) == record.map, "encodeMapDisplay(decodeMapDisplay(b)) == b");
    for (int column = 0; column < kMapColumns; ++column) {
        // Column c's top-row cell is index c of the cells. For example, map byte 0x80 in column 3
        // makes cells[3] true and 0x7F makes it false.
        const unsigned top = record.map[static_cast<std::size_t>(column)] & 0x80U;
        require(cells[static_cast<std::size_t>(column)] == (top != 0), "bit 7 of a map byte is the top row");
    }
    MapCells drawn{};
    // Cell i takes bit i%8 of byte i/8, least significant first. For example, cell 10 is bit 2 of
    // byte 1. When input runs short, the remaining cells stay false.
    const auto bits = in.bytes(drawn.size() / 8);
    for (std::size_t i = 0; i < bits.size() * 8; ++i) {
        drawn[i] = (static_cast<unsigned>(bits[i / 8]) >> (i % 8) & 1U) != 0;
    }
    require(decodeMapDisplay(encodeMapDisplay(drawn)) == drawn, "a drawn map survives encode and decode");
}

void captionsRoundTrip(fuzz::FuzzInput& in) {
    const std::string text = in.text(32);
    // Only text that parses as a caption is checked, so only a parse must regenerate the exact
    // text.
    if (const auto level = levelFromCaption(text)) {
        require(levelCaption(level->quest, level->level) == text, "a caption names exactly one level");
    }
    // Quest 1 to 2 and level 1 to 9 cover every caption levelCaption is asked for.
    const int quest = in.byte() % 2 + 1;
    const int level = in.byte() % 9 + 1;
    require(levelFromCaption(levelCaption(quest, level)) == LevelId{quest, level},
            "every caption reads back");
}

// Reads and writes one level's record in a fuzzed image, then checks that the write changed only
// that record's editor-owned bytes.
void fileRoundTrips(fuzz::FuzzInput& in, fuzz::FuzzImage& image) {
    const int quest = in.byte() % 2 + 1;
    const int level = in.byte() % 9 + 1;
    const std::uint32_t base = levelRecordBase(quest, level);
    const auto wanted = recordBytesFrom(in);
    const LevelRecord written = parseLevelRecord(wanted);
    // The file's bytes from base onward come from the rest of the input. Its length is chosen
    // around base + kLevelRecordSize.
    const std::vector<std::uint8_t> before = image.write(in, base, base + kLevelRecordSize);
    const bool fits = before.size() >= base + kLevelRecordSize;

    try {
        const LevelRecord read = readLevelRecord(image.path(), quest, level);
        require(fits, "a record beyond the end of the file is not read");
        // The bytes are parsed straight from the image buffer, not from the file, so a read that
        // reaches the wrong offset is caught.
        require(read == parseLevelRecord(std::span<const std::uint8_t, kLevelRecordSize>(before.data() + base,
                                                                                         kLevelRecordSize)),
                "the record read is the file's bytes");
    } catch (const ImageError& e) {
        require(!fits && fuzz::namesFile(e.what(), image.path()), "only a short file fails, naming the file");
    }

    // In a short file this stays default-constructed.
    LevelRecord onDisk;  // what the editor would have read there
    if (fits) {
        onDisk = parseLevelRecord(
            std::span<const std::uint8_t, kLevelRecordSize>(before.data() + base, kLevelRecordSize));
    }
    try {
        writeLevelRecord(image.path(), quest, level, written, onDisk);
        require(fits, "a record beyond the end of the file is not written");
    } catch (const ImageError& e) {
        require(!fits && fuzz::namesFile(e.what(), image.path()), "only a short file fails, naming the file");
    }
    const std::vector<std::uint8_t> after = image.read();
    require(after.size() == before.size(), "a save never changes the file's length");
    require(fits ? fuzz::sameOutside(before, after, base, base + kLevelRecordSize) : after == before,
            "a save changes nothing outside its record");
    // Checked only when the record fits. Otherwise the file must be unchanged, which was checked
    // above.
    for (std::size_t k = 0; fits && k < kLevelRecordSize; ++k) {
        const bool gameOwn = k == 4 || k == 5 || k == 8 || k == 9;
        require(after[base + k] == (gameOwn ? before[base + k] : wanted[k]),
                "a save writes the editor's record bytes and keeps the game's");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzImage image;
    fuzz::FuzzInput in(data, size);
    formatRoundTrips(in);
    captionsRoundTrip(in);
    fileRoundTrips(in, image);
    return 0;
}
