#pragma once

#include "romdata/room_record.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace varnel {

class ImageFile;

// Where the room sets lie: four sets one after the other from 0x18710, each six tables of 128 bytes, one byte
// per room in each table.
inline constexpr std::uint32_t kRoomSetBlockStart = 0x18710;
inline constexpr std::uint32_t kRoomSetSize = 0x300;
inline constexpr std::uint32_t kRoomTableSize = 0x80;
inline constexpr int kRoomSetCount = 4;
inline constexpr int kRoomsPerSet = 128;
inline constexpr std::uint32_t kRoomSetBlockEnd =
    kRoomSetBlockStart + kRoomSetSize * kRoomSetCount;  // 0x19310

// The table names in file order; a table's position in this list is its index in the set, and in a record's
// bytes (RoomRecordBytes).
inline constexpr std::array<std::string_view, 6> kRoomTableNames = {"NS", "EW", "MON", "ROOM", "OBJ", "SPEC"};
static_assert(kRoomTableNames.size() == std::tuple_size_v<RoomRecordBytes>);

// File offset of room 0 of the named table of a set, or nothing for a set other than 1-4 or a name that is
// not exactly one of the six.
std::optional<std::uint32_t> roomTableStart(int set, std::string_view table);

// One attribute byte read straight from the image. The room index is not range-checked: 128 reads the first
// byte of the next table. An unknown set or table name reads nothing and gives 0.
std::uint8_t readRoomAttribute(const std::filesystem::path& image, std::int16_t room, std::string_view table,
                               std::int16_t set);

// How the menu names a room set: "1st Quest Dungeons 7-9" for set 2. Set 1-4, else std::out_of_range.
std::string roomSetCaption(int set);

// How messages name a room set and a room: "room set 2", "room 3A of room set 2".
std::string roomSetName(int set);
std::string roomName(int set, std::int16_t room);

// Writes the six bytes of one room (0-127) at its place in the tables of room set 1-4, all within one open of
// the image. A set or room outside those ranges throws std::out_of_range before the file is opened; a file
// that is missing, read-only or shorter than the room set throws ImageError with nothing written, and so
// does a file whose bytes of the room are not `onDisk`, the bytes the editor last read or wrote there.
void writeRoomRecord(const std::filesystem::path& image, int set, std::int16_t room, const RoomRecord& record,
                     const RoomRecord& onDisk);

// The active room set held in memory: what the room editor shows and what "Save" writes back. Cell 128 of
// each table is a spare that is never loaded from or written to the image.
class RoomSetCache {
public:
    static constexpr int kCells = kRoomsPerSet + 1;

    void setRoomSet(std::int16_t set) { roomSet_ = set; }
    std::int16_t roomSet() const { return roomSet_; }

    // Reads the active set's six tables in one open. A set outside 1-4 loads zeros. If the image cannot be
    // read the ImageError propagates and the cache keeps what it held.
    void load(const std::filesystem::path& image);
    // The same from an image already open, for a command that reads more than the set in its one open.
    void load(ImageFile& file);
    // Whether the tables hold a room set 1-4 read from an image: false until such a load succeeds.
    bool holdsRoomSet() const { return loadedSet_ != 0; }

    // Each accessor takes a cell 0-128; any other index throws std::out_of_range.
    std::uint8_t getRmNS(std::int16_t room) const { return cell(ns_, room); }
    std::uint8_t getRmEW(std::int16_t room) const { return cell(ew_, room); }
    std::uint8_t getRmMon(std::int16_t room) const { return cell(mon_, room); }
    std::uint8_t getRmLayout(std::int16_t room) const { return cell(layout_, room); }
    std::uint8_t getRmItem(std::int16_t room) const { return cell(item_, room); }
    std::uint8_t getRmSpec(std::int16_t room) const { return cell(spec_, room); }
    RoomRecord room(std::int16_t room) const;

    // Stores a room's bytes in memory only; cell 0-128, else std::out_of_range and nothing stored.
    void setRoom(std::int16_t room, const RoomRecord& record);
    // The same, byte by byte in record order.
    void resetRoom(std::int16_t pointer, std::uint8_t roomNS, std::uint8_t roomWE, std::uint8_t roomMonster,
                   std::uint8_t roomLayout, std::uint8_t roomItems, std::uint8_t roomSpecial);

    // A room's six bytes as the image held them when this cache last read or wrote them, which may differ
    // from room() after resetRoom. Room 0-127, else std::out_of_range.
    RoomRecord roomOnDisk(std::int16_t room) const;
    // A room save has written `record` into the image: the cache holds it, and knows the image does too.
    void roomSaved(std::int16_t room, const RoomRecord& record);

    // Writes rooms 0-127 of all six tables into the image, in one open, at the set they were loaded from.
    // Returns false, having written nothing, when no room set 1-4 is loaded. A file problem throws ImageError
    // before any byte is written, and so does a file whose set no longer holds the bytes this cache last
    // read or wrote there: another program changed them, and the save would undo its work. A write that
    // fails part-way leaves the cache knowing which of its bytes reached the file, so that the same save
    // tried again writes the rest.
    bool SaveAllRooms(const std::filesystem::path& image);

private:
    using Table = std::array<std::uint8_t, kCells>;
    static std::size_t checkedIndex(std::int16_t room);
    static std::uint8_t cell(const Table& table, std::int16_t room) { return table[checkedIndex(room)]; }

    std::int16_t roomSet_ = 1;
    std::int16_t loadedSet_ = 0;                       // the set the tables were read from, 0 for none
    std::array<std::uint8_t, kRoomSetSize> onDisk_{};  // the set in the image, as last read or written
    Table ns_{};
    Table ew_{};
    Table mon_{};
    Table layout_{};
    Table item_{};
    Table spec_{};
};

}  // namespace varnel
