#include "tests/gui/room_save_fixture.h"

#include "columns/column_editor.h"
#include "romdata/room_record.h"
#include "roomdialogs/room_properties.h"

#include "tests/support/faulty_disk.h"

#include <QSignalSpy>

#include <cerrno>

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
        const RoomRecord cached = doc().roomSet().room(0x05);
        const RoomFields loaded = savedRoom();
        const RoomFields shown = shownRoom();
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
        EXPECT_EQ(doc().roomSet().room(0x05), cached);
        EXPECT_EQ(savedRoom(), loaded);
        EXPECT_EQ(shownRoom(), shown);
    }
}

// An exit box that holds no room when the room is saved (typed, and saved before leaving the box) is refused
// as leaving the box would refuse it; nothing is written.
TEST_F(RoomSaveFailureTest, ExitWithoutARoomIsRefusedAndNothingIsWritten) {
    openRoom(demo::kTunnelRoom);
    const std::vector<std::uint8_t> before = readFile(image);
    const RoomRecord cached = doc().roomSet().room(demo::kTunnelRoom.room);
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
        EXPECT_EQ(doc().roomSet().room(demo::kTunnelRoom.room), cached);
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

// The room open in the room editor follows the set the user chooses: a room saved after another set was
// chosen goes into that set, and the cache, which holds that set, takes it.
TEST_F(RoomSaveFailureTest, RoomSavedAfterAnotherSetIsChosenGoesIntoThatSet) {
    openRoom(1, 0x05);
    choose("ItemList", 9);
    action("D1_2")->trigger();
    EXPECT_EQ(doc().openRoom()->set, 2);
    EXPECT_TRUE(controlsShow(roomOnDisk(2, 0x05))) << "the item chosen in set 1 is gone with the room";
    const std::vector<std::uint8_t> before = readFile(image);
    choose("ItemList", 11);
    messages.clear();
    save();
    EXPECT_EQ(messages, QStringList{kSaved});
    RoomRecord expected = roomOnDisk(2, 0x05);
    EXPECT_EQ(expected.roomItems & 0x1F, 11);
    EXPECT_EQ(changedBytes(before, readFile(image)), expectedChanges(before, 2, 0x05, expected));
    EXPECT_EQ(doc().roomSet().room(0x05), expected);
}

TEST_F(RoomSaveFailureTest, GetAndResetStoresTheRoomInTheCacheOnly) {
    openRoom(1, 0x05);
    const std::vector<std::uint8_t> before = readFile(image);
    RoomRecord expected = roomOnDisk(1, 0x05);
    ASSERT_NE(expected.roomItems & 0x1F, 9);
    expected.roomItems = static_cast<std::uint8_t>((expected.roomItems & 0xE0) | 9);
    choose("ItemList", 9);
    EXPECT_TRUE(doc().storeOpenRoomInCache());
    EXPECT_EQ(doc().roomSet().room(0x05), expected) << "the chosen item, and every other byte as loaded";
    EXPECT_EQ(readFile(image), before);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// Another image whose room set cannot be read is not opened: the room on screen stays the room of the image
// open before, and a save writes it there, never into the other image.
TEST_F(RoomSaveFailureTest, RoomOfTheOpenImageIsNeverWrittenIntoAnother) {
    openRoom(1, 0x05);
    choose("ItemList", 9);
    const fs::path other = makeImage("other.nes", 3);
    {
        FaultyDisk disk(other, Fault{Call::Pread, 1, EIO, {}, false});  // the header, then the room set
        openRom(other);
        ASSERT_TRUE(disk.fired());
    }
    ASSERT_EQ(messages.size(), 1) << "the failed read is reported";
    EXPECT_TRUE(editorFrame()->isVisible());
    EXPECT_EQ(shownRoom().itemCode, 9) << "the edit is still there";
    const std::vector<std::uint8_t> otherBefore = readFile(other);
    messages.clear();
    save();
    EXPECT_EQ(messages, QStringList{kSaved});
    EXPECT_EQ(roomOnDisk(1, 0x05).roomItems & 0x1F, 9);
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
    ctrlS(&app.window<ColumnEditor>());
    ASSERT_EQ(messages.size(), 1) << "the column editor's own save answers";
    EXPECT_NE(messages[0], kSaved);
    EXPECT_EQ(roomSaves.count(), 2);
    EXPECT_EQ(roomOnDisk(1, 0x05), onDisk);
}

}  // namespace
}  // namespace varnel::test
