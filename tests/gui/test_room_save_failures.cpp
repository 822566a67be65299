#include "tests/gui/room_save_fixture.h"

#include "columns/column_editor.h"
#include "romdata/room_record.h"
#include "roomdialogs/room_properties.h"

#include <QSignalSpy>

#include <filesystem>
#include <functional>

namespace varnel::test {
namespace {

namespace fs = std::filesystem;

const QString kSaved = QString::fromUtf8(kRoomSaved);

using RoomSaveFailureTest = RoomSaveTest;

// An image that cannot be written is reported, naming it; nothing is written, the cache and the windows stay
// as they were, and "Room Saved!" is not shown.
TEST_F(RoomSaveFailureTest, ImageThatCannotBeWrittenChangesNothingAndSaysWhy) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"read-only",
         [](const fs::path& at) {
             fs::permissions(at, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
         },
         "read-only"},
        {"vanished", [](const fs::path& at) { fs::remove(at); }, "does not exist"},
        {"shortened",
         [](const fs::path& at) {
             std::vector<std::uint8_t> bytes = readFile(at);
             bytes.resize(0x18800);
             writeFile(at, bytes);
         },
         "too short"},
        {"directory",
         [](const fs::path& at) {
             fs::remove(at);
             fs::create_directory(at);
         },
         "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path spoilt = writeDemoImage(dir, (std::string(c.what) + ".nes").c_str());
        openRom(spoilt);
        openRoom(1, 0x05);
        choose("ItemList", 9);
        chooseDoor(Side::North, "DS");
        const RoomRecord cached = grid().cache().room(0x05);
        const RoomFields loaded = editor().loadedRoom();
        const RoomFields shown = editor().shownRoom();
        c.spoil(spoilt);
        const std::vector<std::uint8_t> before =
            fs::is_regular_file(spoilt) ? readFile(spoilt) : std::vector<std::uint8_t>{};
        messages.clear();

        save();

        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QString::fromStdString(spoilt.string())))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(c.reason)) << messages[0].toStdString();
        if (fs::is_regular_file(spoilt)) {
            EXPECT_EQ(readFile(spoilt), before);
        }
        EXPECT_EQ(fs::exists(spoilt), std::string(c.what) != "vanished");
        EXPECT_EQ(grid().cache().room(0x05), cached);
        EXPECT_EQ(editor().loadedRoom(), loaded);
        EXPECT_EQ(editor().shownRoom(), shown);
    }
}

// An exit box that holds no room when the room is saved (typed, and saved before leaving the box) is refused
// as leaving the box would refuse it; nothing is written.
TEST_F(RoomSaveFailureTest, ExitWithoutARoomIsRefusedAndNothingIsWritten) {
    openRoom(demo::kTunnelRoom);
    const std::vector<std::uint8_t> before = readFile(image);
    const RoomRecord cached = grid().cache().room(demo::kTunnelRoom.room);
    for (const auto& [box, text, restored] :
         {std::tuple{"Tunnel_Exit2", "80", "30"}, {"Tunnel_Exit1", "ZZ", "50"}, {"Tunnel_Exit1", "", "50"}}) {
        SCOPED_TRACE(std::string(box) + " " + text);
        messages.clear();
        typeInto(box, text);
        if (QString(text).isEmpty()) {
            QTest::keyClick(inProperties(box), Qt::Key_Backspace);
        }
        save();
        EXPECT_EQ(messages, QStringList{kNotAValidRoom});
        EXPECT_EQ(inProperties<QLineEdit>(box)->text(), restored);
        EXPECT_EQ(readFile(image), before);
        EXPECT_EQ(grid().cache().room(demo::kTunnelRoom.room), cached);
    }
    // Put right, the room saves; the boxes a layout does not show are not checked.
    messages.clear();
    typeInto("Tunnel_Exit2", "7F");
    save();
    EXPECT_EQ(messages, QStringList{kSaved});
    EXPECT_EQ(roomOnDisk(1, demo::kTunnelRoom.room).roomWE, 0x7F);
    openRoom(demo::kItemStashRoom);
    inProperties<QLineEdit>("Tunnel_Exit2")->setText("ZZ");
    messages.clear();
    save();
    EXPECT_EQ(messages, QStringList{kSaved});
}

// The cache takes the room only while it holds the room's own set: a later "Save" of the active set must not
// carry the room into another set's tables. (Through the menus the room editor follows the set the user
// chooses; here the cache is given another set behind its back.)
TEST_F(RoomSaveFailureTest, CacheOfAnotherSetDoesNotTakeTheRoom) {
    openRoom(1, 0x05);
    grid().cache().setRoomSet(2);
    grid().cache().load(image);
    const RoomRecord otherSetRoom = grid().cache().room(0x05);
    const std::vector<std::uint8_t> before = readFile(image);
    choose("ItemList", 9);
    save();
    EXPECT_EQ(messages, QStringList{kSaved});
    EXPECT_EQ(changedBytes(before, readFile(image)).size(), 1U);
    EXPECT_EQ(roomOnDisk(1, 0x05).roomItems & 0x1F, 9);
    EXPECT_EQ(grid().cache().room(0x05), otherSetRoom);
    EXPECT_FALSE(editor().getAndReset());
    EXPECT_EQ(grid().cache().room(0x05), otherSetRoom);
}

TEST_F(RoomSaveFailureTest, GetAndResetStoresTheRoomInTheCacheOnly) {
    openRoom(1, 0x05);
    const std::vector<std::uint8_t> before = readFile(image);
    RoomRecord expected = roomOnDisk(1, 0x05);
    ASSERT_NE(expected.roomItems & 0x1F, 9);
    expected.roomItems = static_cast<std::uint8_t>((expected.roomItems & 0xE0) | 9);
    choose("ItemList", 9);
    EXPECT_TRUE(editor().getAndReset());
    EXPECT_EQ(grid().cache().room(0x05), expected) << "the chosen item, and every other byte as loaded";
    EXPECT_EQ(readFile(image), before);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// Another image whose room set then fails to load (it changed between the check on opening and the load):
// the room on screen still comes from the image before, and a save refuses to write it into the new one.
TEST_F(RoomSaveFailureTest, RoomOfAnImageOpenedBeforeIsNotWrittenIntoAnother) {
    openRoom(1, 0x05);
    const fs::path other = dir / "other.nes";
    writeFile(other, std::vector<std::uint8_t>(0x18800, 0));
    rom().setRomLocation(other);
    rom().openButton_Click();
    ASSERT_EQ(messages.size(), 1) << "the failed load is reported";
    EXPECT_TRUE(editorFrame()->isVisible());

    const fs::path replacement = makeImage("replacement.nes", 3);
    fs::rename(replacement, other);  // the file is whole again by the time the user saves
    const std::vector<std::uint8_t> otherBefore = readFile(other);
    const std::vector<std::uint8_t> before = readFile(image);
    messages.clear();
    save();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QString::fromStdString(image.string()))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QString::fromStdString(other.string()))) << messages[0].toStdString();
    EXPECT_FALSE(messages[0].contains(kSaved));
    EXPECT_EQ(readFile(other), otherBefore);
    EXPECT_EQ(readFile(image), before);

    // Once the new image's set is read, the room on screen is its room and saves into it.
    action("D1_1")->trigger();
    messages.clear();
    save();
    EXPECT_EQ(messages, QStringList{kSaved});
    EXPECT_EQ(readFile(other), otherBefore);
}

// Ctrl+S is the save of the active child window: the room while the room editor or its properties window is
// active, the layout while the column editor is.
TEST_F(RoomSaveFailureTest, CtrlSSavesTheRoomOnlyWhileARoomWindowIsActive) {
    openRoom(1, 0x05);
    QSignalSpy roomSaves(action("Save_Cur_Menu"), &QAction::triggered);
    const auto ctrlS = [](QWidget* window) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->window()));
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    };
    for (QWidget* window : {static_cast<QWidget*>(&editor()), static_cast<QWidget*>(&properties())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        choose("ItemList", static_cast<int>(roomSaves.count()) + 4);
        app.showChild(window);
        messages.clear();
        ctrlS(window);
        EXPECT_EQ(messages, QStringList{kSaved});
        EXPECT_EQ(roomOnDisk(1, 0x05).roomItems & 0x1F, roomSaves.count() + 3);
    }
    EXPECT_EQ(roomSaves.count(), 2);

    choose("ItemList", 12);
    const RoomRecord onDisk = roomOnDisk(1, 0x05);
    action("Column_Editor_Menu")->trigger();
    messages.clear();
    ctrlS(&app.columnEditor());
    ASSERT_EQ(messages.size(), 1) << "the column editor's own save answers";
    EXPECT_NE(messages[0], kSaved);
    EXPECT_EQ(roomSaves.count(), 2);
    EXPECT_EQ(roomOnDisk(1, 0x05), onDisk);
}

}  // namespace
}  // namespace varnel::test
