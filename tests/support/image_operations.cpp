/*
 * Builds the operations on image files that the fault tests run, each made fresh by a factory. An
 * Operation carries a name, a flag that is true for writers, the offset just past the last byte it
 * touches, a function that runs it on a path and a function that snapshots the object it works on
 * as bytes. Both functions capture the same shared objects, so the snapshot sees whatever the run
 * did to them in memory. The objects start out filled with values the tests can tell apart from
 * what a pattern image holds. Writers are handed the pattern bytes as the file's current content,
 * because the cases run on pattern images.
 */
#include "tests/support/image_operations.h"

#include "romdata/image_data.h"
#include "romdata/json/image_json.h"
#include "romdata/layout_table.h"
#include "romdata/level_record.h"
#include "romdata/patches/patch_files.h"
#include "romdata/room_set_cache.h"
#include "tests/support/image_fixture.h"

#include <memory>

namespace varnel::test {

namespace {

namespace fs = std::filesystem;

// An operation with the object it works on, made fresh for each run. What that object holds in memory must
// not change when the operation fails.

// The bytes the cases' pattern images hold at a place, which is what a writer last read there.
template <std::size_t N>
std::array<std::uint8_t, N> patternAt(std::uint64_t offset) {
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) {
        bytes[i] = patternByte(offset + i);
    }
    return bytes;
}

// A cache whose cells differ from any image's bytes, so a load that changed it shows. It has read the set
// from a pattern image of its own, so a save finds the file as it knows it.
std::shared_ptr<RoomSetCache> filledCache(int set) {
    // The cache first loads a 0x20000-byte pattern image from a folder that is removed at the end
    // of the block; only the loaded data stays. Each cell is then overwritten with room*3 +
    // table*41 + 0x5A; for room 2, table 1 that is 6 + 41 + 90 = 0x89.
    auto cache = std::make_shared<RoomSetCache>();
    cache->setRoomSet(static_cast<std::int16_t>(set));
    {
        const TempDir dir;
        cache->load(writePatternImage(dir, 0x20000));
    }
    for (std::int16_t room = 0; room < RoomSetCache::kCells; ++room) {
        const auto cell = [room](int table) {
            return static_cast<std::uint8_t>(room * 3 + table * 41 + 0x5A);
        };
        cache->resetRoom(room, cell(0), cell(1), cell(2), cell(3), cell(4), cell(5));
    }
    return cache;
}

// Each cell's record bytes in room order, so any changed cell shows in the comparison.
Bytes cacheState(const RoomSetCache& cache) {
    Bytes bytes;
    for (std::int16_t room = 0; room < RoomSetCache::kCells; ++room) {
        const RoomRecordBytes record = recordBytes(cache.room(room));
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

std::uint64_t setEnd(int set) {
    // The set's block is taken to end kRoomSetSize bytes after the start of its "NS" table.
    return *roomTableStart(set, "NS") + kRoomSetSize;
}

Operation saveAllRooms(int set) {
    auto cache = filledCache(set);
    return {"SaveAllRooms of set " + std::to_string(set), true, setEnd(set),
            [cache](const fs::path& p) { cache->SaveAllRooms(p); }, [cache] { return cacheState(*cache); }};
}

Operation loadRoomSet(int set) {
    auto cache = filledCache(set);
    return {"load of set " + std::to_string(set), false, setEnd(set),
            [cache](const fs::path& p) { cache->load(p); }, [cache] { return cacheState(*cache); }};
}

Operation writeRoom(int set, std::int16_t room) {
    // The record to write has fixed bytes. onDisk is what a pattern image holds for this room in
    // each table, so the writer sees a file that matches what it is told.
    auto record = std::make_shared<RoomRecord>(recordFromBytes({0xA6, 0x80, 0x86, 0xD2, 0xE3, 0x25}));
    RoomRecordBytes onDisk{};
    for (std::size_t t = 0; t < onDisk.size(); ++t) {
        onDisk[t] = patternByte(*roomTableStart(set, kRoomTableNames[t]) + static_cast<std::uint64_t>(room));
    }
    return {"writeRoomRecord of room " + std::to_string(room) + " of set " + std::to_string(set), true,
            setEnd(set),
            [=](const fs::path& p) { writeRoomRecord(p, set, room, *record, recordFromBytes(onDisk)); },
            [record] {
                const RoomRecordBytes bytes = recordBytes(*record);
                return Bytes(bytes.begin(), bytes.end());
            }};
}

Bytes levelState(const LevelRecord& record) {
    // The record stored in its on-disk form, so every field takes part in the comparison.
    Bytes bytes(kLevelRecordSize, 0);
    storeLevelRecord(record, std::span<std::uint8_t, kLevelRecordSize>(bytes.data(), kLevelRecordSize));
    return bytes;
}

std::shared_ptr<LevelRecord> filledLevel() {
    auto record = std::make_shared<LevelRecord>();
    record->itemTiles = {0xA1, 0xA2, 0xA3, 0xA4};
    record->entrance = 0x73;
    record->compass = 0x2C;
    record->levelNumber = 0x09;
    record->stairs = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x7F, 0x0E, 0xFF};
    record->boss = 0x45;
    record->map = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF,
                   0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01, 0xAA};
    return record;
}

std::string levelName(int quest, int level) {
    return "quest " + std::to_string(quest) + " level " + std::to_string(level);
}

Operation writeLevel(int quest, int level) {
    auto record = filledLevel();
    return {"writeLevelRecord of " + levelName(quest, level), true,
            levelRecordBase(quest, level) + kLevelRecordSize,
            [=](const fs::path& p) {
                // The pattern bytes at the record's offset stand for the record as last read from
                // the file.
                const auto onDisk = patternAt<kLevelRecordSize>(levelRecordBase(quest, level));
                writeLevelRecord(p, quest, level, *record, parseLevelRecord(onDisk));
            },
            [record] { return levelState(*record); }};
}

Operation readLevel(int quest, int level) {
    auto record = filledLevel();
    return {"readLevelRecord of " + levelName(quest, level), false,
            levelRecordBase(quest, level) + kLevelRecordSize,
            [=](const fs::path& p) { *record = readLevelRecord(p, quest, level); },
            [record] { return levelState(*record); }};
}

Operation writeLayout(int layout) {
    auto codes = std::make_shared<LayoutColumns>(
        LayoutColumns{0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B});
    return {"writeLayoutRecord of layout " + std::to_string(layout), true, kLayoutTableEnd,
            [=](const fs::path& p) {
                writeLayoutRecord(p, layout, *codes,
                                  patternAt<kColumnsPerLayout>(layoutRecordOffset(layout)));
            },
            [codes] { return Bytes(codes->begin(), codes->end()); }};
}

Operation readLayout(const char* text) {
    auto reader = std::make_shared<LayoutReader>();
    reader->readLayout({}, "3E");  // a flag that a failed read must leave alone; touches no file
    return {std::string("readLayout of \"") + text + "\"", false, kLayoutTableEnd,
            [=](const fs::path& p) { reader->readLayout(p, text); },
            [reader] {
                // The snapshot holds every column the reader hands back, then its special-layout
                // flag.
                Bytes bytes;
                for (std::int16_t cell = 0; cell <= kColumnsPerLayout; ++cell) {
                    bytes.push_back(reader->getLayoutColumn(cell));
                }
                bytes.push_back(static_cast<std::uint8_t>(reader->getSpecialLayout()));
                return bytes;
            }};
}

Operation readAttribute(std::int16_t room, std::string_view table, std::int16_t set) {
    // 0xEE is what the value holds if the read never stores into it.
    auto value = std::make_shared<std::uint8_t>(0xEE);
    return {"readRoomAttribute of room " + std::to_string(room) + " " + std::string(table) + " of set " +
                std::to_string(set),
            false, *roomTableStart(set, table) + static_cast<std::uint64_t>(room) + 1,
            [=](const fs::path& p) { *value = readRoomAttribute(p, room, table, set); },
            [value] { return Bytes{*value}; }};
}

using PatchRuns = std::vector<std::pair<int, int>>;  // first offset and count of each run
// Each run of a set is inverted in the modified image; the last run, 0x19000 + 0x100, ends at
// kPatchEnd.
const PatchRuns kNearRuns = {{0x18720, 5}, {0x18727, 1}, {0x19000, 0x100}};
// Too far apart for one read of the writer's compare.
const PatchRuns kFarRuns = {{0x20, 3}, {0x10040, 2}, {0x19000, 0x100}};

// A patch of a pattern image of `size` bytes; the last run of each set of runs ends at 0x19100.
std::vector<std::uint8_t> patternPatch(std::size_t size, const PatchRuns& runs = kNearRuns) {
    std::vector<std::uint8_t> original(size);
    for (std::size_t i = 0; i < size; ++i) {
        original[i] = patternByte(i);
    }
    std::vector<std::uint8_t> modified = original;
    for (const auto& [first, count] : runs) {
        for (int i = 0; i < count; ++i) {
            // XOR with 0xFF changes every byte of a run, so each offset in a run becomes a change
            // in the patch.
            modified.at(static_cast<std::size_t>(first + i)) ^= 0xFF;
        }
    }
    return makePatch(PatchFormat::Ips, original, modified);
}
constexpr std::uint64_t kPatchEnd = 0x19100;

Bytes planState(const PatchPlan& plan) {
    // The format comes first, then for each change its offset as four bytes, low byte first,
    // followed by its before and after bytes.
    Bytes bytes{static_cast<std::uint8_t>(plan.format)};
    for (const ByteChange& change : plan.changes) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(change.offset >> shift));
        }
        bytes.insert(bytes.end(), change.before.begin(), change.before.end());
        bytes.insert(bytes.end(), change.after.begin(), change.after.end());
    }
    return bytes;
}

// A plan that differs from any the patch makes, so a read that changed it shows.
std::shared_ptr<PatchPlan> filledPlan() {
    return std::make_shared<PatchPlan>(PatchPlan{PatchFormat::Bps, {{7, {1, 2}, {3, 4}}}});
}

Operation planPatchOperation() {
    auto plan = filledPlan();
    // The patch is made against a 0x20010-byte pattern image.
    auto patch = std::make_shared<std::vector<std::uint8_t>>(patternPatch(0x20010));
    return {"planPatch of an IPS patch", false, kPatchEnd,
            [=](const fs::path& p) { *plan = planPatch(p, *patch, "edit.ips"); },
            [plan] { return planState(*plan); }};
}

Operation writePatchOperation(const PatchRuns& runs, const std::string& name) {
    auto plan = filledPlan();
    {
        // The plan is made against a pattern image of the same size in a throwaway folder. This
        // way the writer later finds the pattern bytes the plan records as its before values.
        const TempDir dir;
        const fs::path image = writePatternImage(dir, 0x20010);
        *plan = planPatch(image, patternPatch(0x20010, runs), "edit.ips");
    }
    return {name, true, kPatchEnd, [plan](const fs::path& p) { writePatchChanges(p, *plan); },
            [plan] { return planState(*plan); }};
}

// What an import writes into a pattern image: the demo image's rooms, levels and layouts, which differ from
// the pattern almost everywhere, so that every run the import writes is long and many.
ImageData imageDataOf(const std::function<fs::path(const TempDir&)>& write) {
    // The folder goes when this returns; the data read from it stays in memory.
    const TempDir dir;
    return readImageData(write(dir));
}

Operation writeImage() {
    auto data = std::make_shared<ImageData>(imageDataOf([](const TempDir& d) { return writeDemoImage(d); }));
    // The pattern image's own data, given to the writer as what the file holds now.
    auto onDisk = std::make_shared<ImageData>(
        imageDataOf([](const TempDir& d) { return writePatternImage(d, 0x20000); }));
    auto changes = std::make_shared<std::vector<ChangedByte>>();
    return {"writeImageData", true, imageDataEnd(),
            [=](const fs::path& p) { *changes = writeImageData(p, *data, *onDisk); },
            [changes] {
                Bytes bytes;
                // Each change is stored as a four-byte offset, low byte first, followed by its old
                // and new byte.
                for (const ChangedByte& c : *changes) {
                    for (int shift = 0; shift < 32; shift += 8) {
                        bytes.push_back(static_cast<std::uint8_t>(c.offset >> shift));
                    }
                    bytes.push_back(c.before);
                    bytes.push_back(c.after);
                }
                return bytes;
            }};
}

Operation readImage() {
    // Data that no pattern image holds, so a read that changed it shows.
    auto data = std::make_shared<ImageData>(imageDataOf([](const TempDir& d) { return writeDemoImage(d); }));
    return {"readImageData", false, imageDataEnd(), [=](const fs::path& p) { *data = readImageData(p); },
            [data] {
                // The data is compared through its JSON text, so every field that the text holds
                // counts.
                const std::string text = imageJsonText(*data);
                return Bytes(text.begin(), text.end());
            }};
}

}  // namespace

const std::vector<std::function<Operation()>>& imageOperations() {
    // Built once. Each entry makes new objects whenever it is called, so no two runs share state.
    // The entries cover the first and last set, rooms 0x05 and 0x7F, both quests, the first layout
    // and layout 0x29, and patch runs both near and far apart.
    static const std::vector<std::function<Operation()>> operations = {
        [] { return saveAllRooms(1); },
        [] { return saveAllRooms(4); },
        [] { return writeRoom(1, 0x05); },
        [] { return writeRoom(4, 0x7F); },
        [] { return writeLevel(1, 9); },
        [] { return writeLevel(2, 3); },
        [] { return writeLayout(0x00); },
        [] { return writeLayout(0x29); },
        writeImage,
        [] { return loadRoomSet(1); },
        [] { return loadRoomSet(4); },
        [] { return readLevel(2, 9); },
        [] { return readLayout("29"); },
        readImage,
        [] { return readAttribute(127, kRoomTableNames.back(), 4); },  // the last byte of the block
        planPatchOperation,
        [] { return writePatchOperation(kNearRuns, "writePatchChanges"); },
        [] { return writePatchOperation(kFarRuns, "writePatchChanges of runs far apart"); },
    };
    return operations;
}

}  // namespace varnel::test
