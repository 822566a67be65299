/*
 * Checks the room properties window against demo-image rooms. The lists must hold their names in
 * stored order, each control must show the field read from a room's six bytes, and controls must
 * show or hide with the layout kind. The colour and tunnel exit boxes must refuse text out of
 * range with a message. Rooms are written into the image with patchRoom before openRoom loads
 * them, and the fixture's messages list collects each message shown. The helpers type as a user
 * does, so input passes through each box's own limits and focus handling.
 */
#include "tests/gui/room_editor_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace varnel::test {
namespace {

// The texts are collected in index order, so comparing the result with a list checks the order and
// the count as well.
QStringList entriesOf(QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) {
        entries << list->itemText(i);
    }
    return entries;
}

class RoomPropertiesTest : public RoomEditorTest {
protected:
    QComboBox* list(const char* name) { return inProperties<QComboBox>(name); }
    QLineEdit* box(const char* name) { return inProperties<QLineEdit>(name); }
    QCheckBox* check(const char* name) { return inProperties<QCheckBox>(name); }

    // Selects what the box holds and types over it, as the user replaces a digit.
    void typeOver(QLineEdit* target, const QString& text) {
        target->selectAll();
        // With the box's contents selected, an empty text is sent as one Backspace that deletes
        // the selection, because keyClicks with no characters would send no key and leave the old
        // text.
        if (text.isEmpty()) {
            QTest::keyClick(target, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(target, text);
        }
    }

    // Types into an exit box and moves the focus on, as the user leaves it.
    void typeAndLeave(QLineEdit* target, const QString& text) {
        // The exit boxes check their text only when the focus leaves them, so the helper clicks in
        // and tabs away to ItemList. The asserts stop the helper when the focus does not move, as
        // happens outside the active window.
        target->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(target->hasFocus());
        typeOver(target, text);
        list("ItemList")->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(target->hasFocus());
    }
};

TEST_F(RoomPropertiesTest, ListsHoldTheNamesInTheirStoredOrder) {
    const QStringList monsters = entriesOf(list("Monster_Combo"));
    // The spot checks cover both ends of the list and index 64, where "Nothing" appears a second
    // time, so the 128 entries are checked at both ends and across index 64.
    ASSERT_EQ(monsters.size(), 128);
    EXPECT_EQ(monsters[0], "Nothing");
    EXPECT_EQ(monsters[0x0B], "Red Soldiers (the ones where you can't hit their fronts)");
    EXPECT_EQ(monsters[0x37], "Varnel (win game)");
    EXPECT_EQ(monsters[64], "Nothing");
    EXPECT_EQ(monsters[66], "1 headed Dragon");
    EXPECT_EQ(monsters[64 + 0x34], "White Fuzz + mix of soliders (can't hit their frontside)");
    EXPECT_EQ(monsters[127], "Mix of Red and Blue Fuzz");
    const QStringList items = entriesOf(list("ItemList"));
    ASSERT_EQ(items.size(), 32);
    EXPECT_EQ(items[0], "Bombs");
    EXPECT_EQ(items[0x1E], "Magical Boomarang");
    EXPECT_EQ(items[31], "Blue Potion");
    // The texts are compared exactly, including the backslashes between the names.
    EXPECT_EQ(entriesOf(list("RoarCombo")),
              QStringList({"No Roar", "Aquamentis\\Gleeock", "Ghoma\\Dodongo", "Diggdoger\\Manhandella"}));
    const QStringList specials = entriesOf(list("SpecCombo"));
    ASSERT_EQ(specials.size(), 8);
    EXPECT_EQ(specials[0], "show item on entry only");
    EXPECT_EQ(specials[7], "Give item and open shutters after killing enemies");
    EXPECT_EQ(entriesOf(list("Monster_Quantity_Combo")), QStringList({"3", "5", "6", "8"}));
    EXPECT_EQ(entriesOf(list("ItemDropAtCombo")),
              QStringList({"Position 1", "Position 2", "Position 3", "Position 4"}));
    // No list carries an "Unknown" entry, and before any room is shown every list has no current
    // entry (-1).
    for (const char* name : {"Monster_Combo", "Monster_Quantity_Combo", "ItemList", "ItemDropAtCombo",
                             "SpecCombo", "RoarCombo"}) {
        EXPECT_FALSE(entriesOf(list(name)).contains("Unknown")) << name;
        EXPECT_EQ(list(name)->currentIndex(), -1) << name << ": no entry before a room is shown";
    }
    // The colour boxes take one character and the exit boxes two, which keeps the texts typed in
    // the tests below within these limits.
    EXPECT_EQ(box("Ocolor")->maxLength(), 1);
    EXPECT_EQ(box("Icolor")->maxLength(), 1);
    EXPECT_EQ(box("Tunnel_Exit1")->maxLength(), 2);
    EXPECT_EQ(box("Tunnel_Exit2")->maxLength(), 2);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_NE(properties().findChild<QFrame*>(QString("Line%1").arg(i)), nullptr) << i;
    }
}

TEST_F(RoomPropertiesTest, ControlsShowWhatTheRoomsBytesSay) {
    struct Case {
        RoomRecord bytes;
        int enemy;
        const char* enemyText;
        const char* quantity;
        const char* item;
        const char* roar;
        bool dark, push;
        const char* special;
        const char* at;
        const char* outer;
        const char* inner;
    };
    // Each case holds a room's six bytes and the texts the controls must show for them. Cases 0
    // and 1 differ only in the fourth byte, 0x85 against 0x05, and that moves the enemy from index
    // 2 to index 66.
    const Case cases[] = {
        {{0x24, 0x24, 0x02, 0x85, 0x00, 0x00},
         66,
         "1 headed Dragon",
         "3",
         "Bombs",
         "No Roar",
         false,
         false,
         "show item on entry only",
         "Position 1",
         "0",
         "0"},
        {{0x24, 0x24, 0x02, 0x05, 0x00, 0x00},
         2,
         "Red Horses",
         "3",
         "Bombs",
         "No Roar",
         false,
         false,
         "show item on entry only",
         "Position 1",
         "0",
         "0"},
        {{0x26, 0x27, 0xC5, 0x45, 0xE3, 0x25},
         5,
         "Blue Boomerang",
         "8",
         "Magical Sword (not stable)",
         "Diggdoger\\Manhandella",
         true,
         true,
         "Push block to reveal stairs (NO open shutters)",
         "Position 3",
         "2",
         "3"},
        {{0x25, 0x24, 0x7F, 0xC5, 0x63, 0x37},
         127,
         "Mix of Red and Blue Fuzz",
         "5",
         "Magical Sword (not stable)",
         "Diggdoger\\Manhandella",
         false,
         true,
         "Give item and open shutters after killing enemies",
         "Position 4",
         "1",
         "0"},
    };
    // All four rooms are patched before any is opened, and each one is then opened after the one
    // before it, so a control that kept the previous room's value would fail.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        patchRoom(1, 0x60 + i, cases[i].bytes);
    }
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        openRoom(1, 0x60 + i);
        EXPECT_EQ(list("Monster_Combo")->currentIndex(), c.enemy);
        EXPECT_EQ(list("Monster_Combo")->currentText(), c.enemyText);
        EXPECT_EQ(list("Monster_Quantity_Combo")->currentText(), c.quantity);
        EXPECT_EQ(list("ItemList")->currentText(), c.item);
        EXPECT_EQ(list("RoarCombo")->currentText(), c.roar);
        EXPECT_EQ(check("DarkRoom")->isChecked(), c.dark);
        EXPECT_EQ(check("PushBlock")->isChecked(), c.push);
        EXPECT_EQ(list("SpecCombo")->currentText(), c.special);
        EXPECT_EQ(list("ItemDropAtCombo")->currentText(), c.at);
        EXPECT_EQ(box("Ocolor")->text(), c.outer);
        EXPECT_EQ(box("Icolor")->text(), c.inner);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// A value no list can name shows no entry, not the choice of the room shown before, and the room keeps its
// own bits for its save.
TEST_F(RoomPropertiesTest, ValuesWithoutAnEntryShowNoneAndKeepTheRoomsBits) {
    // The two rooms differ only in the last byte. As the asserts below show, 0x25 gives special 5
    // and position 2, both with entries, while 0x4A gives special 0x0A and position 4, neither of
    // which has an entry.
    patchRoom(1, 0x60, {0x24, 0x24, 0x00, 0x05, 0x00, 0x25});
    patchRoom(1, 0x61, {0x24, 0x24, 0x00, 0x05, 0x00, 0x4A});
    openRoom(1, 0x60);
    ASSERT_EQ(list("SpecCombo")->currentIndex(), 5);
    ASSERT_EQ(list("ItemDropAtCombo")->currentIndex(), 2);

    // Opening 0x61 right after 0x60 checks that the lists drop their entries 5 and 2 rather than
    // keep them.
    openRoom(1, 0x61);
    EXPECT_EQ(list("SpecCombo")->currentIndex(), -1);
    EXPECT_EQ(list("SpecCombo")->currentText(), "");
    EXPECT_EQ(list("ItemDropAtCombo")->currentIndex(), -1);
    EXPECT_EQ(shownRoom().specialCode, 0x0A);
    EXPECT_EQ(shownRoom().itemPosition, 0x4);
    // Encoding the shown fields gives back 0x4A, so the values with no entry reach the save
    // unchanged.
    EXPECT_EQ(encodeRoomRecord(shownRoom()).roomSpecial, 0x4A);

    // The odd rooms of the demo image: only the field without an entry shows none.
    openRoom(demo::kUnnamedSpecialRoom);
    EXPECT_EQ(list("SpecCombo")->currentIndex(), -1);
    EXPECT_NE(list("ItemDropAtCombo")->currentIndex(), -1);
    EXPECT_EQ(shownRoom().specialCode, demo::kUnnamedSpecialCode);
    openRoom(demo::kHighSpecialBitsRoom);
    EXPECT_EQ(list("ItemDropAtCombo")->currentIndex(), -1);
    // Here only the drop position lacks an entry; the special list shows the byte's low four bits,
    // and encoding returns the byte as the room held it.
    EXPECT_EQ(list("SpecCombo")->currentIndex(), demo::kHighSpecialBitsByte & 0x0F);
    EXPECT_EQ(encodeRoomRecord(shownRoom()).roomSpecial, demo::kHighSpecialBitsByte);

    // Choosing an entry replaces the room's bits with the entry's.
    list("ItemDropAtCombo")->setCurrentIndex(1);
    // Choosing entry 1 writes 0x10 over the held high bits, while the special code keeps its low
    // four bits.
    EXPECT_EQ(encodeRoomRecord(shownRoom()).roomSpecial, 0x10 | (demo::kHighSpecialBitsByte & 0x0F));
}

TEST_F(RoomPropertiesTest, ControlsShowAndHideWithTheLayout) {
    const QStringList normalOnly = {"lblOColor", "lblIColor", "Ocolor",        "Icolor",
                                    "RoarCombo", "DarkRoom",  "Monster_Combo", "Monster_Quantity_Combo",
                                    "PushBlock"};
    const QStringList always = {"ItemList",      "ItemDropAtCombo", "SpecCombo",  "lblItem",
                                "lblItemDropAt", "lblSpecial",      "lblEnemies", "lblRoar"};
    struct Case {
        demo::DemoRoom room;
        bool normal;
        bool exit1, exit2;
    };
    // The boss room comes first and again last, so every control the tunnel and item stash hide
    // must show again. The tunnel shows both exit boxes, while the item stash shows only the
    // first.
    const Case cases[] = {{demo::kBossRoom, true, false, false},
                          {demo::kTunnelRoom, false, true, true},
                          {demo::kItemStashRoom, false, true, false},
                          {demo::kBossRoom, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room.room);
        openRoom(c.room);
        for (const QString& name : normalOnly) {
            EXPECT_EQ(inProperties(name)->isVisible(), c.normal) << name.toStdString();
        }
        for (const QString& name : always) {
            EXPECT_TRUE(inProperties(name)->isVisible()) << name.toStdString();
        }
        EXPECT_EQ(inProperties("lblTunnelExit")->isVisible(), c.exit1);
        EXPECT_EQ(box("Tunnel_Exit1")->isVisible(), c.exit1);
        EXPECT_EQ(box("Tunnel_Exit2")->isVisible(), c.exit2);
    }
    openRoom(demo::kTunnelRoom);
    // The exits are shown as the demo image holds them.
    EXPECT_EQ(box("Tunnel_Exit1")->text(), "50");
    EXPECT_EQ(box("Tunnel_Exit2")->text(), "30");
    openRoom(demo::kItemStashRoom);
    EXPECT_EQ(box("Tunnel_Exit1")->text(), "72");
}

TEST_F(RoomPropertiesTest, ColourBoxesTakeOnlyZeroToThree) {
    patchRoom(1, 0x60, {0x25, 0x26, 0x00, 0x05, 0x00, 0x00});
    openRoom(1, 0x60);
    struct Step {
        const char* box;
        const char* typed;
        const char* shown;
        bool refused;
    };
    // The colours are checked as each key is typed, with no need to leave the box. A refused text
    // ("4", "9", "x" or empty) puts the last accepted digit back and gives one message; the room
    // starts with outer 1 and inner 2.
    const Step steps[] = {
        {"Ocolor", "4", "1", true}, {"Ocolor", "", "1", true},  {"Ocolor", "3", "3", false},
        {"Ocolor", "x", "3", true}, {"Icolor", "9", "2", true}, {"Icolor", "0", "0", false},
        {"Icolor", "", "0", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.box) + " \"" + step.typed + "\"");
        messages.clear();
        typeOver(box(step.box), step.typed);
        EXPECT_EQ(box(step.box)->text(), step.shown);
        EXPECT_EQ(messages, step.refused ? QStringList({"Color must be between 0 and 3"}) : QStringList());
    }
    // The room keeps only the accepted values, outer 3 and inner 0.
    EXPECT_EQ(shownRoom().outerColour, 3);
    EXPECT_EQ(shownRoom().innerColour, 0);
}

TEST_F(RoomPropertiesTest, ExitBoxesCheckTheRoomWhenTheFocusLeaves) {
    openRoom(demo::kTunnelRoom);
    // This wait comes first, because typeAndLeave fails when the focus does not move.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));  // the focus moves only in the active window
    struct Step {
        const char* box;
        const char* typed;
        const char* shown;
        bool refused;
    };
    // Text above 7F, text that is not hex and empty text are refused, and the last accepted exit
    // comes back. An accepted text stays as typed ("0a" stays lower case), but a refusal puts back
    // the held exit in upper-case two-digit form: "0A", or "09" after a typed "9".
    const Step steps[] = {
        {"Tunnel_Exit1", "80", "50", true}, {"Tunnel_Exit1", "FF", "50", true},
        {"Tunnel_Exit1", "ZZ", "50", true}, {"Tunnel_Exit1", "1F", "1F", false},
        {"Tunnel_Exit1", "", "1F", true},   {"Tunnel_Exit1", "0a", "0a", false},
        {"Tunnel_Exit1", "G", "0A", true},  {"Tunnel_Exit2", "7F", "7F", false},
        {"Tunnel_Exit2", "9", "9", false},  {"Tunnel_Exit2", "A0", "09", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.box) + " \"" + step.typed + "\"");
        messages.clear();
        typeAndLeave(box(step.box), step.typed);
        EXPECT_EQ(box(step.box)->text(), step.shown);
        EXPECT_EQ(messages, step.refused ? QStringList({"Input is not a valid room"}) : QStringList());
    }
    // Typing alone is not leaving: nothing is checked until the focus goes.
    messages.clear();
    box("Tunnel_Exit2")->setFocus(Qt::MouseFocusReason);
    // The focus stays in the box here, so "99" is not checked and gives no message.
    typeOver(box("Tunnel_Exit2"), "99");
    EXPECT_TRUE(messages.isEmpty());
}

// A refused text left in a box when the windows close is not checked: no message comes up over windows that
// are going away, at "Exit" or when the editor itself is destroyed.
TEST_F(RoomPropertiesTest, ClosingWithARefusedTextInAnExitBoxShowsNothing) {
    openRoom(demo::kTunnelRoom);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    box("Tunnel_Exit1")->setFocus(Qt::MouseFocusReason);
    // "ZZ" would be refused if the focus left the box, so closing is the only thing that could
    // check it here.
    typeOver(box("Tunnel_Exit1"), "ZZ");
    messages.clear();
    editorFrame()->close();  // the room editor's close box
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();

    // The room is opened again, because closing the editor window above took it away, and the same
    // refused text is then left in the box for "Exit".
    openRoom(demo::kTunnelRoom);
    box("Tunnel_Exit1")->setFocus(Qt::MouseFocusReason);
    typeOver(box("Tunnel_Exit1"), "ZZ");
    action("Exit_Menu")->trigger();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// A box or list with a label of its own is told by that label (Qt's label relation, which is what a screen
// reader says for a list); the two without a label carry a name of their own.
TEST_F(RoomPropertiesTest, ControlsAreNamedForAScreenReader) {
    openRoom(demo::kTunnelRoom);
    const std::pair<const char*, const char*> labelled[] = {
        {"Monster_Combo", "Enemies:"}, {"ItemList", "Item Drop:"},
        {"ItemDropAtCombo", "At:"},    {"SpecCombo", "Special Properties:"},
        {"RoarCombo", "Roar?"},        {"Ocolor", "Outside Color: "},
        {"Icolor", "Inside Color: "},  {"Tunnel_Exit1", "Tunnel Exit(s)"},
    };
    for (const auto& [name, label] : labelled) {
        // Each control must have exactly one Label relation, and that label's accessible name must
        // be the given text; the comparison with a one-item list also fails if a second label is
        // present.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(inProperties(name));
        ASSERT_NE(face, nullptr) << name;
        QStringList labels;
        for (const auto& relation : face->relations(QAccessible::Label)) {
            labels << relation.first->text(QAccessible::Name);
        }
        EXPECT_EQ(labels, QStringList({label})) << name;
    }
    EXPECT_EQ(inProperties("Monster_Quantity_Combo")->accessibleName(), "Enemy quantity");
    EXPECT_EQ(spokenName(box("Tunnel_Exit2")), "Tunnel Exit 2");
    // Ocolor's spoken name is its label's text, trailing space included, as in its Label relation
    // above.
    EXPECT_EQ(spokenName(box("Ocolor")), "Outside Color: ");
    EXPECT_EQ(spokenName(check("DarkRoom")), "Dark room on Entry?");
    EXPECT_EQ(spokenName(check("PushBlock")), "Pushable Block?");
}

}  // namespace
}  // namespace varnel::test
