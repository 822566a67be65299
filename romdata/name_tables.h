#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace varnel {

// The texts the user sees for the codes a room stores: enemies, special behaviours, items and boss roars.

// `groupBits` are bits 7-6 of the room's layout byte, in place: 0x80 and 0xC0 select the group half of the
// enemy table, any other value the single half. A code above 0x3F has no name (empty text).
std::string_view enemyName(std::uint8_t code, std::uint8_t groupBits);
// Codes 0-7; anything else is "Unknown".
std::string_view specialName(std::uint8_t code);
// Codes 0x00-0x1F; anything else is "Unknown".
std::string_view itemName(std::uint8_t code);
// The roar value in place (0x00, 0x20, 0x40 or 0x60); anything else is "Unknown".
std::string_view roarName(std::uint8_t value);

// The entries of the room properties lists, in order: an entry's index is the value stored in the room.
// Duplicated texts stay duplicated, since entries are told apart by index.
std::vector<std::string_view> itemListEntries();   // 32: item codes
std::vector<std::string_view> roarComboEntries();  // 4: roar values 0-3
std::vector<std::string_view>
monsterComboEntries();                             // 128: the enemy list index (single half, then group half)
std::vector<std::string_view> specComboEntries();  // 8: special codes

}  // namespace varnel
