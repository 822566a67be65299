/*
 * Checks the level properties dialog against the bytes of a test image. Each box must show its
 * record byte in hex, and each of the 128 map cells must show one bit of the 16 map bytes, green
 * where the bit is set. Each test opens a level through the fixture's openLevel, acts inside the
 * callback while the modal dialog is up, and closes it with Cancel, so nothing is written.
 * expectShowsRecord reads the record at a given base of a byte vector, not from the document, so a
 * test can patch the image first and compare against what it wrote. The other tests cover control
 * names and layout, tab switching, reuse of one dialog window, cell toggling, and refusing a level
 * that is outside the active room set or whose record is cut short.
 */
#include "tests/gui/level_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace varnel::test {
namespace {

// Every box and cell of the open dialog against the record bytes at `base` of `bytes`.
void expectShowsRecord(LevelDialog& dialog, const std::vector<std::uint8_t>& bytes, std::size_t base) {
    // levelBoxes pairs each box's object name with its byte's offset in the record. Each box must
    // show that byte as hexText renders it, and the failure message carries the name of the box
    // that failed.
    for (const BoxOffset& field : levelBoxes()) {
        QLineEdit* target = LevelTest::box(dialog, field.name);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->text(), hexText(bytes.at(base + field.offset))) << field.name;
    }
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 16; ++column) {
            // Map byte 22+column holds one column of the map, and bit 0x80>>row is the cell in
            // that row. Cell index is 16*row+column. For example, cell 52 is row 3, column 4, so
            // it reads mask 0x10 of byte base+26.
            const bool set = (bytes.at(base + 22 + static_cast<std::size_t>(column)) & (0x80 >> row)) != 0;
            EXPECT_EQ(LevelTest::mapCell(dialog, 16 * row + column)->color(), set ? kCellGreen : kCellBlue)
                << "row " << row << " column " << column;
        }
    }
}

using LevelDialogTest = LevelTest;

TEST_F(LevelDialogTest, EveryLevelOfBothQuestsShowsItsRecordOnTheGeneralPanel) {
    const std::vector<std::uint8_t> bytes = readFile(image);
    for (int quest = 1; quest <= 2; ++quest) {
        for (int level = 1; level <= 9; ++level) {
            // With 18 levels checked in one test, the trace names the caption of the level that
            // failed.
            SCOPED_TRACE(levelCaption(quest, level));
            const bool seen = openLevel(quest, level, [&](LevelDialog& dialog) {
                EXPECT_EQ(caption(dialog).toStdString(), levelCaption(quest, level));
                // The dialog belongs to the frame and is modal, so the frame cannot take input
                // while a level is open.
                EXPECT_EQ(dialog.parentWidget(), &frame());
                EXPECT_TRUE(dialog.isModal());
                expectShowsRecord(dialog, bytes, levelRecordBase(quest, level));
                // Every opening starts on the General tab, with the map panel hidden.
                EXPECT_EQ(dialog.findChild<QTabBar*>("TabStrip1")->currentIndex(), 0);
                EXPECT_TRUE(dialog.findChild<QWidget*>("TabGeneral")->isVisible());
                EXPECT_FALSE(dialog.findChild<QWidget*>("TabMap")->isVisible());
                clickButton(dialog, "CancelButton");
            });
            // The result of openLevel is checked, so a level whose dialog did not appear fails
            // here instead of passing with none of the checks above run.
            EXPECT_TRUE(seen);
        }
    }
    // All 18 openings and cancels must pass without a single message.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LevelDialogTest, SecondQuestRecordsAreFoundOutOfLevelOrderAndTheMapReadsColumnByColumn) {
    std::vector<std::uint8_t> bytes = readFile(image);
    // All 38 bytes of both records get patternByte values, so every box and every cell reads a
    // byte tied to its own address. Level 3's record at 0x181B8 lies below level 2's at 0x181EF,
    // and each level must still find its own record.
    for (std::size_t base : {std::size_t{0x181EF}, std::size_t{0x181B8}}) {
        for (std::size_t i = 0; i < 38; ++i) {
            bytes.at(base + i) = patternByte(base + i);
        }
    }
    // Level 2's map: the top-left cell, the whole of column 5 and the bottom-right cell.
    std::fill_n(bytes.begin() + 0x181EF + 22, 16, std::uint8_t{0});
    // 0x80 in column 0 sets row 0, which is cell 0. 0xFF in column 5 sets all eight rows: cells 5,
    // 21, … 117. 0x01 in column 15 sets row 7, which is cell 127.
    bytes.at(0x181EF + 22) = 0x80;
    bytes.at(0x181EF + 22 + 5) = 0xFF;
    bytes.at(0x181EF + 22 + 15) = 0x01;
    // The patched bytes go to disk before any opening, so the dialog reads them from the file.
    writeFile(image, bytes);

    openLevel(2, 2, [&](LevelDialog& dialog) {
        EXPECT_EQ(caption(dialog), "2nd Quest Level 2 Properties");
        EXPECT_EQ(box(dialog, "Entrance_TextBox")->text(), hexText(patternByte(0x181EF + 6)));
        // The entrance byte is at offset 6 of the record, and StairList(9) is at offset 20.
        EXPECT_EQ(box(dialog, "StairList(9)")->text(), hexText(patternByte(0x181EF + 20)));
        std::vector<int> green;
        for (int i = 0; i < 128; ++i) {
            if (mapCell(dialog, i)->color() == kCellGreen) {
                green.push_back(i);
            }
        }
        // The loop runs by ascending index, so the list reads: cell 0, then column 5 every 16
        // cells, then cell 127.
        EXPECT_EQ(green, (std::vector<int>{0, 5, 21, 37, 53, 69, 85, 101, 117, 127}));
        clickButton(dialog, "CancelButton");
    });
    openLevel(2, 3, [&](LevelDialog& dialog) {
        EXPECT_EQ(caption(dialog), "2nd Quest Level 3 Properties");
        expectShowsRecord(dialog, bytes, 0x181B8);
        EXPECT_EQ(box(dialog, "Boss_TextBox")->text(), hexText(patternByte(0x181B8 + 21)));
        clickButton(dialog, "CancelButton");
    });
}

TEST_F(LevelDialogTest, ControlsCarryTheirNamesTextsAndAccessibleNames) {
    // No level is opened here: the dialog window is taken from app directly. That is why it still
    // carries the plain caption "Level Properties" that it has before any opening names a quest
    // and level.
    LevelDialog& dialog = app.window<LevelDialog>();
    EXPECT_EQ(dialog.objectName(), "LP_Form");
    EXPECT_EQ(caption(dialog), "Level Properties");

    auto* tabs = dialog.findChild<QTabBar*>("TabStrip1");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "General");
    EXPECT_EQ(tabs->tabText(1), "Dungeon Map Display");
    EXPECT_EQ(tabs->tabText(2), "Upper Left Corner Map Display");

    const std::vector<std::pair<const char*, const char*>> labels = {
        {"Label1", "Level No. (in hex)"},
        {"Label2", "Dungeon Entrance:"},
        {"Label3", "Tunnel(s)/Item Stash(es) used by this level:"},
        {"Label4", "The 4 Item Placing Tiles: (left = group 0)"},
        {"Label5", "Compass Room:"},
        {"Label6", "Boss Room:"},
        {"Label7", "Dungeon Map Display, Click to draw..."},
        {"Label8", "Starting Position"}};
    for (const auto& [name, text] : labels) {
        auto* label = dialog.findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), text);
    }
    // The buddies let the Alt letter of a label move the focus into its box.
    EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->buddy(), box(dialog, "LevelNo_TextBox"));
    EXPECT_EQ(dialog.findChild<QLabel*>("Label6")->buddy(), box(dialog, "Boss_TextBox"));
    EXPECT_NE(dialog.findChild<QFrame*>("Line1"), nullptr);
    EXPECT_NE(dialog.findChild<QFrame*>("Line2"), nullptr);
    EXPECT_NE(dialog.findChild<QSlider*>("Shifter_Slider"), nullptr);
    EXPECT_EQ(dialog.findChild<QPushButton*>("okButton")->text(), "Save");
    EXPECT_EQ(dialog.findChild<QPushButton*>("CancelButton")->text(), "Cancel");

    std::vector<std::pair<std::string, QString>> names = {{"LevelNo_TextBox", "Level No. (in hex)"},
                                                          {"Entrance_TextBox", "Dungeon Entrance:"},
                                                          {"Compass_TextBox", "Compass Room:"},
                                                          {"Boss_TextBox", "Boss Room:"}};
    // The ten stair boxes, StairList(0) to StairList(9), carry accessible names "Stair 1" to
    // "Stair 10". The four item tiles below get "Item tile 1" to "Item tile 4" the same way.
    for (int j = 0; j < 10; ++j) {
        names.emplace_back("StairList(" + std::to_string(j) + ")", QString("Stair %1").arg(j + 1));
    }
    for (int i = 0; i < 4; ++i) {
        names.emplace_back("ItemTile(" + std::to_string(i) + ")", QString("Item tile %1").arg(i + 1));
    }
    for (const auto& [name, accessible] : names) {
        QLineEdit* target = box(dialog, name);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->accessibleName(), accessible) << name;
        // A limit of 2 keeps each box to at most two hex digits, which is one byte.
        EXPECT_EQ(target->maxLength(), 2) << name;
    }

    // Cells are placed relative to cell 0 on a grid 16 cells wide, with a 24-pixel pitch and
    // 17×17-pixel cells. For example, cell 0x3A (58) is column 10, row 3, at origin + (240, 72).
    const QPoint origin = mapCell(dialog, 0)->pos();
    for (int i = 0; i < 128; ++i) {
        RoomCell* c = mapCell(dialog, i);
        EXPECT_EQ(c->geometry(), QRect(origin + QPoint(24 * (i % 16), 24 * (i / 16)), QSize(17, 17))) << i;
    }
    // An accessible name is "Map " followed by the index in two hex digits, so cell 127 is "Map
    // 7F".
    EXPECT_EQ(mapCell(dialog, 0)->accessibleName(), "Map 00");
    EXPECT_EQ(mapCell(dialog, 0x3A)->accessibleName(), "Map 3A");
    EXPECT_EQ(mapCell(dialog, 127)->accessibleName(), "Map 7F");
}

TEST_F(LevelDialogTest, TabsShowTheirPanelsAndTheThirdShowsNone) {
    openLevel(1, 1, [&](LevelDialog& dialog) {
        auto* general = dialog.findChild<QWidget*>("TabGeneral");
        auto* map = dialog.findChild<QWidget*>("TabMap");
        auto* tabs = dialog.findChild<QTabBar*>("TabStrip1");
        // The boss is typed before any tab change, so the test can show that the text survives a
        // round trip through the other tabs.
        typeInto(dialog, "Boss_TextBox", "4c");

        clickTab(dialog, 1);
        EXPECT_FALSE(general->isVisible());
        EXPECT_TRUE(map->isVisible());
        EXPECT_TRUE(dialog.findChild<QLabel*>("Label7")->isVisible());
        EXPECT_TRUE(mapCell(dialog, 127)->isVisible());
        EXPECT_FALSE(dialog.findChild<QLabel*>("Label8")->isVisible());
        EXPECT_FALSE(dialog.findChild<QSlider*>("Shifter_Slider")->isVisible());

        const QSize size = dialog.size();
        clickTab(dialog, 2);
        // The third tab answers with a single message and becomes current. It shows neither panel
        // and leaves the dialog's size as it was.
        EXPECT_EQ(messages, QStringList({"Not implemented yet."}));
        EXPECT_EQ(tabs->currentIndex(), 2);
        EXPECT_FALSE(general->isVisible());
        EXPECT_FALSE(map->isVisible());
        EXPECT_EQ(dialog.size(), size);

        clickTab(dialog, 0);
        EXPECT_TRUE(general->isVisible());
        EXPECT_FALSE(map->isVisible());
        // The lowercase "4c" is still there after the round trip: switching tabs neither reformats
        // the box nor resets it.
        EXPECT_EQ(box(dialog, "Boss_TextBox")->text(), "4c");

        // Ctrl+Tab on the dialog moves from tab 0 to tab 1.
        QTest::keyClick(&dialog, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_TRUE(map->isVisible());
        clickButton(dialog, "CancelButton");
    });
}

// The dialog is one window shown for every opening: nothing of an opening's edits, page or focus is left
// for the next.
TEST_F(LevelDialogTest, ReopeningShowsTheRecordAsAFreshDialogWould) {
    // The bytes are read before the first opening, whose edits are then cancelled, so the second
    // opening must show exactly these bytes.
    const std::vector<std::uint8_t> bytes = readFile(image);
    LevelDialog* first = nullptr;
    openLevel(1, 1, [&](LevelDialog& dialog) {
        first = &dialog;
        typeInto(dialog, "Boss_TextBox", "4c");
        clickTab(dialog, 1);
        QTest::mouseClick(mapCell(dialog, 2), Qt::LeftButton);
        // The first opening is left with an edited box, a toggled cell and the third tab current,
        // so the second opening can show that none of this carries over.
        clickTab(dialog, 2);
        clickButton(dialog, "CancelButton");
    });
    const bool seen = openLevel(1, 1, [&](LevelDialog& dialog) {
        EXPECT_EQ(&dialog, first);
        expectShowsRecord(dialog, bytes, levelRecordBase(1, 1));
        EXPECT_EQ(dialog.findChild<QTabBar*>("TabStrip1")->currentIndex(), 0);
        EXPECT_TRUE(dialog.findChild<QWidget*>("TabGeneral")->isVisible());
        EXPECT_FALSE(dialog.findChild<QWidget*>("TabMap")->isVisible());
        // A fresh opening puts the keyboard focus on the tab strip.
        EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QTabBar*>("TabStrip1"));
        clickButton(dialog, "CancelButton");
    });
    EXPECT_TRUE(seen);
}

TEST_F(LevelDialogTest, ClickingACellTogglesItAndTheLevelsMapFollows) {
    openLevel(1, 1, [&](LevelDialog& dialog) {
        clickTab(dialog, 1);
        // value() requires an open level, and this lambda is only called inside the callback while
        // the level is open.
        const auto map = [this] { return doc().openLevel().value().record.map; };
        const MapBytes before = map();
        // Top row of column 2 and bottom row of column 15: bit 7 of byte 2 and bit 0 of byte 15.
        for (int index : {2, 127}) {
            RoomCell* c = mapCell(dialog, index);
            const QColor was = c->color();
            QTest::mouseClick(c, Qt::LeftButton);
            // One click flips a cell between blue and green, whichever it showed before.
            EXPECT_EQ(c->color(), was == kCellBlue ? kCellGreen : kCellBlue) << index;
        }
        // expected is built by XOR on the bytes read before the clicks, so the check holds whether
        // those cells started set or clear.
        MapBytes expected = before;
        expected[2] ^= 0x80;
        expected[15] ^= 0x01;
        EXPECT_EQ(map(), expected);

        // A second click puts a cell back, and so does a double-click (its first press is a click of its
        // own): drawing quickly loses no click.
        QTest::mouseClick(mapCell(dialog, 2), Qt::LeftButton);
        QTest::mouseClick(mapCell(dialog, 127), Qt::LeftButton);
        QTest::mouseClick(mapCell(dialog, 5), Qt::LeftButton);
        // The single click on cell 5 toggles it, and the double-click must toggle it back, so the
        // whole map ends equal to before.
        QTest::mouseDClick(mapCell(dialog, 5), Qt::LeftButton);
        EXPECT_EQ(map(), before);
        clickButton(dialog, "CancelButton");
    });
}

TEST_F(LevelDialogTest, LevelOutsideTheActiveRoomSetIsRefused) {
    // With no set chosen after opening, room set 1 is active, and its levels are 1 to 6.
    openRom(image);
    bool shown = false;
    // shown becomes true only if whenModal hands over a non-null modal window.
    whenModal([&](QWidget* modal) { shown = modal != nullptr; });
    // The app is asked directly, since the "Level 7" item is disabled for this set, so the refusal
    // must come from the app itself.
    app.openLevel(7);
    // Processing events lets any queued dialog or message appear before the checks.
    QApplication::processEvents();
    EXPECT_FALSE(shown);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith("Level 7 is not part of the room set in use."))
        << messages.front().toStdString();
}

TEST_F(LevelDialogTest, RecordThatCannotBeReadShowsWhyAndNoDialog) {
    openRom(image);
    // Level 9's record starts at 0x19C15: the file now ends inside it.
    std::filesystem::resize_file(image, 0x19C20);
    // Room set 2 ("1st Quest Dungeons 7-9") enables "Level 9". Any messages from the switch are
    // cleared, so only the read failure is counted.
    action("D1_2")->trigger();
    messages.clear();
    bool shown = false;
    whenModal([&](QWidget* modal) { shown = modal != nullptr; });
    frame().levelItem(9)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(shown);
    ASSERT_EQ(messages.size(), 1);
    // The single message must name the image's path.
    EXPECT_TRUE(messages.front().contains(QString::fromStdString(image.string())))
        << messages.front().toStdString();
}

}  // namespace
}  // namespace varnel::test
