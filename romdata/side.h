#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace varnel {

// The four sides of a room, in the order the door dialog keeps their door values: slot 0 north, 1 south,
// 2 east, 3 west.
enum class Side : std::uint8_t { North, South, East, West };

inline constexpr std::array<Side, 4> kSides = {Side::North, Side::South, Side::East, Side::West};

constexpr std::size_t sideIndex(Side side) {
    return static_cast<std::size_t>(side);
}

// The side of the neighbouring room that faces this one.
constexpr Side oppositeSide(Side side) {
    switch (side) {
        case Side::North:
            return Side::South;
        case Side::South:
            return Side::North;
        case Side::East:
            return Side::West;
        case Side::West:
            return Side::East;
    }
    return Side::South;
}

// North and west doors sit in bits 7-5 of their byte, south and east doors in bits 4-2.
constexpr bool doorInHighBits(Side side) {
    return side == Side::North || side == Side::West;
}

// Lower case, as the artwork's file names spell it: "north".
constexpr std::string_view sideName(Side side) {
    switch (side) {
        case Side::North:
            return "north";
        case Side::South:
            return "south";
        case Side::East:
            return "east";
        case Side::West:
            return "west";
    }
    return "north";
}

// As the user reads it: "North".
constexpr std::string_view sideCaption(Side side) {
    switch (side) {
        case Side::North:
            return "North";
        case Side::South:
            return "South";
        case Side::East:
            return "East";
        case Side::West:
            return "West";
    }
    return "North";
}

// The letter the door dialog keeps for the side being edited.
constexpr char sideLetter(Side side) {
    return sideCaption(side)[0];
}

}  // namespace varnel
