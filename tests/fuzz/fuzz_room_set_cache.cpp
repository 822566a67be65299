// The room-set cache loaded from and saved to fuzzed image files, with rooms changed in between, and single
// attribute bytes read from the same files.

#include "romdata/image_access.h"
#include "romdata/room_set_cache.h"
#include "tests/fuzz/fuzzing.h"

#include <vector>

using varnel::fuzz::require;

namespace {

using namespace varnel;

// Includes the spare cell past kRoomsPerSet, so a comparison also catches writes to it.
std::vector<RoomRecord> cellsOf(const RoomSetCache& cache) {
    std::vector<RoomRecord> cells;
    for (std::int16_t room = 0; room < RoomSetCache::kCells; ++room) {
        cells.push_back(cache.room(room));
    }
    return cells;
}

// Once the input ends, byte() yields 0, so the record is zero-padded.
RoomRecordBytes sixBytes(fuzz::FuzzInput& in) {
    RoomRecordBytes bytes{};
    for (auto& b : bytes) {
        b = in.byte();
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzImage image;
    fuzz::FuzzInput in(data, size);
    // Values 0 to 5. Sets outside 1 to kRoomSetCount must be ignored by load and save.
    const auto set = static_cast<std::int16_t>(in.byte() % 6);  // 0 and 5 name no set
    const bool known = set >= 1 && set <= kRoomSetCount;
    // An unknown set has no table, so kRoomSetBlockStart only places the fuzzed bytes in the
    // image.
    const std::uint32_t start = known ? *roomTableStart(set, "NS") : kRoomSetBlockStart;

    RoomSetCache cache;
    cache.setRoomSet(set);
    const int edits = in.byte() % 4;
    std::vector<std::pair<std::int16_t, RoomRecordBytes>> changes;
    for (int i = 0; i < edits; ++i) {
        // Rooms up to kCells - 1, so edits may touch the spare cell as well.
        changes.emplace_back(static_cast<std::int16_t>(in.byte() % RoomSetCache::kCells), sixBytes(in));
    }
    // The word is cast to a signed 16-bit number, so the room index may be negative.
    const auto attributeRoom = static_cast<std::int16_t>(in.word());
    // Either one of the six known table names or up to five bytes of arbitrary text.
    const std::string table = in.byte() % 2 == 0 ? std::string(kRoomTableNames[in.byte() % 6]) : in.text(5);
    // Gives the spare cell 128 distinct values, so a load or save that touched it would show.
    cache.resetRoom(128, 1, 2, 3, 4, 5, 6);
    const std::vector<std::uint8_t> before = image.write(in, start, start + kRoomSetSize);
    // An unknown set reads nothing, so it never counts as too short.
    const bool fits = !known || before.size() >= start + kRoomSetSize;

    const auto cached = cellsOf(cache);
    try {
        cache.load(image.path());
        require(fits, "a set beyond the end of the file is not loaded");
    } catch (const ImageError& e) {
        require(!fits && fuzz::namesFile(e.what(), image.path()), "only a short file fails, naming the file");
        require(cellsOf(cache) == cached, "a failed load leaves the cache as it was");
        return 0;
    }
    // Table t of a room is at start + kRoomTableSize * t + room. For example, t = 2 and room 5
    // give start + 2 * kRoomTableSize + 5. An unknown set loads zeros.
    for (std::int16_t room = 0; room < kRoomsPerSet; ++room) {
        const RoomRecordBytes got = recordBytes(cache.room(room));
        for (std::size_t t = 0; t < got.size(); ++t) {
            const std::uint8_t expected =
                known ? before[start + kRoomTableSize * t + static_cast<std::size_t>(room)] : 0;
            require(got[t] == expected, "every cell holds the file's byte of its room and table");
        }
    }
    require(cache.room(128) == cached[128], "the spare cell is never loaded");

    // Edits applied after the load are what the save must write.
    for (const auto& [room, bytes] : changes) {
        const RoomRecord r = recordFromBytes(bytes);
        cache.resetRoom(room, r.roomNS, r.roomWE, r.roomMonster, r.roomLayout, r.roomItems, r.roomSpecial);
    }
    // SaveAllRooms reports whether it wrote. It must write exactly when the set is known.
    require(cache.SaveAllRooms(image.path()) == known, "a save writes a known set, and only that");
    const std::vector<std::uint8_t> after = image.read();
    require(after.size() == before.size(), "a save never changes the file's length");
    require(known ? fuzz::sameOutside(before, after, start, start + kRoomSetSize) : after == before,
            "a save changes nothing outside its set");
    // Read from the cache again, so an edit to the spare cell must not reach the file.
    for (std::int16_t room = 0; known && room < kRoomsPerSet; ++room) {
        const RoomRecordBytes cells = recordBytes(cache.room(room));
        for (std::size_t t = 0; t < cells.size(); ++t) {
            require(after[start + kRoomTableSize * t + static_cast<std::size_t>(room)] == cells[t],
                    "the set's bytes are the cache's cells");
        }
    }

    // Empty for an unknown set or table name, in which case the read must return 0 without
    // touching the file.
    const auto offset = roomTableStart(set, table);
    try {
        const std::uint8_t value = readRoomAttribute(image.path(), attributeRoom, table, set);
        if (offset) {
            // A negative room shifts the offset back. The bounds check against after covers any
            // position that results.
            const auto at = static_cast<std::size_t>(static_cast<std::int64_t>(*offset) + attributeRoom);
            require(at < after.size() && value == after[at], "an attribute is the file's byte");
        } else {
            require(value == 0, "an unknown set or table reads 0");
        }
    } catch (const ImageError& e) {
        // Only a known table whose computed position lies at or past the file's end may throw.
        require(offset && static_cast<std::int64_t>(*offset) + attributeRoom >=
                              static_cast<std::int64_t>(after.size()),
                "only a byte beyond the end fails");
        require(fuzz::namesFile(e.what(), image.path()), "the failure names the file");
    }
    return 0;
}
