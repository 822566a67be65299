// The dungeon map: its rooms and marks as the image holds them, the way into the room grid and the room
// editor, the zoom, the picture it saves, and how screen readers and scaled screens meet it. Run as well with
// QT_SCALE_FACTOR 1.5 and 2 (tests/CMakeLists.txt).

#include "tests/gui/dungeon_map_fixture.h"

#include "artwork/artwork.h"
#include "artwork/room_geometry.h"
#include "artwork/room_painter.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QRegularExpression>
#include <QScrollArea>
#include <QWheelEvent>

namespace varnel::test {
namespace {

TEST_F(DungeonMapTest, OpensFromTheToolsMenuAndNamesItsSet) {
    EXPECT_FALSE(action("Dungeon_Map_Menu")->isEnabled());
    DungeonMap& shown = openMap();
    EXPECT_EQ(shown.objectName(), "DungeonMap");
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.windowTitle(), "Dungeon Map: 1st Quest Dungeons 1-6");
    action("D2_2")->trigger();
    EXPECT_EQ(shown.windowTitle(), "Dungeon Map: 2nd Quest Dungeons 7-9");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST(MapMarks, ComeFromTheLevelRecordsOfTheSet) {
    SetRecords records{};
    records[0x20].roomLayout = kTunnelLayout;
    records[0x21].roomLayout = kItemStashLayout;
    records[0x22].roomLayout = 0x05;
    SetLevels levels;
    LevelRecord first;
    first.entrance = 0x10;
    first.compass = 0x11;
    first.boss = 0x12;
    first.stairs = {0x20, 0x21, 0x22, 0x90, 0xFF, 0x20, 0xFF, 0xFF, 0xFF, 0xFF};
    levels[0] = first;
    LevelRecord third;
    third.entrance = 0x10;
    third.compass = 0x85;  // off the grid: no mark
    third.boss = 0x7F;
    third.stairs.fill(0xFF);
    levels[2] = third;
    using K = RoomMark::Kind;
    const auto marks = marksOfLevels(levels, records);
    EXPECT_EQ(marks[0x10], (std::vector<RoomMark>{{K::Entrance, 1}, {K::Entrance, 3}}));
    EXPECT_EQ(marks[0x11], (std::vector<RoomMark>{{K::Compass, 1}}));
    EXPECT_EQ(marks[0x12], (std::vector<RoomMark>{{K::Boss, 1}}));
    EXPECT_EQ(marks[0x20], (std::vector<RoomMark>{{K::Tunnel, 1}, {K::Tunnel, 1}}));
    EXPECT_EQ(marks[0x21], (std::vector<RoomMark>{{K::ItemStash, 1}}));
    EXPECT_TRUE(marks[0x22].empty());
    EXPECT_EQ(marks[0x7F], (std::vector<RoomMark>{{K::Boss, 3}}));
    EXPECT_EQ(markText({K::ItemStash, 4}), "item stash of level 4");
    EXPECT_EQ(markLabel({K::Compass, 7}), "C7");
}

// Every level of the set, read from the file: each of its rooms carries its marks in its name.
TEST_F(DungeonMapTest, MarksEveryLevelOfTheSetOnItsRooms) {
    for (const auto& [set, items] : std::vector<std::pair<int, const char*>>{{1, "D1_1"}, {4, "D2_2"}}) {
        openMap();
        action(items)->trigger();
        for (int level = 1; level <= 9; ++level) {
            if (!roomSetHoldsLevel(set, level)) {
                continue;
            }
            const LevelRecord record = levelOnDisk(questOfRoomSet(set), level);
            const QString of = QString(" of level %1").arg(level);
            EXPECT_TRUE(name(record.entrance).contains("entrance" + of))
                << name(record.entrance).toStdString();
            EXPECT_TRUE(name(record.compass).contains("compass room" + of)) << level;
            EXPECT_TRUE(name(record.boss).contains("boss room" + of)) << level;
            EXPECT_TRUE(room(record.boss)->toolTip().contains("Boss room" + of) ||
                        room(record.boss)->toolTip().contains("boss room" + of));
        }
    }
    action("D1_1")->trigger();
    EXPECT_TRUE(name(demo::kTunnelRoom.room).contains("tunnel of level 1")) << name(0x53).toStdString();
    EXPECT_TRUE(name(demo::kItemStashRoom.room).contains("item stash of level 1"));
}

TEST_F(DungeonMapTest, NamesRoomsForScreenReadersAndHover) {
    openMap();
    // Room 30 of level 1 has a locked door to the east.
    const QString locked = name(demo::kDoorExamples[5].at.room);
    EXPECT_TRUE(locked.startsWith("Room 30, level 1: layout ")) << locked.toStdString();
    EXPECT_TRUE(locked.contains(", east Locked,")) << locked.toStdString();
    const QRegularExpression shape(
        "^Room 30, level 1: layout [0-9A-F]{2}, north [A-Za-z ]+, east Locked, south [A-Za-z ]+, west "
        "[A-Za-z ]+");
    EXPECT_TRUE(shape.match(locked).hasMatch()) << locked.toStdString();
    EXPECT_TRUE(name(0x53).startsWith("Room 53, level 1: tunnel, exits to rooms 50 and 30"));
    // A spare cell between the levels belongs to none.
    EXPECT_TRUE(name(0x06).startsWith("Room 06, no level: ")) << name(0x06).toStdString();
    const QString tip = room(demo::kBossRoom.room)->toolTip();
    EXPECT_TRUE(tip.startsWith("Room 32\nLevel 1\n")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("East: Shutters")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("Enemies: Aquamantis")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("Item: ")) << tip.toStdString();

    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(room(0x30));
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), locked);
    EXPECT_FALSE(spoken->text(QAccessible::Description).isEmpty());
    ASSERT_NE(spoken->actionInterface(), nullptr);
    EXPECT_TRUE(spoken->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Pressed by assistive technology, the room is selected in the grid as a click selects it.
    spoken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    for (int wait = 0; wait < 50 && grid().selectedRoom() != 0x30; ++wait) {
        QTest::qWait(20);
    }
    EXPECT_EQ(grid().selectedRoom(), 0x30);
}

TEST_F(DungeonMapTest, MarksTheRoomsTheCheckFindsFaultWith) {
    patchRoom(demo::kNoLayoutRoom.set, demo::kNoLayoutRoom.room, demo::noLayoutRoomRecord());
    const std::vector<DungeonFinding> findings = checkDungeonImage(image);
    const auto finding = std::find_if(findings.begin(), findings.end(), [](const DungeonFinding& f) {
        return f.room == demo::kNoLayoutRoom.room && f.set == demo::kNoLayoutRoom.set;
    });
    ASSERT_NE(finding, findings.end());
    openMap();
    action("D2_2")->trigger();
    const QString said = QString::fromStdString(finding->sentence);
    EXPECT_TRUE(name(demo::kNoLayoutRoom.room).contains("error: " + said))
        << name(demo::kNoLayoutRoom.room).toStdString();
    EXPECT_TRUE(room(demo::kNoLayoutRoom.room)->toolTip().contains("Error: " + said));
    // The demo's own rooms are clean.
    EXPECT_FALSE(name(demo::kNoLayoutRoom.room + 1).contains("error"));
    // Drawn with the red frame of an error.
    const QImage drawn = room(demo::kNoLayoutRoom.room)->grab().toImage();
    EXPECT_EQ(QColor(drawn.pixel(drawn.width() / 2, 0)), QColor(230, 20, 20));
}

TEST_F(DungeonMapTest, AClickSelectsInTheGridAndADoubleClickOrEnterOpensTheRoom) {
    openMap();
    QTest::mouseClick(room(0x23), Qt::LeftButton);
    EXPECT_EQ(grid().selectedRoom(), 0x23);
    EXPECT_EQ(grid().cell(0x23)->color(), kCellGreen);
    EXPECT_EQ(QApplication::focusWidget(), room(0x23));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(grid().selectedRoom(), 0x24);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(grid().selectedRoom(), 0x34);
    EXPECT_EQ(QApplication::focusWidget(), room(0x34));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(shownRoomNumber(), 0x34);
    EXPECT_TRUE(editor().isVisible());

    QTest::mouseDClick(room(0x12), Qt::LeftButton);
    EXPECT_EQ(shownRoomNumber(), 0x12);
    EXPECT_EQ(editor().windowTitle(), RoomEditor::caption(1, 0x12));
    // The grid's edge stops the arrows.
    QTest::mouseClick(room(0x00), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(grid().selectedRoom(), 0x00);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(DungeonMapTest, ZoomsByKeysAndWheel) {
    openMap();
    map().setZoom(DungeonMap::kFirstZoom);
    QTest::mouseClick(room(0x00), Qt::LeftButton);
    const QSize small = room(0x00)->size();
    press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(map().zoom(), 6);
    EXPECT_EQ(room(0x00)->size(), DungeonMap::roomSize(6));
    press(Qt::Key_Minus, Qt::ControlModifier);
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(map().zoom(), 2);
    EXPECT_LT(room(0x00)->width(), small.width());
    // Every place scales together: room 01 starts one room and one gap after room 00.
    EXPECT_EQ(room(0x01)->x() - room(0x00)->x(), DungeonMap::roomSize(2).width() + DungeonMap::gap(2));
    // From a fitted, fractional zoom the steps go on from the nearest step.
    map().setZoom(2.7);
    press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(map().zoom(), 4);
    map().setZoom(2.7);
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(map().zoom(), 2);

    auto* viewport = scroll()->viewport();
    QWheelEvent up(QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, 120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up);
    EXPECT_EQ(map().zoom(), 4);
}

TEST_F(DungeonMapTest, SavesAPictureAtOnePixelPerRoomPixel) {
    openMap();
    const QString path = QString::fromStdString((dir.path() / "map.png").string());
    ASSERT_TRUE(map().writeMapImage(path));
    QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    const int gap = DungeonMap::gap(32);
    EXPECT_EQ(saved.size(), QSize(16 * 513 + 17 * gap, 8 * 353 + 9 * gap));
    // Room 53 is the tunnel: its picture, unscaled, at its place.
    const QPoint tunnel(gap + 3 * (513 + gap), gap + 5 * (353 + gap));
    const QImage tunnelPicture = artwork::tunnelPicture().toImage();
    for (const QPoint inPicture : {QPoint(100, 100), QPoint(400, 200), QPoint(250, 300)}) {
        EXPECT_EQ(saved.pixel(tunnel + QPoint(1, 1) + inPicture), tunnelPicture.pixel(inPicture));
    }
    // Room 32's east door is shutters: the door picture where the editor shows it, unshaded.
    ASSERT_FALSE(decodeRoomRecord(doc().roomSet().room(0x32)).darkRoom);
    const QPoint boss(gap + 2 * (513 + gap), gap + 3 * (353 + gap));
    const QImage shutters = artwork::doorPicture(Side::East, DoorKind::Shutters).toImage();
    const QPoint door = geometry::doorBox(Side::East).pictureOrigin() - geometry::fullRoomBox().box.topLeft();
    EXPECT_EQ(saved.pixel(boss + door + QPoint(20, 50)), shutters.pixel(20, 50));
    // Between the rooms, the map's ground.
    EXPECT_EQ(QColor(saved.pixel(gap / 2, gap / 2)), kMapGround);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DungeonMapTest, AFailedSaveOfThePictureIsToldAndWritesNothing) {
    openMap();
    const std::filesystem::path missing = dir.path() / "no such folder" / "map.png";
    EXPECT_FALSE(map().writeMapImage(QString::fromStdString(missing.string())));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The map image " + QString::fromStdString(missing.string()) +
                                       " could not be written: "))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith("Nothing was written.")) << messages[0].toStdString();
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

// On a screen scaled 1.5x or 2x (QT_SCALE_FACTOR) a room is drawn in the screen's own pixels: no picture is
// stretched, so a door's symbol keeps its exact colour and a room's picture has the screen's pixel count.
TEST_F(DungeonMapTest, RoomsAreDrawnInTheScreensOwnPixels) {
    openMap();
    map().setZoom(4);
    MapRoomButton* locked = room(demo::kDoorExamples[5].at.room);
    const qreal ratio = locked->devicePixelRatioF();
    const QImage drawn = locked->grab().toImage();
    EXPECT_EQ(drawn.width(), static_cast<int>(std::lround(locked->width() * ratio)));
    EXPECT_EQ(drawn.height(), static_cast<int>(std::lround(locked->height() * ratio)));
    const QRect east =
        geometry::doorBox(Side::East).inner().translated(-geometry::fullRoomBox().box.topLeft());
    const QPoint middle(static_cast<int>(east.center().x() * drawn.width() / 513.0),
                        static_cast<int>(east.center().y() * drawn.height() / 353.0));
    EXPECT_EQ(QColor(drawn.pixel(middle)), RoomPainter::symbolColour(DoorKind::Locked)) << "ratio " << ratio;
    // Each room lies at the same place in logical pixels, whatever the ratio.
    EXPECT_EQ(room(0x11)->pos(), QPoint(2 * DungeonMap::gap(4) + DungeonMap::roomSize(4).width(),
                                        2 * DungeonMap::gap(4) + DungeonMap::roomSize(4).height()));
}

}  // namespace
}  // namespace varnel::test
