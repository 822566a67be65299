// What the dungeon check reads: the bytes of an image file it could edit, read only, and every room as the
// room decoder reads it.

#include "romdata/check/dungeon_check.h"
#include "romdata/check/dungeon_reach.h"
#include "romdata/image_access.h"
#include "romdata/image_data.h"
#include "romdata/room_record.h"
#include "romdata/room_set_cache.h"
#include "tests/support/image_fixture.h"
#include "tools/demo_image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The file as it is, read and never written, and only an image the editor could edit.
TEST(DungeonCheck, ReadsTheFileOnlyAndRefusesWhatItCannotCheck) {
    const TempDir dir;
    std::vector<std::uint8_t> bytes = demo::buildDemoImage();
    bytes.at(levelRecordBase(1, 1) + kBossOffset) = 0x10;  // a room walled in on all sides
    const fs::path image = dir / "boss walled in.nes";
    test::writeFile(image, bytes);
    ASSERT_EQ(::chmod(image.c_str(), 0444), 0);
    const std::vector<DungeonFinding> expected = {
        {Severity::Error, FindingRule::BossUnreachable, 1, LevelId{1, 1}, 0x10, std::nullopt,
         "the boss room 10 cannot be reached from the entrance 71"}};
    EXPECT_EQ(checkDungeonImage(image), expected);
    EXPECT_EQ(checkDungeons(bytes), expected);
    EXPECT_EQ(test::readFile(image), bytes);

    std::vector<std::uint8_t> headless = bytes;
    headless[0] = 'X';
    std::vector<std::uint8_t> shortImage = bytes;
    shortImage.resize(kDungeonBytesEnd - 1);
    const struct {
        const char* what;
        std::optional<std::vector<std::uint8_t>> bytes;
        const char* reason;
    } refused[] = {
        {"missing", std::nullopt, "does not exist"},
        {"headless", headless, "is not an iNES image"},
        {"short", shortImage, "is too short for the level records"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        const fs::path path = dir / (std::string(r.what) + ".nes");
        if (r.bytes) {
            test::writeFile(path, *r.bytes);
        }
        try {
            checkDungeonImage(path);
            ADD_FAILURE() << "checked";
        } catch (const ImageError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(r.reason), std::string::npos) << e.what();
        }
        EXPECT_EQ(fs::exists(path), r.bytes.has_value());
    }
    EXPECT_THROW(checkDungeons(shortImage), std::invalid_argument);
}

// The check reads rooms its own, faster way; it must read every byte as the room decoder does.
TEST(DungeonCheck, ReadsRoomsAsTheRoomDecoderDoes) {
    for (const std::uint8_t layout :
         std::to_array<std::uint8_t>({0x00, 0x29, 0x2A, 0x3D, 0x3E, 0x3F, 0x7E, 0xBF, 0xC5})) {
        for (int half = 0; half < 2; ++half) {
            std::array<RoomRecord, kRoomsPerSet> records{};
            for (std::size_t i = 0; i < kRoomsPerSet; ++i) {
                const auto ns = static_cast<std::uint8_t>(kRoomsPerSet * static_cast<std::size_t>(half) + i);
                records[i] = {ns, static_cast<std::uint8_t>(0xFF - ns), 0xFF, layout, 0xFF, 0xFF};
            }
            const SetRooms rooms = readSetRooms(records);
            for (std::size_t i = 0; i < kRoomsPerSet; ++i) {
                const RoomRecord& record = records[i];
                SCOPED_TRACE("layout byte " + std::to_string(layout) + ", NS " +
                             std::to_string(record.roomNS));
                const DecodedRoom decoded = decodeRoomRecord(record);
                const CheckedRoom& checked = rooms[i];
                const auto room = static_cast<std::uint8_t>(i);
                EXPECT_EQ(rooms.special.has(room), layoutKindOf(decoded.layoutNumber) != LayoutKind::Columns);
                for (const Side side : kSides) {
                    // The masks of the whole set say of each side what the room says of it.
                    const std::size_t s = sideIndex(side);
                    const bool passage = decoded.doors && doorOn(*decoded.doors, side) != DoorType::Wall;
                    const bool edge = !neighbourRoom(room, side);
                    EXPECT_EQ(rooms.inward[s].has(room), passage && !edge) << sideName(side);
                    EXPECT_EQ(rooms.outward[s].has(room), passage && edge) << sideName(side);
                    EXPECT_EQ(rooms.walls[s].has(room), decoded.doors && !passage) << sideName(side);
                }
                EXPECT_EQ(checked.layoutNumber, decoded.layoutNumber);
                EXPECT_EQ(checked.kind, layoutKindOf(decoded.layoutNumber));
                ASSERT_EQ(checked.hasDoors(), decoded.doors.has_value());
                if (!decoded.doors) {
                    EXPECT_EQ(checked.passages, 0);
                    EXPECT_EQ(checked.walls, 0);
                    EXPECT_EQ(checked.roomNS, decoded.tunnelExit1);
                    EXPECT_EQ(checked.roomWE, decoded.tunnelExit2);
                    continue;
                }
                for (const Side side : kSides) {
                    const DoorType door = doorOn(*decoded.doors, side);
                    EXPECT_EQ(checked.door(side), door);
                    EXPECT_EQ((checked.passages & sideFlag(side)) != 0, door != DoorType::Wall);
                    EXPECT_EQ((checked.walls & sideFlag(side)) != 0, door == DoorType::Wall);
                }
            }
        }
    }
}

// The editor checks the rooms and levels it holds, which may be edits not yet saved: the file plays no part.
TEST(DungeonCheck, ChecksTheRoomsAndLevelsItIsGivenWithoutTheFile) {
    const TempDir dir;
    const std::vector<std::uint8_t> bytes = demo::buildDemoImage();
    const fs::path image = dir / "held.nes";
    test::writeFile(image, bytes);
    ImageData held = readImageData(image);
    EXPECT_EQ(imageDataOf(bytes), held);
    fs::remove(image);
    EXPECT_EQ(checkDungeons(held), std::vector<DungeonFinding>{});
    held.levels[0][0].boss = 0x10;      // a room walled in on all sides
    held.layouts[5] = LayoutColumns{};  // the layouts play no part
    const std::vector<DungeonFinding> expected = {
        {Severity::Error, FindingRule::BossUnreachable, 1, LevelId{1, 1}, 0x10, std::nullopt,
         "the boss room 10 cannot be reached from the entrance 71"}};
    EXPECT_EQ(checkDungeons(held), expected);
    EXPECT_THROW(checkDungeonImage(image), ImageError);
}

// What the check reads of a file: the rooms and levels, as the whole read gives them, and the layouts empty.
TEST(DungeonCheck, ReadsTheRoomsAndLevelsAloneOfAFile) {
    const TempDir dir;
    const fs::path image = test::writeDemoImage(dir);
    ImageFile file = ImageFile::openForReading(image);
    const ImageData alone = readImageData(file, ImageParts::RoomsAndLevels);
    ImageData whole = readImageData(image);
    EXPECT_EQ(alone.roomSets, whole.roomSets);
    EXPECT_EQ(alone.levels, whole.levels);
    whole.layouts = {};
    EXPECT_EQ(alone, whole);
}

TEST(DungeonCheck, TheCheckedBytesHoldEveryLevelRecordAndTheRoomSets) {
    for (int quest = 1; quest <= 2; ++quest) {
        for (int level = 1; level <= 9; ++level) {
            EXPECT_GE(levelRecordBase(quest, level), kDungeonBytesStart);
            EXPECT_LE(levelRecordBase(quest, level) + kLevelRecordSize, kDungeonBytesEnd);
        }
    }
    EXPECT_EQ(levelRecordBase(2, 1), kDungeonBytesStart);
    EXPECT_EQ(levelRecordBase(1, 9) + kLevelRecordSize, kDungeonBytesEnd);
    EXPECT_LE(kDungeonBytesStart, kRoomSetBlockStart);
    EXPECT_GE(kDungeonBytesEnd, kRoomSetBlockEnd);
}

}  // namespace
}  // namespace varnel
