#pragma once

#include <array>
#include <cstdint>
#include <string>

// What each column picture shows, shared by the generator that paints the pictures and the windows that tell
// a screen reader what a column shows, so the two cannot drift apart.
namespace varnel::artwork {

// The vocabulary of the room interior: every column is seven blocks of these kinds.
enum class FloorKind { Floor, Block, Statue, Water, Sand, Stairs, Dark };

namespace column_design_detail {

struct GroupDesign {
    FloorKind ground;
    FloorKind feature;
};

// The pairs differ from group to group, and no mask below is empty (except for group 0) or full, so no two
// codes can come out as the same column.
inline constexpr std::array<GroupDesign, 10> kGroups = {{
    {FloorKind::Floor, FloorKind::Block},
    {FloorKind::Floor, FloorKind::Statue},
    {FloorKind::Floor, FloorKind::Water},
    {FloorKind::Floor, FloorKind::Sand},
    {FloorKind::Floor, FloorKind::Dark},
    {FloorKind::Water, FloorKind::Block},
    {FloorKind::Sand, FloorKind::Block},
    {FloorKind::Dark, FloorKind::Statue},
    {FloorKind::Dark, FloorKind::Block},
    {FloorKind::Floor, FloorKind::Stairs},
}};

// Rows carrying the feature, bit 0 the top row. Symmetric patterns, so a layout of them reads as a room.
inline constexpr std::array<std::uint8_t, 10> kRowMasks = {
    0b0000000, 0b0100010, 0b0001000, 0b1110111, 0b0111110,
    0b1000001, 0b0011100, 0b1010101, 0b1100011, 0b0101010,
};

constexpr const char* groundName(FloorKind kind) {
    switch (kind) {
        case FloorKind::Water:
            return "water";
        case FloorKind::Sand:
            return "sand";
        case FloorKind::Dark:
            return "dark floor";
        default:
            return "floor";
    }
}

constexpr const char* featureName(FloorKind kind) {
    switch (kind) {
        case FloorKind::Block:
            return "blocks";
        case FloorKind::Statue:
            return "statues";
        case FloorKind::Water:
            return "water";
        case FloorKind::Sand:
            return "sand";
        case FloorKind::Stairs:
            return "stairs";
        case FloorKind::Dark:
            return "darkness";
        case FloorKind::Floor:
            break;
    }
    return "floor";
}

}  // namespace column_design_detail

// The seven blocks of a column code, top to bottom. Each group pairs a ground with one feature, and the index
// within the group picks the rows that carry the feature; code 00, the column every box shows before a layout
// is drawn, is plain floor.
constexpr std::array<FloorKind, 7> columnDesign(std::uint8_t code) {
    using namespace column_design_detail;
    const unsigned group = (code >> 4U) % kGroups.size();
    const unsigned index = code & 0x0FU;
    const unsigned maskIndex = (group == 0 ? index : index + 1) % kRowMasks.size();
    const std::uint8_t mask = kRowMasks[maskIndex];
    std::array<FloorKind, 7> rows{};
    for (unsigned row = 0; row < rows.size(); ++row) {
        rows[row] = (mask >> row & 1U) != 0 ? kGroups[group].feature : kGroups[group].ground;
    }
    return rows;
}

// What the picture of a column code shows, as a sentence part a person can picture: "floor with blocks in
// rows 2 and 6 of 7", rows counted from the top; "plain floor" for code 00.
inline std::string columnDescription(std::uint8_t code) {
    using namespace column_design_detail;
    const std::array<FloorKind, 7> rows = columnDesign(code);
    const GroupDesign design = kGroups[(code >> 4U) % kGroups.size()];
    std::string featured;
    int count = 0;
    int last = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row] == design.feature && design.feature != design.ground) {
            if (count > 0) {
                featured += ", ";
            }
            featured += std::to_string(row + 1);
            last = static_cast<int>(row + 1);
            ++count;
        }
    }
    if (count == 0) {
        return std::string("plain ") + groundName(design.ground);
    }
    if (count > 1) {
        // "2, 4 and 6" rather than "2, 4, 6".
        const std::string tail = ", " + std::to_string(last);
        featured.replace(featured.size() - tail.size(), tail.size(), " and " + std::to_string(last));
    }
    return std::string(groundName(design.ground)) + " with " + featureName(design.feature) +
           (count == 1 ? " in row " : " in rows ") + featured + " of 7";
}

}  // namespace varnel::artwork
