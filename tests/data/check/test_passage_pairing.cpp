// The passage rules: which two sides make a passage and how it is named, what the door choice offers for
// every pair of door types, and what both sides get for every kind.

#include "romdata/check/passage_pairing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

namespace varnel {

void PrintTo(DoorType type, std::ostream* os) {
    *os << "door type " << static_cast<int>(type);
}

namespace {

constexpr std::array<DoorType, 8> kEveryDoorType = {
    DoorType::Opened,   DoorType::Wall,   DoorType::FakeWallSound, DoorType::FakeWallSilent,
    DoorType::Bombable, DoorType::Locked, DoorType::LockedSecond,  DoorType::Shutters,
};

TEST(PassagePairing, EveryKindPairsWithItselfAndTheSecondLockedCodeWithTheFirst) {
    struct Case {
        DoorType side;
        DoorType choice;  // what the door dialog shows for it, and what both sides get
        bool passage;     // whether the player goes through it
    };
    const Case cases[] = {
        {DoorType::Opened, DoorType::Opened, true},
        {DoorType::Wall, DoorType::Wall, false},
        {DoorType::FakeWallSound, DoorType::FakeWallSound, true},
        {DoorType::FakeWallSilent, DoorType::FakeWallSilent, true},
        {DoorType::Bombable, DoorType::Bombable, true},
        {DoorType::Locked, DoorType::Locked, true},
        {DoorType::LockedSecond, DoorType::Locked, true},
        {DoorType::Shutters, DoorType::Shutters, true},
    };
    ASSERT_EQ(std::size(cases), kEveryDoorType.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        EXPECT_EQ(doorChoiceOf(c.side), c.choice);
        EXPECT_EQ(pairedDoors(c.side), (PassageDoors{c.choice, c.choice}));
        EXPECT_EQ(isPassage(c.side), c.passage);
        // The choice is one the door dialog offers, and the second locked code is the only type it does not.
        const bool offered =
            std::find(kDoorChoices.begin(), kDoorChoices.end(), c.side) != kDoorChoices.end();
        EXPECT_EQ(offered, c.side != DoorType::LockedSecond);
    }
}

TEST(PassagePairing, TheChoiceOffersTheKindBothSidesHaveOrBothSidesKinds) {
    struct Case {
        DoorType near;
        DoorType far;
        std::vector<DoorType> kinds;
        bool oneWay;
    };
    using D = DoorType;
    const Case cases[] = {
        {D::Locked, D::Locked, {D::Locked}, false},
        {D::Wall, D::Wall, {D::Wall}, false},
        {D::LockedSecond, D::Locked, {D::Locked}, false},
        // One way: the side that lets the player through comes first, whichever it is.
        {D::Locked, D::Wall, {D::Locked, D::Wall}, true},
        {D::Wall, D::Locked, {D::Locked, D::Wall}, true},
        {D::Wall, D::FakeWallSilent, {D::FakeWallSilent, D::Wall}, true},
        {D::LockedSecond, D::Wall, {D::Locked, D::Wall}, true},
        // Two kinds that both let the player through: the west or north side's first.
        {D::Opened, D::Shutters, {D::Opened, D::Shutters}, false},
        {D::Shutters, D::Opened, {D::Shutters, D::Opened}, false},
        {D::FakeWallSound, D::FakeWallSilent, {D::FakeWallSound, D::FakeWallSilent}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.near) << "/" << static_cast<int>(c.far));
        EXPECT_EQ(passageOffer(c.near, c.far), (PassageOffer{c.kinds, c.oneWay}));
    }
}

// Every pair of door types: the offer holds both sides' choices and nothing else, and calls the passage one
// way exactly where the dungeon check would note it.
TEST(PassagePairing, EveryPairOfSidesIsOfferedAsItStands) {
    for (const DoorType near : kEveryDoorType) {
        for (const DoorType far : kEveryDoorType) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(near) << "/" << static_cast<int>(far));
            const PassageOffer offer = passageOffer(near, far);
            const auto has = [&](DoorType kind) {
                return std::find(offer.kinds.begin(), offer.kinds.end(), kind) != offer.kinds.end();
            };
            EXPECT_TRUE(has(doorChoiceOf(near)));
            EXPECT_TRUE(has(doorChoiceOf(far)));
            EXPECT_EQ(offer.kinds.size(), doorChoiceOf(near) == doorChoiceOf(far) ? 1U : 2U);
            EXPECT_EQ(offer.oneWay, (near == DoorType::Wall) != (far == DoorType::Wall));
            if (offer.oneWay) {
                EXPECT_NE(offer.kinds.front(), DoorType::Wall);
            }
        }
    }
}

TEST(PassagePairing, APassageIsNamedFromEitherRoomAndNoneLeadsOffTheGrid) {
    struct Case {
        std::uint8_t room;
        Side side;
        std::optional<Passage> passage;
        const char* name;
    };
    const Case cases[] = {
        {0x22, Side::East, Passage{0x22, Side::East}, "Passage 22-23"},
        {0x23, Side::West, Passage{0x22, Side::East}, "Passage 22-23"},
        {0x22, Side::South, Passage{0x22, Side::South}, "Passage 22-32"},
        {0x32, Side::North, Passage{0x22, Side::South}, "Passage 22-32"},
        {0x7E, Side::East, Passage{0x7E, Side::East}, "Passage 7E-7F"},
        {0x6F, Side::South, Passage{0x6F, Side::South}, "Passage 6F-7F"},
        {0x0F, Side::East, std::nullopt, ""},
        {0x10, Side::West, std::nullopt, ""},
        {0x05, Side::North, std::nullopt, ""},
        {0x70, Side::South, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.room} << " " << sideName(c.side));
        const std::optional<Passage> passage = passageOn(c.room, c.side);
        EXPECT_EQ(passage, c.passage);
        if (passage) {
            EXPECT_EQ(passageName(*passage), c.name);
        }
    }
    EXPECT_EQ(farRoom({0x22, Side::East}), 0x23);
    EXPECT_EQ(farRoom({0x22, Side::South}), 0x32);
}

}  // namespace
}  // namespace varnel
