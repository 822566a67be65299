#pragma once

#include "romdata/check/room_sides.h"
#include "romdata/room_record.h"
#include "romdata/side.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

// The door types the door dialog offers, in the order of its options; the game's second locked code is not
// among them: the dialog shows it as "Locked" and writes the first code.
inline constexpr std::array<DoorType, 7> kDoorChoices = {
    DoorType::Opened,   DoorType::Wall,   DoorType::FakeWallSound, DoorType::FakeWallSilent,
    DoorType::Bombable, DoorType::Locked, DoorType::Shutters,
};

// The door dialog's choice that stands for a side's door type.
constexpr DoorType doorChoiceOf(DoorType type) {
    return type == DoorType::LockedSecond ? DoorType::Locked : type;
}

// One side shared by two neighbouring rooms of the 16 x 8 grid, named from the room west or north of it: its
// east side, or its south side. The other room's west or north side is the same passage seen from there.
struct Passage {
    std::uint8_t room = 0;  // 0x00-0x7F
    Side side = Side::East;
    friend bool operator==(const Passage&, const Passage&) = default;
};

// The passage on `side` of `room`, from whichever of its two rooms; nothing on the edge of the grid.
constexpr std::optional<Passage> passageOn(std::uint8_t room, Side side) {
    const std::optional<std::uint8_t> beside = neighbourRoom(room, side);
    if (!beside) {
        return std::nullopt;
    }
    if (side == Side::East || side == Side::South) {
        return Passage{room, side};
    }
    return Passage{*beside, oppositeSide(side)};
}

// The room east or south of the passage.
constexpr std::uint8_t farRoom(const Passage& passage) {
    return *neighbourRoom(passage.room, passage.side);
}

// "Passage 22-23": the two rooms, west or north first.
std::string passageName(const Passage& passage);

// Whether a passage lets the player through one way only: one of its sides is a plain wall and the other is
// not. The dungeon check notes exactly these.
constexpr bool isOneWay(DoorType near, DoorType far) {
    return isPassage(near) != isPassage(far);
}

// What the door choice of a passage offers, from the door types its two sides have now: the kind both have,
// or, where they differ, both sides' kinds. The first is chosen when the choice opens: for a passage that
// leads one way only, the kind of the side that lets the player through, since a passage set on one side only
// is what the one-way note mostly finds; else the kind of the west or north room's side.
struct PassageOffer {
    std::vector<DoorType> kinds;  // one or two of kDoorChoices
    bool oneWay = false;
    friend bool operator==(const PassageOffer&, const PassageOffer&) = default;
};
PassageOffer passageOffer(DoorType near, DoorType far);

// The door types the two sides get when the passage is given the kind `chosen`: that kind on both sides, so
// that the player goes through it both ways as the map shows it. The second locked code becomes the first, as
// the door dialog writes it.
struct PassageDoors {
    DoorType near = DoorType::Wall;  // the west or north room's side
    DoorType far = DoorType::Wall;   // the east or south room's side
    friend bool operator==(const PassageDoors&, const PassageDoors&) = default;
};
PassageDoors pairedDoors(DoorType chosen);

}  // namespace varnel
