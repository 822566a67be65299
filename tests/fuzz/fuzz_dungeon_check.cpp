// The dungeon check on any room sets and level records, in memory and in image files of any length and
// header. The input is three control bytes (the file's length and header), then the bytes of the four room
// sets, then the 18 level records (first quest levels 1-9, then the second quest's); whatever it does not
// reach holds zeros.

#include "romdata/check/dungeon_check.h"
#include "romdata/check/dungeon_reach.h"
#include "romdata/image_access.h"
#include "romdata/room_set_cache.h"
#include "tests/fuzz/fuzzing.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

using varnel::fuzz::require;

namespace {

using namespace varnel;

constexpr std::array<std::uint8_t, 16> kHeader = {'N', 'E', 'S', 0x1A, 8, 0, 0x12};

std::vector<std::uint8_t> imageFrom(fuzz::FuzzInput& in) {
    std::vector<std::uint8_t> image(kDungeonBytesEnd);
    std::copy(kHeader.begin(), kHeader.end(), image.begin());
    const auto sets = in.bytes(kRoomSetBlockEnd - kRoomSetBlockStart);
    std::copy(sets.begin(), sets.end(), image.begin() + kRoomSetBlockStart);
    for (int quest = 1; quest <= 2; ++quest) {
        for (int level = 1; level <= 9; ++level) {
            const auto record = in.bytes(kLevelRecordSize);
            std::copy(record.begin(), record.end(), image.begin() + levelRecordBase(quest, level));
        }
    }
    return image;
}

void requireInRange(const std::vector<DungeonFinding>& findings) {
    int lastSet = 1;
    for (const DungeonFinding& f : findings) {
        require(f.set >= lastSet && f.set <= kRoomSetCount, "findings come set by set, sets 1-4");
        lastSet = f.set;
        require(!f.room || *f.room < kRoomsPerSet, "a finding's room is on the grid");
        require(!f.side || f.room, "a side only with its room");
        if (f.level) {
            require(f.level->quest == questOfRoomSet(f.set) && roomSetHoldsLevel(f.set, f.level->level),
                    "a level finding names a level of its set");
            require(!f.side, "a level finding names no side");
        } else {
            require(f.room.has_value(), "a finding that is not about a level names its room");
        }
        if (f.side) {
            const bool offGrid = !neighbourRoom(*f.room, *f.side);
            require(f.severity == (offGrid ? Severity::Warning : Severity::Note),
                    "a side leads off the grid in a warning, into a room in a note");
        }
        require(!f.sentence.empty() && !compilerLine("x", f).empty(), "every finding reads as a sentence");
    }
}

// Writes the image with the input's choice of length and header, checks it from the file and requires the
// findings held in memory, or a refusal naming the file when it is one the editor could not edit.
void checkFile(std::uint8_t control, std::uint16_t length, const std::vector<std::uint8_t>& image,
               const std::vector<DungeonFinding>& expected, const fuzz::FuzzImage& file) {
    std::vector<std::uint8_t> bytes = image;
    switch (control % 4) {
        case 0:
            bytes.resize(length % (kDungeonBytesEnd + 1));
            break;
        case 1:
            bytes.resize(kDungeonBytesEnd + control);
            break;
        case 2:
            bytes[control % kHeader.size()] ^= static_cast<std::uint8_t>(1U << (control >> 4U & 7U));
            break;
        default:
            break;
    }
    {
        std::ofstream out(file.path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        require(static_cast<bool>(out), "the fuzz image could be written");
    }
    const bool editable = bytes.size() >= kDungeonBytesEnd &&
                          std::equal(kHeader.begin(), kHeader.begin() + 4, bytes.begin()) &&
                          (bytes[6] & 0x04) == 0;
    try {
        const auto findings = checkDungeonImage(file.path());
        require(editable, "only an image the editor could edit is checked");
        require(findings == expected, "the file gives the findings of its bytes");
    } catch (const ImageError& e) {
        require(!editable && fuzz::namesFile(e.what(), file.path()), "a refusal names the file");
    }
    require(file.read() == bytes, "the check never writes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzImage file;
    fuzz::FuzzInput in(data, size);
    const std::uint8_t control = in.byte();
    const std::uint16_t length = in.word();
    const std::vector<std::uint8_t> image = imageFrom(in);

    const auto findings = checkDungeons(image);
    requireInRange(findings);
    const FindingCounts counts = countFindings(findings);
    require(counts.errors + counts.warnings + counts.notes == static_cast<int>(findings.size()),
            "every finding is counted once");

    checkFile(control, length, image, findings, file);
    return 0;
}
