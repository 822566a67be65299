/*
 * Turns the codes a level's rooms store into the text the editor shows, using fixed tables in
 * which a text's position is the code itself. The lookup functions check a code against its
 * table's size before indexing, and enemy lookup first picks the single or group half from the
 * layout bits. The list builders copy the tables out in order, so the index of a list entry is the
 * value written back to the room. The monster list puts the single half before the group half, so
 * each enemy code appears twice in it.
 */
#include "romdata/name_tables.h"

#include <array>

namespace varnel {

namespace {

// The position of a text is the code the game stores, so the order of every table is part of the room data.
// Texts are kept exactly as users of earlier tools know them, spelling included.

constexpr std::array<std::string_view, 64> kEnemySingle = {
    "Nothing",
    "Blue Horses",
    "Red Horses",
    "Green Moblin (NOT USED)",
    "Red Moblin (NOT USED)",
    "Blue Boomerang",
    "Red Boomerang",
    "Slow Red Octorock (NOT USED)",
    "fast Red Octorock (NOT USED)",
    "Slow Blue Octorock (NOT USED)",
    "fast Blue Octorock (NOT USED)",
    "Red Soldiers (the ones where you can't hit their fronts)",
    "Blue Soldiers (the ones where you can't hit their fronts)",
    "Blue Spider (NOT USED)",
    "Red Spider (NOT USED)",
    "Blue Sand Digger (NOT USED)",
    "Red Sand Digger (NOT USED)",
    "Zora (NOT USED)",
    "Jumping things which splits into 2 bats",
    "Big Slimes",
    "Little Slimes",
    "Little Slimes",
    "Jumping things which is Vulnerable to arrows..",
    "Like-Likes",
    "A bunch of stacked up Digdogger? (Weird)",
    "Some sort of invisible enemy? (Weird)",
    "Peahats (NOT USED)",
    "Blue Bats",
    "Red Bats",
    "Bats, which sticks to background color",
    "Explosion (kills blocks as well!)",
    "Falling Rocks (NOT USED)",
    "Falling rocks (NOT USED)",
    "Ghost (NOT USED)",
    "Invincible Ghost (NOT USED)",
    "Blue Wizards",
    "Red Wizards",
    "Weird thing flying in circles (NOT USED)",
    "Weird thing flying in circles (NOT USED)",
    "Wall Masters",
    "Snakes",
    "Some sort of invisible enemy? (Weird)",
    "Skeletons",
    "White Fuzz",
    "Blue Fuzz",
    "Red Fuzz",
    "Whirlwind (Weird)",
    "Fairy (NOT USED)",
    "Mummies",
    "3x Dodongoes",
    "1x Dodongo",
    "Blue Gohma (The spider boss)",
    "Red Gohma (The spider boss)",
    "Rupy Stash",
    "'Grumble... Grumble....'",
    "Varnel (win game)",
    "Digdogger (splits into 3)",
    "Digdogger (splits into 1)",
    "2x blue worms",
    "2x red worms",
    "Manhandella",
    "Aquamantis",
    "Ganon",
    "Fire (weird)",
};

// The group half, chosen when the layout bits are 0x80 or 0xC0. It has the same 64 entries as the
// single half, so one bound check in enemyName covers both tables.
constexpr std::array<std::string_view, 64> kEnemyGroup = {
    "Nothing",
    "Nothing",
    "1 headed Dragon",
    "2 Headed Dragon",
    "3 Headed Dragon",
    "4 Headed Dragon",
    "Nothing",
    "Oval Patra",
    "Circle Patra",
    "6x traps (fixed layout)",
    "4x traps (4 corners)",
    "'Dodongo dislike smoke' (1-6), 'Need Triforce' (7-9)",
    "'Eastmost Peninsula'",
    "The message in level 5/6 (forgot what it is)",
    "The message at the start of lvl 5",
    "'I'd bet you like to have more bombs'",
    "'Go to the next room'",
    "'Leave your money or life'",
    "some message used in 4th lvl 2nd quest",
    "Nothing",
    "Nothing",
    "Nothing",
    "Nothing",
    "Nothing",
    "Nothing",
    "Nothing",
    "Nothing",
    "Nothing",
    "Nothing",
    "Nothing",
    "Stairs (weird)",
    "Nothing",
    "Nothing",
    "Nothing",
    "Mix of green and red Moblins (NOT USED)",
    "Mix of green and red Moblins + Peahat (NOT USED)",
    "Mix of some overworld monsters (NOT USED)",
    "Mix of some overworld monsters (NOT USED)",
    "Mix of some overworld monsters (NOT USED)",
    "Mix of some overworld monsters (NOT USED)",
    "Mix of some overworld monsters (NOT USED)",
    "Mix of some overworld monsters (NOT USED)",
    "Mix of some overworld monsters (NOT USED)",
    "Mix of some overworld monsters (NOT USED)",
    "Mix of some overworld monsters (NOT USED)",
    "Traps + bats",
    "Traps + bats",
    "White Fuzz + Big Slimes + Bats",
    "Jumping things(Vulnerable to arrows) + Mummies + bats",
    "White Fuzz + Blue Wizards",
    "White Fuzz + Jumping things(splits into bats)",
    "White Fuzz + Like-Like + Big Slimes",
    "White Fuzz + mix of soliders (can't hit their frontside)",
    "White Fuzz + Blue Boomerangs + Bats",
    "Traps + Like-Likes",
    "Traps + Blue Wizards",
    "Jumping things(Vulnerable to arrows) + Soldiers",
    "White Fuzz + Wall Masters",
    "Mix O blue and red Boomerangs",
    "Mix O blue and red wizards",
    "White Fuzz + blue wizards + Like-Like",
    "Red Fuzz + Red wizards",
    "Red Fuzz + Red Soldiers",
    "Mix of Red and Blue Fuzz",
};

// Eight special behaviours, indexed by special codes 0-7.
constexpr std::array<std::string_view, 8> kSpecialNames = {
    "show item on entry only",
    "Open Shutters, show item on entry",
    "show item on entry, enemies sometimes 'explode'",
    "Ganon Room Use only.",
    "show item on entry, push block to open shutters",
    "Push block to reveal stairs (NO open shutters)",
    "After killing an enemy, door opens (NOT STABLE)",
    "Give item and open shutters after killing enemies",
};

// Thirty-two items, indexed by item codes 0x00-0x1F.
constexpr std::array<std::string_view, 32> kItemNames = {
    "Bombs",
    "Wooden Sword",
    "White Sword",
    "Magical Sword (not stable)",
    "Meat",
    "Flute",
    "Blue Candle",
    "Red Candle",
    "Normal Arrows",
    "Silver Arrows",
    "Bow",
    "Magical Key",
    "Raft",
    "Step Ladder",
    "Item after killing Ganon",
    "5 Rupies",
    "Magical Rod",
    "Book",
    "Blue Ring",
    "Red Ring",
    "Power Bracelet",
    "Letter",
    "Compass",
    "Map",
    "1 Rupy",
    "Key",
    "Heart Container",
    "Triforce (finish Level)",
    "Magical Shield",
    "Boomerang",
    "Magical Boomarang",
    "Blue Potion",
};

// Four roars, indexed by bits 6-5 of the roar value once they are shifted down.
constexpr std::array<std::string_view, 4> kRoarNames = {
    "No Roar",
    "Aquamentis\\Gleeock",
    "Ghoma\\Dodongo",
    "Diggdoger\\Manhandella",
};

// The shared fallback for special, item and roar codes outside their tables. enemyName does not
// use it and returns empty text instead.
constexpr std::string_view kUnknown = "Unknown";

}  // namespace

std::string_view enemyName(std::uint8_t code, std::uint8_t groupBits) {
    // The bound is the single table's size, 64, which the group table shares. For example, code
    // 0x40 gets empty text whichever half the layout bits would select.
    if (code >= kEnemySingle.size()) {
        return {};
    }
    // groupBits is compared exactly, in place and unshifted, so the caller must pass only bits
    // 7-6. 0x00 and 0x40 select the single half.
    const bool group = groupBits == 0x80 || groupBits == 0xC0;
    return group ? kEnemyGroup[code] : kEnemySingle[code];
}

std::string_view specialName(std::uint8_t code) {
    return code < kSpecialNames.size() ? kSpecialNames[code] : kUnknown;
}

std::string_view itemName(std::uint8_t code) {
    return code < kItemNames.size() ? kItemNames[code] : kUnknown;
}

std::string_view roarName(std::uint8_t value) {
    // The mask 0x9F keeps every bit except bits 6-5, and any of those bits being set makes the
    // value unknown. For example, 0x41 & 0x9F is 0x01, which gives "Unknown".
    if ((value & 0x9F) != 0) {
        return kUnknown;
    }
    // Only bits 6-5 can remain at this point, so the shift gives an index from 0 to 3. For
    // example, 0x40 >> 5 is 2, which is "Ghoma\\Dodongo".
    return kRoarNames[value >> 5U];
}

// The views point at string literals, which last for the whole program, so the returned list never
// dangles.
std::vector<std::string_view> itemListEntries() {
    return {kItemNames.begin(), kItemNames.end()};
}

// The list index is the roar value shifted down by five. Index 3 therefore stands for the value
// 0x60 that roarName takes.
std::vector<std::string_view> roarComboEntries() {
    return {kRoarNames.begin(), kRoarNames.end()};
}

std::vector<std::string_view> monsterComboEntries() {
    // Indices 0-63 are single codes, taken from the first half.
    std::vector<std::string_view> entries(kEnemySingle.begin(), kEnemySingle.end());
    // Indices 64-127 are group codes, where the code is the index minus 64. For example, index 66
    // is group code 2, "1 headed Dragon".
    entries.insert(entries.end(), kEnemyGroup.begin(), kEnemyGroup.end());
    return entries;
}

// Each entry's index is the special code it stands for, from 0 to 7.
std::vector<std::string_view> specComboEntries() {
    return {kSpecialNames.begin(), kSpecialNames.end()};
}

}  // namespace varnel
