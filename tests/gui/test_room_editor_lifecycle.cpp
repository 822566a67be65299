#include "tests/gui/room_editor_fixture.h"

#include "romdata/room_record.h"
#include "roomdialogs/layout_dialog.h"
#include "shell/about_box.h"
#include "shell/warnings_window.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <filesystem>

namespace varnel::test {
namespace {

using RoomEditorLifecycleTest = RoomEditorTest;

// Records the close events its windows receive, in order.
TEST_F(RoomEditorLifecycleTest, ClosingEitherWindowClosesBothOnce) {
    for (const bool viaProperties : {false, true}) {
        SCOPED_TRACE(viaProperties ? "properties closed" : "editor closed");
        openRoom(1, 0x23);
        ASSERT_TRUE(editorFrame()->isVisible());
        CloseRecorder recorder;
        editor().installEventFilter(&recorder);
        properties().installEventFilter(&recorder);

        (viaProperties ? propertiesFrame() : editorFrame())->close();

        EXPECT_FALSE(editorFrame()->isVisible());
        EXPECT_FALSE(propertiesFrame()->isVisible());
        EXPECT_EQ(recorder.order.size(), 2) << recorder.order.join(",").toStdString();
        EXPECT_EQ(recorder.order.count("RoomEditor"), 1);
        EXPECT_EQ(grid().cell(0x23)->color(), kCellBlue);
        EXPECT_FALSE(action("Save_Cur_Menu")->isEnabled());
        editor().removeEventFilter(&recorder);
        properties().removeEventFilter(&recorder);
    }
    // Opened again, both come back with the room.
    openRoom(1, 0x24);
    EXPECT_TRUE(editorFrame()->isVisible());
    EXPECT_TRUE(propertiesFrame()->isVisible());
    EXPECT_TRUE(action("Save_Cur_Menu")->isEnabled());
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(RoomEditorLifecycleTest, ExitClosesTheDoorDialogFirstAndTheRoomWindowsAfterTheImageHolder) {
    openRoom(1, 0x23);
    QWidget* windows[] = {&doors(),
                          &app.window<AboutBox>(),
                          &rom(),
                          &editor(),
                          &properties(),
                          &app.window<LayoutDialog>(),
                          &app.window<WarningsWindow>(),
                          &grid(),
                          &frame()};
    CloseRecorder recorder;
    for (QWidget* window : windows) {
        window->installEventFilter(&recorder);
    }
    action("Exit_Menu")->trigger();
    EXPECT_EQ(recorder.order,
              QStringList({"DoorSelect", "frmAbout", "OpenROM", "RoomEditor", "RoomProperties", "RoomSelect",
                           "WarningForm", "editorMain", "BackMDI"}));
    EXPECT_FALSE(editorFrame()->isVisible());
    EXPECT_FALSE(propertiesFrame()->isVisible());
}

TEST_F(RoomEditorLifecycleTest, ChangingTheLayoutRedrawsOnlyTheColumns) {
    patchRoom(1, 0x30, {0x9C, 0x31, 0x45, 0x00, 0x22, 0x21});
    openRoom(1, 0x30);
    const QStringList doorsBefore = visibleDoors();
    const QPixmap column = inEditor<QLabel>("Column(0)")->pixmap();

    doc().changeRoomLayout(0x02);  // its first column differs from layout 0's
    EXPECT_EQ(visibleDoors(), doorsBefore);
    EXPECT_TRUE(controlsShow({0x9C, 0x31, 0x45, 0x02, 0x22, 0x21}));
    EXPECT_NE(inEditor<QLabel>("Column(0)")->pixmap().cacheKey(), column.cacheKey());
    EXPECT_TRUE(inProperties("Monster_Combo")->isVisibleTo(&properties()));
}

// A room that becomes a tunnel or item stash starts from valid exits: its own, or "00" for a room that had
// none; never the exits of a room shown before.
TEST_F(RoomEditorLifecycleTest, NormalRoomThatBecomesATunnelStartsFromExitsOfItsOwn) {
    RoomRecord stash = roomOnDisk(demo::kItemStashRoom.set, demo::kItemStashRoom.room);
    stash.roomWE = 0x5C;
    patchRoom(demo::kItemStashRoom.set, demo::kItemStashRoom.room, stash);
    openRoom(demo::kTunnelRoom);  // exits 50 and 30 in the boxes
    openRoom(1, 0x10);
    doc().changeRoomLayout(kTunnelLayout);
    EXPECT_TRUE(inEditor("TunnelPic")->isVisible());
    EXPECT_TRUE(visibleDoors().isEmpty());
    EXPECT_EQ(inProperties<QLineEdit>("Tunnel_Exit1")->text(), "00");
    EXPECT_EQ(inProperties<QLineEdit>("Tunnel_Exit2")->text(), "00");
    EXPECT_TRUE(inProperties("Tunnel_Exit2")->isVisibleTo(&properties()));

    // Back to a normal layout, the doors it had show again.
    const QStringList doorsOfRoom = [&] {
        doc().changeRoomLayout(0x05);
        return visibleDoors();
    }();
    openRoom(1, 0x10);
    EXPECT_EQ(visibleDoors(), doorsOfRoom);

    // An item stash keeps a second exit byte that no box shows: as a tunnel, that is its second exit.
    openRoom(demo::kItemStashRoom);
    doc().changeRoomLayout(kTunnelLayout);
    EXPECT_EQ(inProperties<QLineEdit>("Tunnel_Exit1")->text(), "72");
    EXPECT_EQ(inProperties<QLineEdit>("Tunnel_Exit2")->text(), "5C");
}

// The door bytes of a tunnel hold exits, not doors: given a normal layout, the room shows walls on all four
// sides and the door dialog holds walls too, so that what a save writes is what the user sees.
TEST_F(RoomEditorLifecycleTest, TunnelThatBecomesANormalRoomHasWallsOnEverySide) {
    openRoom(1, 0x10);
    openRoom(demo::kTunnelRoom);
    doc().changeRoomLayout(0x07);
    EXPECT_FALSE(inEditor("TunnelPic")->isVisible());
    EXPECT_TRUE(visibleDoors().isEmpty());
    EXPECT_EQ(door(0), 0x20);
    EXPECT_EQ(door(1), 0x04);
    EXPECT_EQ(door(2), 0x04);
    EXPECT_EQ(door(3), 0x20);
    EXPECT_FALSE(inProperties("Tunnel_Exit1")->isVisibleTo(&properties()));
}

TEST_F(RoomEditorLifecycleTest, AnotherRoomSetOrImageShowsTheSameRoomOfTheNewSet) {
    openRoom(1, 0x12);
    action("D2_1")->trigger();
    EXPECT_EQ(caption(editor()), "Room Editor: 2nd Quest, Dungeon 1-6, Room 12");
    EXPECT_EQ(doc().openRoom()->set, 3);
    EXPECT_TRUE(controlsShow(roomOnDisk(3, 0x12)));
    EXPECT_EQ(grid().cell(0x12)->color(), kCellGreen);

    const auto other = makeImage("other.nes", 7);  // different bytes in every room set
    openRom(other);
    std::vector<std::uint8_t> bytes = readFile(other);
    RoomRecordBytes record{};
    for (int table = 0; table < 6; ++table) {
        record[static_cast<std::size_t>(table)] = bytes.at(roomByteOffset(3, table, 0x12));
    }
    EXPECT_TRUE(controlsShow(recordFromBytes(record)));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(RoomEditorLifecycleTest, RoomWhoseLayoutCannotBeReadIsReportedAndTheRoomOnScreenStays) {
    openRoom(1, 0x10);
    const QString shownCaption = caption(editor());
    const RoomRecord shown = roomOnDisk(1, 0x10);
    std::filesystem::remove(image);

    openRoom(1, 0x11);

    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QString::fromStdString(image.string()))) << messages[0].toStdString();
    EXPECT_EQ(shownRoomNumber(), 0x10);
    EXPECT_EQ(caption(editor()), shownCaption);
    EXPECT_TRUE(controlsShow(shown));
    EXPECT_EQ(doc().openRoom()->set, 1);
}

// What the windows show of a room is what its bytes say, for every room of the demo image; and nothing the
// windows do while showing rooms writes to the image.
TEST_F(RoomEditorLifecycleTest, EveryRoomIsShownAsItsBytesSayAndNothingIsWritten) {
    const std::vector<std::uint8_t> before = readFile(image);
    for (int set = 1; set <= 4; ++set) {
        openRoom(set, 0x00);
        for (std::int16_t room = 0; room < 128; ++room) {
            openRoom(set, room);
            const RoomRecord bytes = roomOnDisk(set, room);
            ASSERT_EQ(shownRoomNumber(), room);
            EXPECT_TRUE(controlsShow(bytes)) << set << " " << room;
            const std::uint8_t layout = bytes.roomLayout & 0x3F;
            if (layout != kTunnelLayout && layout != kItemStashLayout) {
                EXPECT_EQ(encodeRoomRecord(shownRoom()), bytes) << set << " " << room;
            }
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_TRUE(changedBytes(before, readFile(image)).empty());
}

}  // namespace
}  // namespace varnel::test
