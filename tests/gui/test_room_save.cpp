#include "tests/gui/room_save_fixture.h"

#include "romdata/room_record.h"
#include "shell/main_window.h"

namespace varnel::test {
namespace {

const QStringList kSaved{QString::fromUtf8(kRoomSaved)};

// Every kind of field of a normal room, edited as the user edits it, then saved: exactly the room's six
// bytes change, to the values of the save's tables, in the room's own set; the cache holds them too, so
// moving away and back shows them and "Save" of the room set writes them again.
TEST_F(RoomSaveTest, EditedNormalRoomWritesItsSixBytes) {
    for (const int set : {1, 4}) {
        SCOPED_TRACE(set);
        openRoom(set, 0x05);
        const std::vector<std::uint8_t> before = readFile(image);
        chooseDoor(Side::North, "DL");
        chooseDoor(Side::South, "DW");
        chooseDoor(Side::East, "D_O");
        chooseDoor(Side::West, "DB");
        typeInto("Ocolor", "2");
        typeInto("Icolor", "0");
        choose("Monster_Combo", 70);
        choose("Monster_Quantity_Combo", 2);
        check("PushBlock", true);
        chooseLayout("12");
        choose("ItemList", 3);
        check("DarkRoom", true);
        choose("RoarCombo", 3);
        choose("ItemDropAtCombo", 2);
        choose("SpecCombo", 5);
        messages.clear();

        save();

        EXPECT_EQ(messages, kSaved);
        const RoomRecord expected{0xA6, 0x80, 0x86, 0xD2, 0xE3, 0x25};
        const std::vector<std::uint8_t> after = readFile(image);
        EXPECT_EQ(changedBytes(before, after), expectedChanges(before, set, 0x05, expected));
        EXPECT_EQ(roomOnDisk(set, 0x05), expected);
        EXPECT_EQ(doc().roomSet().room(0x05), expected);
        EXPECT_EQ(savedRoom(), shownRoom());

        // Away and back: the saved room.
        const RoomFields saved = shownRoom();
        QTest::mouseClick(inEditor<QPushButton>("East_Button"), Qt::LeftButton);
        QTest::mouseClick(inEditor<QPushButton>("West_Button"), Qt::LeftButton);
        EXPECT_EQ(shownRoom(), saved);
        EXPECT_EQ(shownLayout(), 0x12);
        EXPECT_TRUE(showsLayout(editor(), "Column", 0x12));

        // "Save" of the room set writes the same values from the cache.
        messages.clear();
        action("Save_Menu")->trigger();
        EXPECT_EQ(messages, QStringList{kRoomSetSaved});
        EXPECT_EQ(readFile(image), after);
    }
}

TEST_F(RoomSaveTest, FakeWallsAndTheSecondLockedCodeAreSavedAsTheDialogHoldsThem) {
    patchRoom(1, 0x20, {0xC8, 0x6C, 0x00, 0x05, 0x00, 0x00});  // north and south 6 and 2, west and east 3
    openRoom(1, 0x20);
    const std::vector<std::uint8_t> before = readFile(image);
    chooseDoor(Side::South, "DF", false);  // sound off: 3
    chooseDoor(Side::West, "DF", true);    // sound on: 2
    save();
    // North keeps the second locked code, as it was not touched; east keeps its silent fake wall.
    const RoomRecord expected{0xCC, 0x4C, 0x00, 0x05, 0x00, 0x00};
    EXPECT_EQ(changedBytes(before, readFile(image)), expectedChanges(before, 1, 0x20, expected));
    chooseDoor(Side::North, "DL");
    save();
    EXPECT_EQ(roomOnDisk(1, 0x20).roomNS, 0xAC);
    EXPECT_EQ(messages, QStringList({kSaved[0], kSaved[0]}));
}

TEST_F(RoomSaveTest, TunnelAndItemStashWriteTheirExits) {
    openRoom(demo::kTunnelRoom);
    std::vector<std::uint8_t> before = readFile(image);
    const RoomRecord tunnel = roomOnDisk(1, demo::kTunnelRoom.room);
    typeExit("Tunnel_Exit1", "12");
    typeExit("Tunnel_Exit2", "34");
    choose("ItemList", 7);
    choose("ItemDropAtCombo", 1);
    save();
    RoomRecord expected{0x12, 0x34, tunnel.roomMonster,
                        0x3E, 0x07, static_cast<std::uint8_t>(0x10 | (tunnel.roomSpecial & 0x0F))};
    EXPECT_EQ(tunnel.roomMonster, 0x6A);
    EXPECT_EQ(changedBytes(before, readFile(image)),
              expectedChanges(before, 1, demo::kTunnelRoom.room, expected));

    openRoom(demo::kItemStashRoom);
    before = readFile(image);
    typeExit("Tunnel_Exit1", "05");
    save();
    const RoomRecord stash = roomOnDisk(1, demo::kItemStashRoom.room);
    EXPECT_EQ(stash.roomNS, 0x05);
    EXPECT_EQ(stash.roomWE, 0x05) << "the item stash writes its exit twice";
    EXPECT_EQ(changedBytes(before, readFile(image)).size(), 2U);
    EXPECT_EQ(messages, QStringList({kSaved[0], kSaved[0]}));
}

// A room whose layout the user changes to the tunnel or item stash gets the fixed bytes of such a room; one
// changed back to a normal layout gets walls on all four sides.
TEST_F(RoomSaveTest, LayoutChangedBetweenNormalAndSpecial) {
    openRoom(1, 0x05);
    const RoomFields normal = shownRoom();
    inLayoutDialog("Column(0)", [&](LayoutDialog& dialog) {
        press(dialog, "TunnelOption");
        press(dialog, "okButton");
    });
    typeExit("Tunnel_Exit1", "7F");
    save();
    EXPECT_EQ(roomOnDisk(1, 0x05),
              (RoomRecord{0x7F, 0x00, 0x6A, 0x3E, normal.itemCode,
                          static_cast<std::uint8_t>(16 * normal.itemPosition + normal.specialCode)}));

    openRoom(demo::kTunnelRoom);
    const RoomRecord tunnel = roomOnDisk(1, demo::kTunnelRoom.room);
    inLayoutDialog("TunnelPic", [&](LayoutDialog& dialog) {
        press(dialog, "NormalOption");
        typeNumber(dialog, "07");
        press(dialog, "okButton");
    });
    save();
    const RoomRecord walled = roomOnDisk(1, demo::kTunnelRoom.room);
    EXPECT_EQ(walled.roomNS, 0x24 | (tunnel.roomNS & 3));
    EXPECT_EQ(walled.roomWE, 0x24 | (tunnel.roomWE & 3));
    EXPECT_EQ(walled.roomLayout & 0x3F, 0x07);
    EXPECT_EQ(messages, QStringList({kSaved[0], kSaved[0]}));
}

// Images in the wild hold values in tunnel and item-stash rooms that no control of those rooms shows: a save
// that changes something else keeps them.
TEST_F(RoomSaveTest, SpecialRoomsKeepTheBytesNoControlShows) {
    const RoomRecord tunnel{0x50, 0x30, 0x81, 0xFE, 0xE5, 0x3B};
    const RoomRecord stash{0x72, 0xC1, 0x23, 0xBF, 0xA5, 0xC4};
    patchRoom(1, demo::kTunnelRoom.room, tunnel);
    patchRoom(1, demo::kItemStashRoom.room, stash);
    for (const auto& [room, bytes] : {std::pair{demo::kTunnelRoom, tunnel}, {demo::kItemStashRoom, stash}}) {
        SCOPED_TRACE(room.room);
        openRoom(room);
        const std::vector<std::uint8_t> before = readFile(image);
        save();
        EXPECT_TRUE(changedBytes(before, readFile(image)).empty());
        choose("ItemList", 0x1A);
        save();
        RoomRecord expected = bytes;
        expected.roomItems = static_cast<std::uint8_t>((bytes.roomItems & 0xE0) | 0x1A);
        EXPECT_EQ(changedBytes(before, readFile(image)), expectedChanges(before, 1, room.room, expected));
    }
}

// Images hold exits above 7F. Loaded and left as they are, or typed again as they were, they are written back
// as they were; any other value above 7F that the user types is still refused.
TEST_F(RoomSaveTest, ExitsAboveTheGridAreKeptUntilTheUserTypesAnother) {
    struct Case {
        demo::DemoRoom room;
        RoomRecord bytes;
        const char* box;  // the box that shows the exit above 7F
        const char* text;
    };
    const Case cases[] = {
        {demo::kTunnelRoom, {0x50, 0xC1, 0x6A, 0x3E, 0x05, 0x10}, "Tunnel_Exit2", "C1"},
        {demo::kItemStashRoom, {0x90, 0x90, 0x6A, 0x3F, 0x05, 0x10}, "Tunnel_Exit1", "90"},
    };
    for (const Case& c : cases) {
        patchRoom(c.room.set, c.room.room, c.bytes);
    }
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));  // the focus moves only in the active window
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        openRoom(c.room);
        const std::vector<std::uint8_t> before = readFile(image);
        messages.clear();
        save();
        EXPECT_EQ(messages, kSaved);
        typeExit(c.box, QString(c.text).toLower());
        save();
        EXPECT_EQ(messages, QStringList({kSaved[0], kSaved[0]}));
        EXPECT_EQ(readFile(image), before);

        messages.clear();
        typeExit(c.box, "95");
        EXPECT_EQ(messages, QStringList{kNotAValidRoom});
        EXPECT_EQ(inProperties<QLineEdit>(c.box)->text(), c.text);
        typeInto(c.box, "A0");  // typed and saved without leaving the box
        messages.clear();
        save();
        EXPECT_EQ(messages, QStringList{kNotAValidRoom});
        EXPECT_EQ(readFile(image), before);
    }
}

// A list that shows no entry (special code 8-15, item position under bits 7-6) writes the bits the room held;
// a layout number that names no layout is saved as a normal layout, keeping its number.
TEST_F(RoomSaveTest, ValuesWithoutAnEntryAreWrittenAsTheRoomHeldThem) {
    patchRoom(demo::kNoLayoutRoom.set, demo::kNoLayoutRoom.room, demo::noLayoutRoomRecord());
    for (const demo::DemoRoom room :
         {demo::kUnnamedSpecialRoom, demo::kHighSpecialBitsRoom, demo::kNoLayoutRoom}) {
        SCOPED_TRACE(room.room);
        openRoom(1, 0x32);  // a room whose lists all show an entry, first
        openRoom(room);
        const RoomRecord held = roomOnDisk(room.set, room.room);
        const std::vector<std::uint8_t> before = readFile(image);
        choose("ItemList", 0x11);
        chooseDoor(Side::East, "DS");
        save();
        RoomRecord expected = held;
        expected.roomItems = static_cast<std::uint8_t>((held.roomItems & 0xE0) | 0x11);
        expected.roomWE = static_cast<std::uint8_t>((held.roomWE & ~0x1C) | 0x1C);
        EXPECT_EQ(changedBytes(before, readFile(image)),
                  expectedChanges(before, room.set, room.room, expected));
    }
    EXPECT_EQ(messages, QStringList({kSaved[0], kSaved[0], kSaved[0]}));
}

}  // namespace
}  // namespace varnel::test
