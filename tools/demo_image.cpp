/*
 * Builds the demo cartridge image in memory and writes it to a file. buildDemoImage first fills
 * the whole image with filler and then lays the header over the front. It then overwrites the
 * layout records, each room set's room tables and each planned level record, at offsets that the
 * romdata layout functions give. Because the filler goes in first, every byte the plan writes
 * replaces noise and nothing overwrites it afterwards. writeDemoImage builds the same bytes and
 * turns any failed open or write into an exception.
 */
#include "tools/demo_image.h"

#include "romdata/layout_table.h"
#include "romdata/level_record.h"
#include "romdata/room_set_cache.h"
#include "tools/demo_plan.h"
#include "tools/demo_rooms.h"

#include <algorithm>
#include <fstream>
#include <span>
#include <stdexcept>

namespace varnel::demo {

namespace {

// iNES: "NES" 0x1A, eight 16 KiB program banks, no character ROM, mapper 1 (a bank-switching cartridge of
// this size) with battery-backed RAM; bytes 7-15 stay 0.
constexpr std::array<std::uint8_t, 16> kHeader = {'N', 'E', 'S', 0x1A, 8, 0, 0x12};

// Stands in for the game's program: a fixed xorshift sequence, so every build writes the same bytes.
void fillWithNoise(std::vector<std::uint8_t>& image) {
    // The seed is a fixed constant, so the sequence, and with it every filler byte, comes out the
    // same on every call.
    std::uint32_t state = 0x5EED1A5Du;
    for (std::uint8_t& byte : image) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top byte of the 32-bit state is taken for each image byte after the three
        // shift-and-xor steps.
        byte = static_cast<std::uint8_t>(state >> 24);
    }
}

void writeLayouts(std::vector<std::uint8_t>& image) {
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        const LayoutColumns& codes = kLayoutPlans[static_cast<std::size_t>(layout)];
        // Each layout's column codes are copied to that layout's record offset in the image.
        std::copy(codes.begin(), codes.end(), image.begin() + layoutRecordOffset(layout));
    }
}

void writeRoomSets(std::vector<std::uint8_t>& image) {
    for (int set = 1; set <= kRoomSetCount; ++set) {
        const auto rooms = buildRoomSet(set);
        for (std::size_t room = 0; room < rooms.size(); ++room) {
            const RoomRecordBytes bytes = recordBytes(rooms[room]);
            for (std::size_t t = 0; t < bytes.size(); ++t) {
                // Byte t of a room's record goes to table t of the set, at the table's start plus
                // the room number. Each table therefore holds one kind of byte for all rooms in
                // room order.
                image[*roomTableStart(set, kRoomTableNames[t]) + room] = bytes[t];
            }
        }
    }
}

void writeLevelRecords(std::vector<std::uint8_t>& image) {
    for (const LevelPlan& plan : kLevelPlans) {
        // A fixed-size span over the level's bytes lets storeLevelRecord write the record in place
        // inside the image.
        const std::span<std::uint8_t, kLevelRecordSize> bytes(
            image.data() + levelRecordBase(plan.quest, plan.level), kLevelRecordSize);
        storeLevelRecord(buildLevelRecord(plan), bytes);
    }
}

}  // namespace

std::vector<std::uint8_t> buildDemoImage() {
    std::vector<std::uint8_t> image(kImageSize);
    fillWithNoise(image);
    // The header is copied after the filler, so it replaces the first 16 bytes. The elements of
    // kHeader that are not listed are zero.
    std::copy(kHeader.begin(), kHeader.end(), image.begin());
    writeLayouts(image);
    writeRoomSets(image);
    writeLevelRecords(image);
    return image;
}

void writeDemoImage(const std::filesystem::path& path) {
    const auto image = buildDemoImage();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The whole image goes out in one write of kImageSize bytes.
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // Closing first means a failure while flushing at close also sets the stream's failbit before
    // the check below.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace varnel::demo
