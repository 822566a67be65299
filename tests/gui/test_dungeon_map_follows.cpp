// The dungeon map follows the document without being reopened: a room edited and saved, a room set saved, a
// layout saved in the column editor, a level saved, another set chosen, another image opened. A change to
// one room draws only that room again.

#include "tests/gui/dungeon_map_fixture.h"

#include <QRegularExpression>

namespace varnel::test {
namespace {

TEST_F(DungeonMapTest, FollowsAnEditOfTheOpenRoomAndRedrawsOnlyIt) {
    openRoom(demo::kDoorExamples[5].at);
    openMap();
    const int edited = demo::kDoorExamples[5].at.room;
    EXPECT_FALSE(name(edited).contains("unsaved"));
    std::vector<int> before = draws();
    RoomFields fields = shownRoom();
    fields.setDoor(Side::East, DoorType::Bombable);
    doc().editRoomFields(fields, "East Door: Bombable");
    EXPECT_EQ(drawnSince(before), std::vector<int>{edited});
    EXPECT_TRUE(name(edited).contains("east Bombable")) << name(edited).toStdString();
    EXPECT_TRUE(name(edited).endsWith("; unsaved edits"));
    const QImage drawn = room(edited)->grab().toImage();
    EXPECT_EQ(QColor(drawn.pixel(drawn.width() - 2, 1)), QColor(255, 220, 0));  // the corner of unsaved edits

    before = draws();
    action("Save_Cur_Menu")->trigger();
    EXPECT_FALSE(name(edited).contains("unsaved"));
    EXPECT_TRUE(drawnSince(before).empty());  // the picture stays; only the corner goes
    EXPECT_TRUE(name(edited).contains("east Bombable"));
}

TEST_F(DungeonMapTest, FollowsASavedRoomSet) {
    openRoom(1, 0x01);
    openMap();
    RoomFields fields = shownRoom();
    fields.setDoor(Side::North, DoorType::Locked);
    doc().editRoomFields(fields, "North Door: Locked");
    EXPECT_TRUE(name(0x01).contains("unsaved"));
    action("Save_Menu")->trigger();
    EXPECT_FALSE(name(0x01).contains("unsaved"));
    EXPECT_TRUE(name(0x01).contains("north Locked"));
}

TEST_F(DungeonMapTest, FollowsALayoutSavedInTheColumnEditor) {
    openMap();
    const std::uint8_t layout = layoutNumberOf(doc().roomSet().room(0x30));
    std::vector<int> using_;
    for (int r = 0; r < 128; ++r) {
        if (layoutNumberOf(doc().roomSet().room(static_cast<std::int16_t>(r))) == layout) {
            using_.push_back(r);
        }
    }
    const std::vector<int> before = draws();
    doc().loadLayout(layout, LayoutLoad::MakeCurrent);
    LayoutColumns codes = doc().openLayout()->codes;
    codes[0] = codes[0] == 0x30 ? 0x31 : 0x30;
    doc().editLayout(codes, "Column 1");
    // Edited, not saved: the map shows the layout as the file holds it.
    EXPECT_TRUE(drawnSince(before).empty());
    ASSERT_TRUE(doc().saveLayout());
    EXPECT_EQ(drawnSince(before), using_);
    EXPECT_EQ(room(0x30)->shown().codes, codes);
}

TEST_F(DungeonMapTest, FollowsASavedLevel) {
    openMap();
    const LevelRecord record = levelOnDisk(1, 1);
    const std::uint8_t newBoss = record.boss == 0x00 ? 0x01 : 0x00;
    doc().openLevel(1);
    LevelRecord changed = record;
    changed.boss = newBoss;
    doc().editLevel(changed, "Boss");
    EXPECT_TRUE(name(record.boss).contains("boss room of level 1"));
    doc().saveLevel();
    EXPECT_FALSE(name(record.boss).contains("boss room of level 1"));
    EXPECT_TRUE(name(newBoss).contains("boss room of level 1")) << name(newBoss).toStdString();
}

// Closed, the map reads nothing; shown again, it shows what changed meanwhile.
TEST_F(DungeonMapTest, ShowsWhatChangedWhileItWasClosed) {
    openMap();
    map().parentWidget()->close();
    ASSERT_FALSE(map().isVisible());
    const LevelRecord record = levelOnDisk(1, 1);
    const std::uint8_t newEntrance = record.entrance == 0x00 ? 0x01 : 0x00;
    doc().openLevel(1);
    LevelRecord changed = record;
    changed.entrance = newEntrance;
    doc().editLevel(changed, "Entrance");
    doc().saveLevel();
    action("D1_2")->trigger();
    action("D1_1")->trigger();
    action("Dungeon_Map_Menu")->trigger();
    ASSERT_TRUE(map().isVisible());
    EXPECT_EQ(map().windowTitle(), "Dungeon Map: 1st Quest Dungeons 1-6");
    EXPECT_TRUE(name(newEntrance).contains("entrance of level 1")) << name(newEntrance).toStdString();
    EXPECT_FALSE(name(record.entrance).contains("entrance of level 1"));
}

TEST_F(DungeonMapTest, FollowsAnotherSetAndAnotherImage) {
    openMap();
    action("D1_2")->trigger();
    EXPECT_EQ(room(0x03)->shown().record, doc().roomSet().room(0x03));
    EXPECT_EQ(doc().roomSet().roomSet(), 2);

    // Another image, whose room 05 of set 2 has another layout.
    const std::filesystem::path first = image;
    image = dir.path() / "other.nes";
    std::filesystem::copy_file(first, image);
    RoomRecord other = roomOnDisk(2, 0x05);
    other.roomLayout =
        static_cast<std::uint8_t>((other.roomLayout & 0xC0) | ((layoutNumberOf(other) + 1) % 0x2A));
    patchRoom(2, 0x05, other);
    openRom(image);
    EXPECT_EQ(room(0x05)->shown().record, other);
    const QString layout = QString::fromStdString(byteToHex(layoutNumberOf(other)));
    EXPECT_TRUE(QRegularExpression("^Room 05, [a-z0-9 ]+: layout " + layout).match(name(0x05)).hasMatch() ||
                isSpecialLayout(layoutNumberOf(other)))
        << name(0x05).toStdString();
}

}  // namespace
}  // namespace varnel::test
