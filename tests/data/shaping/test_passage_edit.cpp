// A passage set on both sides: for every kind the door dialog can give, exactly the bits of the two facing
// sides change, to the values the door dialog writes for each side, and every other value of the image stays.

#include "romdata/shaping/passage_edit.h"
#include "romdata/shaping/room_block.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// Rooms 22, 23 and 32 of set 1 with every side a different door, and colours, so that a change spilling
// into a neighbouring field shows. Room 40 is a tunnel.
ImageData fixture() {
    ImageData image;
    auto& rooms = image.roomSets[0];
    rooms[0x22] = {0xA9, 0x8E, 0x11,
                   0x05, 0x02, 0x00};  // north locked, south fake wall with sound, colour 1;
                                       // west bombable, east silent fake wall, colour 2
    rooms[0x23] = {0x00, 0xE7, 0x00, 0x06, 0x00, 0x00};  // west shutters, east wall, colour 3
    rooms[0x32] = {0x33, 0x00, 0x00, 0x07, 0x00, 0x00};  // north wall, south bombable, colour 3
    rooms[0x40] = {0x22, 0x7F, 0x6A, 0x3E, 0x00, 0x00};
    rooms[0x41] = {0x23, 0x23, 0x6A, 0x3F, 0x00, 0x00};
    // The same places of another set, which must not change.
    image.roomSets[1] = image.roomSets[0];
    image.levels[0][0].entrance = 0x22;
    return image;
}

TEST(PassageEdit, EveryKindSetsBothFacingSidesAndNothingElse) {
    struct Case {
        DoorType chosen;
        const char* caption;
        std::uint8_t west22EastEW;    // room 22's EW byte after "Passage 22-23"
        std::uint8_t east23WestEW;    // room 23's EW byte after it
        std::uint8_t north22SouthNS;  // room 22's NS byte after "Passage 22-32"
        std::uint8_t south32NorthNS;  // room 32's NS byte after it
    };
    // The values in place are the door dialog's: 0x00/0x04/0x08/0x0C/0x10/0x14/0x1C for an east or south
    // side, 0x00/0x20/0x40/0x60/0x80/0xA0/0xE0 for a west or north side.
    const Case cases[] = {
        {DoorType::Opened, "Opened Door", 0x82, 0x07, 0xA1, 0x13},
        {DoorType::Wall, "Wall", 0x86, 0x27, 0xA5, 0x33},
        {DoorType::FakeWallSound, "Fake Wall", 0x8A, 0x47, 0xA9, 0x53},
        {DoorType::FakeWallSilent, "Fake Wall", 0x8E, 0x67, 0xAD, 0x73},
        {DoorType::Bombable, "Bombable", 0x92, 0x87, 0xB1, 0x93},
        {DoorType::Locked, "Locked", 0x96, 0xA7, 0xB5, 0xB3},
        {DoorType::LockedSecond, "Locked", 0x96, 0xA7, 0xB5, 0xB3},
        {DoorType::Shutters, "Shutters", 0x9E, 0xE7, 0xBD, 0xF3},
    };
    const ImageData before = fixture();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.chosen));
        ImageData expected = before;
        expected.roomSets[0][0x22].roomWE = c.west22EastEW;
        expected.roomSets[0][0x23].roomWE = c.east23WestEW;
        const ImageData across = setPassage(before, 1, {0x22, Side::East}, c.chosen);
        EXPECT_EQ(across, expected);
        // Set again from the result, nothing changes: both sides already agree.
        EXPECT_EQ(setPassage(across, 1, {0x22, Side::East}, c.chosen), across);
        EXPECT_EQ(passageDoors(across, 1, {0x22, Side::East}),
                  (PassageDoors{doorChoiceOf(c.chosen), doorChoiceOf(c.chosen)}));

        expected = before;
        expected.roomSets[0][0x22].roomNS = c.north22SouthNS;
        expected.roomSets[0][0x32].roomNS = c.south32NorthNS;
        EXPECT_EQ(setPassage(before, 1, {0x22, Side::South}, c.chosen), expected);
        EXPECT_EQ(passageStepName({0x22, Side::South}, c.caption),
                  std::string("Passage 22-32: ") + c.caption);
    }
}

TEST(PassageEdit, ReadsBothSidesAsTheyStand) {
    const ImageData image = fixture();
    EXPECT_EQ(passageDoors(image, 1, {0x22, Side::East}),
              (PassageDoors{DoorType::FakeWallSilent, DoorType::Shutters}));
    EXPECT_EQ(passageDoors(image, 1, {0x22, Side::South}),
              (PassageDoors{DoorType::FakeWallSound, DoorType::Wall}));
    // Beside a tunnel or an item stash there are no doors to read.
    EXPECT_EQ(passageDoors(image, 1, {0x30, Side::South}), std::nullopt);
    EXPECT_EQ(passageDoors(image, 1, {0x40, Side::East}), std::nullopt);
}

TEST(PassageEdit, ATunnelOrItemStashBesideIsRefusedWithNothingChanged) {
    struct Case {
        Passage passage;
        const char* said;
    };
    const Case cases[] = {
        {{0x30, Side::South}, "Room 40 is a tunnel"},
        {{0x41, Side::East}, "Room 41 is an item stash"},
        {{0x31, Side::South}, "Room 41 is an item stash"},
    };
    const ImageData image = fixture();
    for (const Case& c : cases) {
        try {
            (void)setPassage(image, 1, c.passage, DoorType::Locked);
            ADD_FAILURE() << c.said << " was not refused";
        } catch (const ShapeRefused& refused) {
            const std::string message = refused.what();
            EXPECT_NE(message.find(c.said), std::string::npos) << message;
            EXPECT_NE(message.find(passageName(c.passage)), std::string::npos) << message;
            EXPECT_NE(message.find("Nothing was changed."), std::string::npos) << message;
        }
    }
    EXPECT_THROW((void)setPassage(image, 5, {0x22, Side::East}, DoorType::Locked), std::out_of_range);
}

}  // namespace
}  // namespace varnel
