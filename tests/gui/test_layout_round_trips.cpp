// Layout changes and saves through the real windows, as a user makes them: a room taken through the tunnel or
// the item stash and back keeps its doors and properties, what the special list shows is what a save
// writes, and "Save" writes the room set with the open room's edits in it.

#include "tests/gui/room_save_fixture.h"

#include "roomeditor/room_editor.h"
#include "shell/main_window.h"

namespace varnel::test {
namespace {

// A room of set 1 with doors, enemies, a quantity, a roar, colours and a special: everything a tunnel's
// bytes cannot hold.
constexpr int kRoom = 0x22;
constexpr RoomRecord kRich{0x3C, 0x1D, 0x3D, 0x0F, 0x3A, 0x31};

class LayoutRoundTripTest : public RoomSaveTest {
protected:
    // The room's columns or its full-room picture, then a mode of the layout dialog and "Select".
    void chooseSpecial(const char* picture, const char* option) {
        ASSERT_TRUE(inLayoutDialog(picture, [&](LayoutDialog& dialog) {
            press(dialog, option);
            press(dialog, "okButton");
        }));
    }
    void chooseNormal(const char* picture, const QString& number) {
        ASSERT_TRUE(inLayoutDialog(picture, [&](LayoutDialog& dialog) {
            press(dialog, "NormalOption");
            typeNumber(dialog, number);
            press(dialog, "okButton");
        }));
    }
};

// Normal -> tunnel -> normal and normal -> item stash -> normal leave the room as it was, saved or not, and
// every step of the way undoes and saves back to the original bytes.
TEST_F(LayoutRoundTripTest, ThroughTheTunnelOrItemStashAndBackKeepsTheRoom) {
    const struct Case {
        const char* option;
        const char* picture;
    } cases[] = {{"TunnelOption", "TunnelPic"}, {"ItemStashOption", "ItemStashPic"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        patchRoom(1, kRoom, kRich);
        openRoom(1, kRoom);
        const std::vector<std::uint8_t> original = readFile(image);
        const RoomFields fields = shownRoom();

        chooseSpecial("Column(0)", c.option);
        ASSERT_TRUE(isSpecialLayout(shownLayout()));
        chooseNormal(c.picture, "0F");
        EXPECT_EQ(shownRoom(), fields);
        EXPECT_TRUE(controlsShow(kRich));
        save();
        EXPECT_EQ(changedBytes(original, readFile(image)), (std::map<std::size_t, std::uint8_t>{}));

        // Edit, save, undo, save: the room as it was in the file, every byte.
        action("Undo_Menu")->trigger();
        ASSERT_TRUE(isSpecialLayout(shownLayout()));
        save();
        action("Undo_Menu")->trigger();
        EXPECT_EQ(shownRecord(), kRich);
        save();
        EXPECT_EQ(readFile(image), original);
        EXPECT_EQ(messages.size(), 3);
        messages.clear();
    }
}

// Normal -> tunnel -> normal with nothing typed: the dialog opened from the full-room picture offers the
// layout the room had last since it was opened, so "Normal" and "Select" give it back. A room that has had no
// columns since it was opened is offered "00".
TEST_F(LayoutRoundTripTest, FromTheTunnelOrItemStashTheDialogOffersTheLayoutTheRoomHad) {
    const struct Case {
        const char* option;
        const char* picture;
    } cases[] = {{"TunnelOption", "TunnelPic"}, {"ItemStashOption", "ItemStashPic"}};
    const auto offered = [&](const char* picture) {
        QString shown;
        EXPECT_TRUE(inLayoutDialog(picture, [&](LayoutDialog& dialog) {
            shown = number(dialog);
            press(dialog, "Cancel_Button");
        }));
        return shown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        patchRoom(1, kRoom, kRich);
        openRom(image);
        openRoom(1, kRoom);
        const RoomFields fields = shownRoom();

        chooseSpecial("Column(0)", c.option);
        ASSERT_TRUE(inLayoutDialog(c.picture, [&](LayoutDialog& dialog) {
            EXPECT_EQ(number(dialog), "0F");
            EXPECT_EQ(buttons(dialog), "- - -");
            press(dialog, "NormalOption");
            EXPECT_TRUE(showsLayout(dialog, "Picture", 0x0F));
            press(dialog, "okButton");
        }));
        EXPECT_EQ(shownLayout(), 0x0F);
        EXPECT_EQ(shownRoom(), fields);
        EXPECT_TRUE(controlsShow(kRich));
        EXPECT_TRUE(showsLayout(editor(), "Column", 0x0F));

        // Another layout since, then the tunnel: that one is offered; undone back to the first, the first.
        chooseNormal("Column(0)", "12");
        chooseSpecial("Column(0)", c.option);
        EXPECT_EQ(offered(c.picture), "12");
        action("Undo_Menu")->trigger();
        action("Undo_Menu")->trigger();
        ASSERT_EQ(shownLayout(), 0x0F);
        chooseSpecial("Column(0)", c.option);
        EXPECT_EQ(offered(c.picture), "0F");
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    }

    openRoom(demo::kTunnelRoom);
    EXPECT_EQ(offered("TunnelPic"), "00") << "no columns since it was opened";
    chooseNormal("TunnelPic", "07");
    chooseSpecial("Column(0)", "TunnelOption");
    EXPECT_EQ(offered("TunnelPic"), "07");
    openRoom(1, 0x12);
    openRoom(demo::kTunnelRoom);
    EXPECT_EQ(offered("TunnelPic"), "00") << "opened afresh, it has had none";
}

// What the special list shows is what a save writes, whether the room was loaded as a tunnel or made one.
TEST_F(LayoutRoundTripTest, ASpecialChoiceInATunnelIsAStepAndIsWritten) {
    const struct Case {
        const char* name;
        demo::DemoRoom room;
        bool makeTunnel;
    } cases[] = {{"loaded as a tunnel", demo::kTunnelRoom, false},
                 {"made a tunnel since it was opened", {1, kRoom}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openRoom(c.room);
        if (c.makeTunnel) {
            chooseSpecial("Column(0)", "TunnelOption");
        }
        const int steps = doc().roomHistory().count();
        choose("SpecCombo", 6);
        EXPECT_EQ(doc().roomHistory().count(), steps + 1);
        EXPECT_EQ(doc().roomHistory().undoText(), "Special Properties");
        save();
        EXPECT_EQ(roomOnDisk(c.room.set, c.room.room).roomSpecial & 0x0F, 6);
        EXPECT_EQ(inProperties<QComboBox>("SpecCombo")->currentIndex(), 6);
    }
}

// "Save" writes the set with the room on screen as it shows it, and then the room no longer differs from
// the file; moving away and back shows it so.
TEST_F(LayoutRoundTripTest, SavingTheRoomSetWritesTheOpenRoomsEdits) {
    patchRoom(1, kRoom, kRich);
    openRoom(1, kRoom);
    const std::vector<std::uint8_t> before = readFile(image);
    choose("Monster_Combo", 70);
    ASSERT_TRUE(caption(editor()).endsWith('*'));
    action("Save_Menu")->trigger();
    EXPECT_EQ(messages, QStringList({kRoomSetSaved}));
    RoomRecord expected = kRich;
    expected.roomMonster = static_cast<std::uint8_t>((kRich.roomMonster & 0xC0) | (70 - 64));
    expected.roomLayout = static_cast<std::uint8_t>(kRich.roomLayout | 0x80);
    EXPECT_EQ(changedBytes(before, readFile(image)), expectedChanges(before, 1, kRoom, expected));
    EXPECT_FALSE(caption(editor()).endsWith('*'));
    QTest::mouseClick(inEditor<QPushButton>("East_Button"), Qt::LeftButton);
    QTest::mouseClick(inEditor<QPushButton>("West_Button"), Qt::LeftButton);
    EXPECT_EQ(shownRecord(), expected);
}

}  // namespace
}  // namespace varnel::test
