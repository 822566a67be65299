#pragma once

#include "romdata/level_record.h"
#include "romdata/room_record.h"

#include <array>
#include <cstdint>

namespace varnel::test {

// A record whose every byte differs from the one given: an edit that changes every field at once, so that a
// byte written to the wrong place or not at all shows in a whole-file diff.
template <typename Array>
Array flipped(Array bytes) {
    for (std::uint8_t& b : bytes) {
        b = static_cast<std::uint8_t>(b ^ 0xFF);
    }
    return bytes;
}

inline RoomRecord flipped(const RoomRecord& r) {
    return recordFromBytes(flipped(recordBytes(r)));
}

inline LevelRecord flipped(const LevelRecord& r) {
    std::array<std::uint8_t, kLevelRecordSize> bytes{};
    storeLevelRecord(r, bytes);
    return parseLevelRecord(flipped(bytes));
}

}  // namespace varnel::test
