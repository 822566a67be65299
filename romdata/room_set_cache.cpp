/*
 * Locates the room sets in the image and moves them between file and memory. setStart gives a
 * set's offset, from which roomTableStart and the writes find each table. RoomSetCache keeps six
 * in-memory tables for the active set, plus onDisk_, a copy of the set as last read or written.
 * SaveAllRooms and writeRoomRecord compare the file with the expected bytes before writing
 * anything. Only a successful load of set 1-4 lets SaveAllRooms write, since load records which
 * set the tables came from.
 */
#include "romdata/room_set_cache.h"

#include "romdata/codecs.h"
#include "romdata/image_access.h"
#include "romdata/image_messages.h"

#include <stdexcept>
#include <string>

namespace varnel {

namespace {

// Sets are numbered from 1: set 3 starts at 0x18710 + 2 × 0x300 = 0x18D10.
std::optional<std::uint32_t> setStart(int set) {
    if (set < 1 || set > kRoomSetCount) {
        return std::nullopt;
    }
    return kRoomSetBlockStart + kRoomSetSize * static_cast<std::uint32_t>(set - 1);
}

// How messages name what an operation on a room set needs, whichever set it is.
constexpr std::string_view kRoomSetsRegion = "the room sets";

}  // namespace

std::string roomSetCaption(int set) {
    if (!setStart(set)) {
        throw std::out_of_range("there is no room set " + std::to_string(set));
    }
    // Sets 1-2 are the 1st quest, and odd sets are dungeons 1-6, so set 3 gives "2nd Quest
    // Dungeons 1-6".
    return std::string(set <= 2 ? "1st" : "2nd") + " Quest Dungeons " + (set % 2 == 1 ? "1-6" : "7-9");
}

std::string roomSetName(int set) {
    return "room set " + std::to_string(set);
}

std::string roomName(int set, std::int16_t room) {
    return "room " + byteToHex(static_cast<std::uint8_t>(room)) + " of " + roomSetName(set);
}

std::optional<std::uint32_t> roomTableStart(int set, std::string_view table) {
    const auto start = setStart(set);
    if (!start) {
        return std::nullopt;
    }
    // The name must match exactly, and its position times 0x80 is the table's offset. "MON" in set
    // 2 gives 0x18A10 + 0x100 = 0x18B10.
    for (std::uint32_t t = 0; t < kRoomTableNames.size(); ++t) {
        if (kRoomTableNames[t] == table) {
            return *start + kRoomTableSize * t;
        }
    }
    return std::nullopt;
}

std::uint8_t readRoomAttribute(const std::filesystem::path& image, std::int16_t room, std::string_view table,
                               std::int16_t set) {
    ImageFile file = ImageFile::openForReading(image);
    const auto start = roomTableStart(set, table);
    if (!start) {
        return 0;
    }
    // The index is not range-checked, but even the lowest one stays far above offset 0.
    const auto offset = static_cast<std::uint64_t>(static_cast<std::int64_t>(*start) + room);
    file.requireSize(offset + 1, kRoomSetsRegion);
    return file.readByte(offset);
}

std::size_t RoomSetCache::checkedIndex(std::int16_t room) {
    // Cell 128, the spare, is allowed here; roomOnDisk and the writes stop at 127.
    if (room < 0 || room >= kCells) {
        throw std::out_of_range("room index " + std::to_string(room) + " is outside 0 to 128");
    }
    return static_cast<std::size_t>(room);
}

RoomRecord RoomSetCache::room(std::int16_t room) const {
    const std::size_t i = checkedIndex(room);
    return {ns_[i], ew_[i], mon_[i], layout_[i], item_[i], spec_[i]};
}

void RoomSetCache::load(const std::filesystem::path& image) {
    ImageFile file = ImageFile::openForReading(image);
    load(file);
}

void RoomSetCache::load(ImageFile& file) {
    // These zeros are what a set outside 1-4 loads, because the read is skipped for it.
    std::array<std::uint8_t, kRoomSetSize> bytes{};
    if (const auto start = setStart(roomSet_)) {
        file.requireSize(*start + kRoomSetSize, kRoomSetsRegion);
        file.read(*start, bytes);
    }
    // Only now that every byte is in hand does the cache change, so a failed read leaves it as it was.
    std::array<Table*, 6> tables = {&ns_, &ew_, &mon_, &layout_, &item_, &spec_};
    for (std::size_t t = 0; t < tables.size(); ++t) {
        // Only cells 0-127 are filled, so the spare cell 128 keeps what it held.
        for (std::size_t r = 0; r < kRoomsPerSet; ++r) {
            (*tables[t])[r] = bytes[t * kRoomTableSize + r];
        }
    }
    onDisk_ = bytes;
    // SaveAllRooms writes to the set recorded here even if setRoomSet changes afterwards. An
    // invalid set records 0, which disables saving.
    loadedSet_ = setStart(roomSet_) ? roomSet_ : std::int16_t{0};
}

RoomRecord RoomSetCache::roomOnDisk(std::int16_t room) const {
    if (room < 0 || room >= kRoomsPerSet) {
        throw std::out_of_range("room index " + std::to_string(room) + " is outside 0 to 127");
    }
    RoomRecordBytes bytes{};
    for (std::size_t t = 0; t < bytes.size(); ++t) {
        // A room's bytes lie one per table, 0x80 apart: room 5 takes offsets 5, 0x85, 0x105 and so
        // on of the set.
        bytes[t] = onDisk_[t * kRoomTableSize + static_cast<std::size_t>(room)];
    }
    return recordFromBytes(bytes);
}

void RoomSetCache::roomSaved(std::int16_t room, const RoomRecord& record) {
    roomOnDisk(room);  // the range check, before anything changes
    setRoom(room, record);
    const RoomRecordBytes bytes = recordBytes(record);
    for (std::size_t t = 0; t < bytes.size(); ++t) {
        onDisk_[t * kRoomTableSize + static_cast<std::size_t>(room)] = bytes[t];
    }
}

void RoomSetCache::setRoom(std::int16_t room, const RoomRecord& record) {
    resetRoom(room, record.roomNS, record.roomWE, record.roomMonster, record.roomLayout, record.roomItems,
              record.roomSpecial);
}

void RoomSetCache::resetRoom(std::int16_t pointer, std::uint8_t roomNS, std::uint8_t roomWE,
                             std::uint8_t roomMonster, std::uint8_t roomLayout, std::uint8_t roomItems,
                             std::uint8_t roomSpecial) {
    const std::size_t i = checkedIndex(pointer);
    ns_[i] = roomNS;
    ew_[i] = roomWE;
    mon_[i] = roomMonster;
    layout_[i] = roomLayout;
    item_[i] = roomItems;
    spec_[i] = roomSpecial;
}

bool RoomSetCache::SaveAllRooms(const std::filesystem::path& image) {
    // The target is the set the tables were loaded from, not roomSet_.
    const auto start = setStart(loadedSet_);
    if (!start) {
        return false;
    }
    std::array<std::uint8_t, kRoomSetSize> bytes{};
    const std::array<const Table*, 6> tables = {&ns_, &ew_, &mon_, &layout_, &item_, &spec_};
    for (std::size_t t = 0; t < tables.size(); ++t) {
        for (std::size_t r = 0; r < kRoomsPerSet; ++r) {
            // The spare cell 128 is never copied into the image.
            bytes[t * kRoomTableSize + r] = (*tables[t])[r];
        }
    }
    try {
        ImageFile file = ImageFile::openForWriting(image, *start + kRoomSetSize, kRoomSetsRegion);
        // The whole set must still equal onDisk_ before any byte is written.
        file.requireBytes(*start, onDisk_, roomSetName(loadedSet_), image_messages::kSeeRoomSet);
        file.write(*start, bytes);
        file.close();
    } catch (const ImageError& error) {
        // What reached the file is this cache's own writing: a save tried again compares with it, rather than
        // refusing the set as changed by another program.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // error.wrote takes file offsets, so buffer index i is checked at *start + i; the
            // error is then rethrown unchanged.
            if (error.wrote(*start + i)) {
                onDisk_[i] = bytes[i];
            }
        }
        throw;
    }
    // Only after a full write does the whole of onDisk_ match the memory tables.
    onDisk_ = bytes;
    return true;
}

void writeRoomRecord(const std::filesystem::path& image, int set, std::int16_t room, const RoomRecord& record,
                     const RoomRecord& onDisk) {
    const auto start = setStart(set);
    if (!start) {
        throw std::out_of_range("Room set " + std::to_string(set) + " is not one of the room sets 1 to 4.");
    }
    // Unlike the cache cells, room 128 is refused here.
    if (room < 0 || room >= kRoomsPerSet) {
        throw std::out_of_range("Room " + std::to_string(room) +
                                " is not one of the 128 rooms of a room set.");
    }
    const RoomRecordBytes bytes = recordBytes(record);
    const RoomRecordBytes expected = recordBytes(onDisk);
    ImageFile file = ImageFile::openForWriting(image, *start + kRoomSetSize, kRoomSetsRegion);
    const std::string name = roomName(set, room);
    // All six bytes are compared before the first write, so a mismatch in any table leaves the
    // room untouched.
    for (std::uint32_t t = 0; t < expected.size(); ++t) {
        file.requireBytes(*start + kRoomTableSize * t + static_cast<std::uint32_t>(room),
                          std::span(&expected[t], 1), name, image_messages::kSeeRoom);
    }
    for (std::uint32_t t = 0; t < bytes.size(); ++t) {
        // No cache is changed here; RoomSetCache::roomSaved is how a cache records such a write.
        file.writeByte(*start + kRoomTableSize * t + static_cast<std::uint32_t>(room), bytes[t]);
    }
    file.close();
}

}  // namespace varnel
