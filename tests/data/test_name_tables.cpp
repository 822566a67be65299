/*
 * Checks the name lookups behind the editor's lists. enemyName takes a code and a group byte, and
 * bit 7 of the group byte picks one of two 64-name halves. The other lookups fall back to
 * "Unknown" for codes without a row. The list functions return the same names in order of the
 * stored value, so a list position can be written to the image unchanged.
 */
#include "romdata/name_tables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace varnel {
namespace {

// Only bit 7 of the group byte counts. 0x00 and 0x40 pick the first half and 0x80 and 0xC0 the
// second, so code 0x37 has one name in each half.
TEST(EnemyName, GroupBitsChooseTheHalf) {
    EXPECT_EQ(enemyName(0x37, 0x00), "Varnel (win game)");
    EXPECT_EQ(enemyName(0x37, 0x40), "Varnel (win game)");
    EXPECT_EQ(enemyName(0x37, 0x80), "Traps + Blue Wizards");
    EXPECT_EQ(enemyName(0x37, 0xC0), "Traps + Blue Wizards");
    EXPECT_EQ(enemyName(0x00, 0x00), "Nothing");
    EXPECT_EQ(enemyName(0x3F, 0x00), "Fire (weird)");
    EXPECT_EQ(enemyName(0x3F, 0x80), "Mix of Red and Blue Fuzz");
    // A code of 0x40 or more has no row in either half and gives an empty string, unlike the
    // "Unknown" the other lookups return.
    EXPECT_EQ(enemyName(0x40, 0x00), "");
    EXPECT_EQ(enemyName(0xFF, 0x80), "");
}

TEST(NameTables, TextsStandLetterForLetter) {
    // Misspellings and odd punctuation are the names users know; a "correction" would be a change of data.
    EXPECT_EQ(enemyName(0x0B, 0x00), "Red Soldiers (the ones where you can't hit their fronts)");
    EXPECT_EQ(enemyName(0x35, 0x00), "Rupy Stash");
    EXPECT_EQ(enemyName(0x36, 0x00), "'Grumble... Grumble....'");
    EXPECT_EQ(enemyName(0x3D, 0x00), "Aquamantis");
    EXPECT_EQ(enemyName(0x0B, 0x80), "'Dodongo dislike smoke' (1-6), 'Need Triforce' (7-9)");
    EXPECT_EQ(enemyName(0x13, 0x80), "Nothing");
    EXPECT_EQ(enemyName(0x1D, 0x80), "Nothing");
    EXPECT_EQ(enemyName(0x1E, 0x80), "Stairs (weird)");
    EXPECT_EQ(enemyName(0x24, 0x80), "Mix of some overworld monsters (NOT USED)");
    EXPECT_EQ(enemyName(0x2C, 0x80), "Mix of some overworld monsters (NOT USED)");
    EXPECT_EQ(enemyName(0x34, 0x80), "White Fuzz + mix of soliders (can't hit their frontside)");
    EXPECT_EQ(itemName(0x1E), "Magical Boomarang");
    EXPECT_EQ(itemName(0x18), "1 Rupy");
    EXPECT_EQ(specialName(0x03), "Ganon Room Use only.");
    EXPECT_EQ(roarName(0x20), "Aquamentis\\Gleeock");
    EXPECT_EQ(roarName(0x60), "Diggdoger\\Manhandella");
}

TEST(NameTables, CodesWithoutARowAreUnknown) {
    EXPECT_EQ(specialName(0x08), "Unknown");
    EXPECT_EQ(specialName(0xFF), "Unknown");
    EXPECT_EQ(itemName(0x20), "Unknown");
    // roarName reads the roar as it sits in its byte. 0x20 and 0x60 have names, while 0x10, 0x01
    // and 0x80 have none.
    EXPECT_EQ(roarName(0x10), "Unknown");
    EXPECT_EQ(roarName(0x80), "Unknown");
    EXPECT_EQ(roarName(0x01), "Unknown");
    EXPECT_EQ(roarName(0x00), "No Roar");
}

TEST(NameTables, ListEntriesAreIndexedByTheStoredValue) {
    const auto monsters = monsterComboEntries();
    ASSERT_EQ(monsters.size(), 128U);
    EXPECT_EQ(monsters[0], "Nothing");
    EXPECT_EQ(monsters[64], "Nothing");
    EXPECT_EQ(monsters[66], "1 headed Dragon");
    EXPECT_EQ(monsters[127], "Mix of Red and Blue Fuzz");
    // The monster list is the first half followed by the second. Entry 66, for example, is code 2
    // with bit 7 set.
    for (std::uint8_t code = 0; code < 64; ++code) {
        EXPECT_EQ(monsters[code], enemyName(code, 0x00));
        EXPECT_EQ(monsters[code + 64U], enemyName(code, 0x80));
    }

    const auto items = itemListEntries();
    ASSERT_EQ(items.size(), 32U);
    EXPECT_EQ(items[0], "Bombs");
    EXPECT_EQ(items[31], "Blue Potion");

    const auto roars = roarComboEntries();
    ASSERT_EQ(roars.size(), 4U);
    EXPECT_EQ(roars[0], "No Roar");
    EXPECT_EQ(roars[2], "Ghoma\\Dodongo");

    const auto specials = specComboEntries();
    ASSERT_EQ(specials.size(), 8U);
    EXPECT_EQ(specials[0], "show item on entry only");
    EXPECT_EQ(specials[7], "Give item and open shutters after killing enemies");

    // No entry of any list may be "Unknown" or empty, so those strings come only from lookups of
    // codes with no row.
    for (const auto& list : {monsters, items, roars, specials}) {
        EXPECT_EQ(std::count(list.begin(), list.end(), "Unknown"), 0);
        EXPECT_EQ(std::count(list.begin(), list.end(), ""), 0);
    }
}

}  // namespace
}  // namespace varnel
