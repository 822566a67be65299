/*
 * Tests the room editor window through the RoomEditorTest fixture: opening rooms, captions, where
 * its boxes sit and how they stack, the direction buttons at the grid's edges, door, tunnel, item
 * stash and column pictures, and names for a screen reader. Each test opens a room with openRoom
 * and looks up the editor's child widgets by object name through inEditor. Tests that need
 * particular room bytes first write a record into the image with patchRoom and only then open the
 * room. This way the editor reads the changed bytes.
 */
#include "tests/gui/room_editor_fixture.h"

#include "artwork/column_picture_library.h"
#include "romdata/layout_table.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace varnel::test {
namespace {

using RoomEditorWindowTest = RoomEditorTest;

TEST_F(RoomEditorWindowTest, DoubleClickOpensTheRoomWithItsPropertiesAndMarksItsCell) {
    openRoom(demo::kBossRoom);
    EXPECT_TRUE(editorFrame()->isVisible());
    EXPECT_TRUE(propertiesFrame()->isVisible());
    EXPECT_EQ(caption(editor()), "Room Editor: 1st Quest, Dungeon 1-6, Room 32");
    EXPECT_EQ(caption(properties()), "Room Properties");
    EXPECT_EQ(inEditor<QLineEdit>("RoomNoText")->text(), "32");
    // The text box shows the room number as two hex digits: room 0x32 appears as "32", as in the
    // caption.
    EXPECT_EQ(shownRoomNumber(), 0x32);
    EXPECT_EQ(grid().cell(0x32)->color(), kCellGreen);
    EXPECT_TRUE(action("Save_Cur_Menu")->isEnabled());

    // Another room: the cell of the room shown before turns blue, the new one green, in the same windows.
    RoomEditor* first = &editor();
    // Set 1 is the "1st Quest, Dungeon 1-6" set, so only the room part of the caption changes.
    openRoom(1, 0x05);
    // Comparing addresses checks that the same RoomEditor object is reused rather than a second
    // window being made.
    EXPECT_EQ(&editor(), first);
    EXPECT_EQ(grid().cell(0x32)->color(), kCellBlue);
    EXPECT_EQ(grid().cell(0x05)->color(), kCellGreen);
    EXPECT_EQ(caption(editor()), "Room Editor: 1st Quest, Dungeon 1-6, Room 05");

    // "Edit Room" with a cell selected opens that room the same way.
    QTest::mouseClick(grid().cell(0x17), Qt::LeftButton);
    // The click on the cell must come first: "Edit Room" acts on the selected cell.
    QTest::mouseClick(grid().editRoomButton(), Qt::LeftButton);
    EXPECT_EQ(shownRoomNumber(), 0x17);
    EXPECT_EQ(grid().cell(0x05)->color(), kCellBlue);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// Positions and sizes as the room is laid out, written out here rather than taken from the code's geometry.
TEST_F(RoomEditorWindowTest, BoxesSitWhereTheRoomIsLaidOut) {
    openRoom(1, 0x10);
    // All the rectangles below are relative to an editor of this size.
    EXPECT_EQ(editor().size(), QSize(642, 472));
    std::vector<std::pair<QString, QRect>> expected = {
        {"ItemStashPic", {64, 56, 513, 353}}, {"TunnelPic", {64, 56, 513, 353}},
        {"North_Button", {304, 8, 41, 33}},   {"South_Button", {304, 416, 41, 33}},
        {"West_Button", {16, 208, 41, 33}},   {"East_Button", {584, 216, 41, 33}},
        {"JumpButton", {168, 16, 33, 25}},    {"RoomNoText", {112, 16, 41, 19}},
        {"lblJumpTo", {24, 16, 81, 17}},      {"W_Wall", {64, 56, 65, 353}},
        {"E_Wall", {512, 56, 65, 353}},       {"S_Wall", {64, 344, 513, 65}},
        {"N_Wall", {64, 56, 513, 65}},
    };
    // A side has one box for each of the five door kinds, all in the same rectangle, so only the
    // visible one shows. The south boxes are 97 wide against the north boxes' 101.
    for (const char* kind : {"O", "SE", "B", "L", "SH"}) {
        expected.push_back({QString("DN_%1").arg(kind), {272, 72, 101, 49}});
        expected.push_back({QString("DS_%1").arg(kind), {272, 344, 97, 49}});
        expected.push_back({QString("DW_%1").arg(kind), {80, 184, 49, 97}});
        expected.push_back({QString("DE_%1").arg(kind), {512, 184, 49, 97}});
    }
    // Columns start at 128 and are 32 apart, each 33 wide, so neighbours share one pixel. Column
    // 11 ends at 480 + 33 = 513.
    const int columnLefts[] = {128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 480};
    for (int i = 0; i < 12; ++i) {
        expected.push_back({QString("Column(%1)").arg(i), {columnLefts[i], 120, 33, 225}});
    }
    for (const auto& [name, rect] : expected) {
        QWidget* box = inEditor(name);
        // ASSERT stops the test at the first missing name, before the null box is dereferenced.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->geometry(), rect) << name.toStdString();
    }
}

// Listed from the top of the stacking order down: a box covers the boxes of every later group.
TEST_F(RoomEditorWindowTest, BoxesStackAsTheRoomIsDrawn) {
    openRoom(1, 0x10);
    const std::vector<QStringList> topDown = {
        {"ItemStashPic"},
        {"TunnelPic"},
        {"DN_O", "DN_SE", "DN_B", "DN_L", "DN_SH"},
        {"DS_O", "DS_SE", "DS_B", "DS_L", "DS_SH"},
        {"DW_O", "DW_SE", "DW_B", "DW_L", "DW_SH"},
        {"DE_O", "DE_SE", "DE_B", "DE_L", "DE_SH"},
        {"North_Button"},
        {"South_Button"},
        {"West_Button"},
        {"East_Button"},
        {"JumpButton"},
        {"RoomNoText"},
        {"lblJumpTo"},
        {"W_Wall"},
        {"E_Wall"},
        {"Column(0)", "Column(1)", "Column(2)", "Column(3)", "Column(4)", "Column(5)", "Column(6)",
         "Column(7)", "Column(8)", "Column(9)", "Column(10)", "Column(11)"},
        {"S_Wall"},
        {"N_Wall"},
    };
    // Qt paints and hit-tests siblings in the order of the parent's children: later ones lie above. They all
    // lie on the room's canvas, which scrolls on a screen too small for the window.
    const QWidget* room = editor().findChild<QWidget*>("RoomCanvas");
    ASSERT_NE(room, nullptr);
    // A box's index in this list is its paint order. A name that is not a direct child of the
    // canvas gives -1.
    const QObjectList children = room->children();
    const auto level = [&](const QString& name) {
        return children.indexOf(room->findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
    };
    // Only neighbouring groups are compared: "above" is transitive, so these pairs order the whole
    // list. For example, TunnelPic is over each DN_ box, and each DN_ box is over each DS_ box.
    for (std::size_t g = 0; g + 1 < topDown.size(); ++g) {
        for (const QString& upper : topDown[g]) {
            for (const QString& lower : topDown[g + 1]) {
                ASSERT_GE(level(lower), 0) << lower.toStdString();
                EXPECT_GT(level(upper), level(lower))
                    << upper.toStdString() << " over " << lower.toStdString();
            }
        }
    }
    // Where they overlap, the user's click reaches the upper box.
    EXPECT_EQ(boxAt({70, 60}), "W_Wall");
    // (570, 400) lies in both E_Wall (512..576, 56..408) and S_Wall (64..576, 344..408). E_Wall is
    // stacked higher, so it wins.
    EXPECT_EQ(boxAt({570, 400}), "E_Wall");
    // At y = 120, Column(5) (288..320) overlaps the bottom row of N_Wall (56..120). The columns
    // lie above N_Wall.
    EXPECT_EQ(boxAt({300, 120}), "Column(5)");
    // x = 512 is E_Wall's left edge and Column(11)'s last pixel (480..512). E_Wall lies above the
    // columns.
    EXPECT_EQ(boxAt({512, 200}), "E_Wall");
    EXPECT_EQ(boxAt({300, 300}), "Column(5)");
}

TEST_F(RoomEditorWindowTest, CaptionNamesTheRoomSetAndTheRoom) {
    // With no room open the caption keeps its # marks, the same text that RoomEditor::caption
    // gives for set 0.
    EXPECT_EQ(caption(editor()), "Room Editor: # Quest, Dungeon #-#, Room ##");
    const char* const captions[] = {
        "Room Editor: 1st Quest, Dungeon 1-6, Room 1A", "Room Editor: 1st Quest, Dungeon 7-9, Room 1A",
        "Room Editor: 2nd Quest, Dungeon 1-6, Room 1A", "Room Editor: 2nd Quest, Dungeon 7-9, Room 1A"};
    // Sets 1 to 4 map in order to 1st Quest 1-6, 1st Quest 7-9, 2nd Quest 1-6 and 2nd Quest 7-9.
    for (int set = 1; set <= 4; ++set) {
        openRoom(set, 0x1A);
        EXPECT_EQ(caption(editor()), captions[set - 1]);
    }
    EXPECT_EQ(RoomEditor::caption(0, 0x1B), "Room Editor: # Quest, Dungeon #-#, Room ##");
}

TEST_F(RoomEditorWindowTest, DirectionButtonsNeverLeadOffTheGrid) {
    struct Case {
        int room;
        bool up, down, left, right;
    };
    // The cases treat the low hex digit as the column and the high digit as the row of a 16 by 8
    // grid. For example, 0x0F is the top-right corner (Down and Left only) and 0x70 is the
    // bottom-left corner (Up and Right only).
    const Case cases[] = {
        {0x00, false, true, false, true}, {0x7F, true, false, true, false}, {0x70, true, false, false, true},
        {0x10, true, true, false, true},  {0x11, true, true, true, true},   {0x0F, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        openRoom(1, c.room);
        const std::pair<const char*, bool> buttons[] = {{"North_Button", c.up},
                                                        {"South_Button", c.down},
                                                        {"West_Button", c.left},
                                                        {"East_Button", c.right}};
        for (const auto& [name, shown] : buttons) {
            auto* button = inEditor<QPushButton>(name);
            // Hidden and disabled go together, so a button that would lead off the grid can't be
            // reached from the keyboard either.
            EXPECT_EQ(button->isVisible(), shown) << name;
            EXPECT_EQ(button->isEnabled(), shown) << name;
        }
    }
    EXPECT_EQ(inEditor<QPushButton>("North_Button")->text(), "Up");
    EXPECT_EQ(inEditor<QPushButton>("South_Button")->text(), "Down");
    EXPECT_EQ(inEditor<QPushButton>("West_Button")->text(), "Left");
    EXPECT_EQ(inEditor<QPushButton>("East_Button")->text(), "Right");
    EXPECT_EQ(inEditor<QPushButton>("JumpButton")->text(), "Go");
    // Two characters hold the hex room numbers 00 to 7F.
    EXPECT_EQ(inEditor<QLineEdit>("RoomNoText")->maxLength(), 2);
}

TEST_F(RoomEditorWindowTest, EachSideShowsThePictureOfItsDoorType) {
    struct Case {
        std::uint8_t ns, ew;
        QStringList shown;
    };
    // The first two record bytes carry the door codes. The expected lists are written in name
    // order, and an empty list means no door picture on any side.
    const Case cases[] = {
        {0x24, 0x24, {}},
        {0x18, 0x24, {"DN_O", "DS_L"}},  // north opened, south the second locked code
        {0xFF, 0x00, {"DE_O", "DN_SH", "DS_SH", "DW_O"}},
        {0x48, 0x6C, {"DE_SE", "DN_SE", "DS_SE", "DW_SE"}},  // fake walls with and without sound
        {0x90, 0xA4, {"DN_B", "DS_B", "DW_L"}},              // east wall
        {0xD8, 0xB4, {"DE_L", "DN_L", "DS_L", "DW_L"}},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        // All rooms are patched before any is opened, one room per case from 0x20 upward. Each
        // gets layout 0x05 in the fourth byte.
        patchRoom(1, 0x20 + i, {cases[i].ns, cases[i].ew, 0x00, 0x05, 0x00, 0x00});
    }
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        openRoom(1, 0x20 + i);
        EXPECT_EQ(visibleDoors(), cases[i].shown);
        EXPECT_FALSE(inEditor("TunnelPic")->isVisible());
        EXPECT_FALSE(inEditor("ItemStashPic")->isVisible());
    }
}

TEST_F(RoomEditorWindowTest, TunnelAndItemStashCoverTheRoomWithTheirPicture) {
    openRoom(1, 0x10);
    // This is an ordinary room's column picture, kept so its cache key can be compared while the
    // tunnel covers the room.
    const QPixmap leftColumn = inEditor<QLabel>("Column(0)")->pixmap();
    openRoom(demo::kTunnelRoom);
    EXPECT_TRUE(inEditor("TunnelPic")->isVisible());
    EXPECT_FALSE(inEditor("ItemStashPic")->isVisible());
    EXPECT_TRUE(visibleDoors().isEmpty());
    // Both points lie inside the full-room rectangle (64..576, 56..408), over where walls, doors
    // and columns sit.
    EXPECT_EQ(boxAt({100, 100}), "TunnelPic");
    EXPECT_EQ(boxAt({300, 400}), "TunnelPic");
    // Under the full-room picture the columns of the room shown before stay as they were.
    EXPECT_EQ(inEditor<QLabel>("Column(0)")->pixmap().cacheKey(), leftColumn.cacheKey());

    openRoom(demo::kItemStashRoom);
    EXPECT_FALSE(inEditor("TunnelPic")->isVisible());
    EXPECT_TRUE(inEditor("ItemStashPic")->isVisible());
    EXPECT_EQ(boxAt({300, 200}), "ItemStashPic");
    EXPECT_TRUE(visibleDoors().isEmpty());
    // Both labels keep a 513 by 319 picture whether or not they are shown, which is smaller than
    // their 513 by 353 boxes.
    EXPECT_EQ(inEditor<QLabel>("TunnelPic")->pixmap().size(), QSize(513, 319));
    EXPECT_EQ(inEditor<QLabel>("ItemStashPic")->pixmap().size(), QSize(513, 319));
}

// The codes come straight from the layout table of the image: record L at 0x160EE + 12 L.
TEST_F(RoomEditorWindowTest, ColumnsShowThePicturesOfTheLayoutsCodes) {
    const ColumnPictureLibrary& library = app.columnPictures();
    for (const int layout : {0x00, 0x13, 0x29, 0x1C}) {
        SCOPED_TRACE(layout);
        RoomRecord room{0x24, 0x24, 0x00, static_cast<std::uint8_t>(layout), 0x00, 0x00};
        patchRoom(1, 0x40, room);
        // Skipped on the first pass, when no image is open yet.
        if (doc().isOpen()) {
            action("D1_1")->trigger();  // reload the patched room set
        }
        openRoom(1, 0x40);
        // The bytes are read back from the file on disk, so they include the patch just written.
        const std::vector<std::uint8_t> bytes = readFile(image);
        for (int i = 0; i < 12; ++i) {
            // For example, layout 0x13, column 0 reads offset 0x160EE + 12 × 0x13 = 0x161D2.
            const std::uint8_t code = bytes.at(static_cast<std::size_t>(0x160EE + 12 * layout + i));
            const QPixmap shown = inEditor<QLabel>(QString("Column(%1)").arg(i))->pixmap();
            // A code with no picture is shown with that code's placeholder. Matching cache keys
            // means the very same pixmap is shown, not just one with equal pixels.
            const QPixmap expected =
                library.picture(code).isNull() ? library.placeholder(code) : library.picture(code);
            EXPECT_EQ(shown.cacheKey(), expected.cacheKey()) << "column " << i << " code " << int{code};
        }
    }
}

// A layout number that names no layout has no codes: every column says so, none keeps a picture of the room
// shown before.
TEST_F(RoomEditorWindowTest, LayoutNumberWithoutALayoutShowsPlaceholders) {
    patchRoom(demo::kNoLayoutRoom.set, demo::kNoLayoutRoom.room, demo::noLayoutRoomRecord());
    // An ordinary room first puts real column pictures in place, so the check below sees them
    // replaced.
    openRoom(1, 0x10);
    openRoom(demo::kNoLayoutRoom);
    const QPixmap placeholder = app.columnPictures().noLayoutPlaceholder();
    EXPECT_EQ(placeholder.size(), QSize(31, 223));
    for (int i = 0; i < 12; ++i) {
        auto* column = inEditor<QLabel>(QString("Column(%1)").arg(i));
        EXPECT_EQ(column->pixmap().cacheKey(), placeholder.cacheKey()) << i;
        // The tooltip writes layout 0x30 as "30", in hex like the room numbers.
        EXPECT_EQ(column->toolTip(), "Layout 30 names no layout");
    }
    EXPECT_EQ(shownLayout(), 0x30);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(RoomEditorWindowTest, PicturesAreNamedForAScreenReader) {
    openRoom(1, 0x10);
    const std::pair<const char*, const char*> names[] = {
        {"DN_L", "North door: Locked"},
        {"DE_SE", "East door: Fake Wall"},
        {"DS_O", "South door: Opened Door"},
        {"DW_B", "West door: Bombable"},
        {"DN_SH", "North door: Shutters"},
        {"N_Wall", "North wall"},
        {"S_Wall", "South wall"},
        {"E_Wall", "East wall"},
        {"W_Wall", "West wall"},
        {"Column(0)", "Column 1"},
        {"Column(11)", "Column 12"},
        {"TunnelPic", "Tunnel"},
        {"ItemStashPic", "Item Stash"},
        {"North_Button", "Up"},
        {"JumpButton", "Go"},
        {"RoomNoText", "Jump to room: "},
    };
    for (const auto& [name, spoken] : names) {
        // The spoken column names count from 1, while the object names count from 0.
        EXPECT_EQ(spokenName(inEditor(name)), spoken) << name;
    }
}

}  // namespace
}  // namespace varnel::test
