/*
 * Checks what Save in the level dialog writes to the image file. Only the bytes of the edited
 * level's record may change, an empty box is saved as FF, and hex is accepted in either case. Each
 * test reads the file first, drives the dialog inside openLevel's callback, and compares the
 * changedBytes of before and after against an expected map. That map leaves out any edit that
 * equals the byte already on disk. Refused text, dismissing without Save, exit while the dialog is
 * open, and disk faults must each leave the file's bytes as they were. Where the dialog stays
 * open, its edits must stay too.
 */
#include "tests/gui/level_fixture.h"

#include <QPushButton>

#include <functional>
#include <map>

namespace varnel::test {
namespace {

namespace fs = std::filesystem;

using LevelSaveTest = LevelTest;

TEST_F(LevelSaveTest, EditedFieldsAndCellsAreWrittenToTheirLevelAndNothingElse) {
    openRom(image);
    const std::vector<std::uint8_t> before = readFile(image);
    constexpr std::size_t base = 0x181EF;  // second quest, level 2; level 3's record lies before it
    std::vector<std::uint8_t> want = before;
    // Record offsets used here: 21 is the boss, 7 the compass (FF, from the empty box), 6 the
    // entrance, 10 the level number, 14 StairList(3) and 2 ItemTile(2). Each gets the byte its box
    // is typed with below.
    want.at(base + 21) = 0x1F;
    want.at(base + 7) = 0xFF;
    want.at(base + 6) = 0xFF;
    want.at(base + 10) = 0x0A;
    want.at(base + 14) = 0x07;
    want.at(base + 2) = 0xAB;
    want.at(base + 22) ^= 0x80;      // Rm(0): top row of map column 0
    want.at(base + 22 + 4) ^= 0x10;  // Rm(52): row 3 of map column 4
    // If a target byte already held its new value, that edit would write nothing, and the
    // comparison below could not tell a skipped field from a saved one.
    ASSERT_EQ(changedBytes(before, want).size(), 8U) << "the edits must differ from the demo image's bytes";

    const bool seen = openLevel(2, 2, [&](LevelDialog& dialog) {
        typeInto(dialog, "Boss_TextBox", "1f");
        typeInto(dialog, "Compass_TextBox", "");
        // "fF" is taken as FF whatever its case. The single digit "7" below is saved as 07.
        typeInto(dialog, "Entrance_TextBox", "fF");
        typeInto(dialog, "LevelNo_TextBox", "0a");
        typeInto(dialog, "StairList(3)", "7");
        typeInto(dialog, "ItemTile(2)", "ab");
        clickTab(dialog, 1);
        QTest::mouseClick(mapCell(dialog, 0), Qt::LeftButton);
        QTest::mouseClick(mapCell(dialog, 52), Qt::LeftButton);
        clickButton(dialog, "okButton");
        // A successful Save closes the dialog.
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(messages, QStringList({"Save successful"}));
    const std::vector<std::uint8_t> after = readFile(image);
    ASSERT_EQ(after.size(), before.size());
    // Comparing maps of changed bytes means a stray write anywhere in the file shows up as an
    // extra entry.
    EXPECT_EQ(changedBytes(before, after), changedBytes(before, want));

    // Reopening shows the saved bytes as two uppercase digits, with the General tab current again.
    openLevel(2, 2, [&](LevelDialog& dialog) {
        EXPECT_EQ(box(dialog, "Boss_TextBox")->text(), "1F");
        EXPECT_EQ(box(dialog, "Compass_TextBox")->text(), "FF");
        EXPECT_EQ(box(dialog, "Entrance_TextBox")->text(), "FF");
        EXPECT_EQ(box(dialog, "StairList(3)")->text(), "07");
        EXPECT_EQ(dialog.findChild<QTabBar*>("TabStrip1")->currentIndex(), 0);
        clickButton(dialog, "CancelButton");
    });
}

// A typo is not a byte: it is refused at "Save" with a message naming its box, nothing is written, and the
// dialog stays open with every edit and the box ready to be corrected. An empty box still means FF.
TEST_F(LevelSaveTest, TextThatIsNotAByteIsRefusedAndNothingIsWritten) {
    openRom(image);
    const std::vector<std::uint8_t> before = readFile(image);
    const bool seen = openLevel(1, 3, [&](LevelDialog& dialog) {
        typeInto(dialog, "LevelNo_TextBox", "0c");
        typeInto(dialog, "Compass_TextBox", "");
        // Three kinds of typo: a non-hex digit, a trailing space, and a lone letter that is not
        // hex. Each is tried on its own and must give one message.
        for (const char* typo : {"G1", "1 ", "x"}) {
            SCOPED_TRACE(typo);
            typeInto(dialog, "Boss_TextBox", typo);
            // The map tab is made current before Save, so the refusal must bring back the page
            // that holds the faulty box.
            clickTab(dialog, 1);
            messages.clear();
            clickButton(dialog, "okButton");
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages.front(),
                      QString("The box \"Boss Room\" holds \"%1\", which is not a hexadecimal "
                              "number from 00 to FF. Nothing was saved. Correct it, or empty "
                              "the box to save FF.")
                          .arg(typo));
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(readFile(image), before);
            EXPECT_EQ(dialog.findChild<QTabBar*>("TabStrip1")->currentIndex(), 0) << "where the box is";
            // The keyboard focus lands in the faulty box, ready for the correction.
            EXPECT_EQ(QApplication::focusWidget(), box(dialog, "Boss_TextBox"));
            EXPECT_EQ(box(dialog, "LevelNo_TextBox")->text(), "0c") << "the edits stay";
        }
        // Once the box holds a byte, the same Save succeeds and closes the dialog.
        typeInto(dialog, "Boss_TextBox", "2d");
        messages.clear();
        clickButton(dialog, "okButton");
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(messages, QStringList({"Save successful"}));
    const std::size_t base = 0x1962D;  // first quest, level 3
    std::map<std::size_t, std::uint8_t> expected;
    for (const auto& [offset, value] :
         std::map<std::size_t, std::uint8_t>{{base + 10, 0x0C}, {base + 7, 0xFF}, {base + 21, 0x2D}}) {
        if (before.at(offset) != value) {
            expected[offset] = value;
        }
    }
    EXPECT_EQ(changedBytes(before, readFile(image)), expected);
}

TEST_F(LevelSaveTest, MapWithOnlyTheBottomRightCellWritesZerosAndOne) {
    openRom(image);
    const std::vector<std::uint8_t> before = readFile(image);
    constexpr std::size_t base = 0x19C15;  // first quest, level 9
    openLevel(1, 9, [&](LevelDialog& dialog) {
        clickTab(dialog, 1);
        for (int i = 0; i < 128; ++i) {
            // The loop clicks exactly the cells in the wrong state: any green cell other than 127,
            // and 127 if it is blue. Afterwards only cell 127 is green.
            if ((mapCell(dialog, i)->color() == kCellGreen) != (i == 127)) {
                QTest::mouseClick(mapCell(dialog, i), Qt::LeftButton);
            }
        }
        clickButton(dialog, "okButton");
    });
    const std::vector<std::uint8_t> after = readFile(image);
    // Cell 127 is row 7, column 15. So map bytes 22 to 36 (columns 0 to 14) must be 0, and byte 37
    // must be 0x80>>7, which is 0x01.
    for (std::size_t k = 0; k < 15; ++k) {
        EXPECT_EQ(after.at(base + 22 + k), 0) << k;
    }
    EXPECT_EQ(after.at(base + 37), 0x01);
    // Any changed byte outside the 16 map bytes at 22 to 37 fails, and its offset is printed in
    // hex.
    for (const auto& [offset, value] : changedBytes(before, after)) {
        EXPECT_TRUE(offset >= base + 22 && offset <= base + 37) << std::hex << offset;
    }
}

TEST_F(LevelSaveTest, SavingWithoutEditsLeavesTheImageUnchangedForEveryLevel) {
    openRom(image);
    const std::vector<std::uint8_t> before = readFile(image);
    for (int quest = 1; quest <= 2; ++quest) {
        for (int level = 1; level <= 9; ++level) {
            SCOPED_TRACE(levelCaption(quest, level));
            messages.clear();
            // Save with nothing edited must still report success, and after each of the 18 levels
            // the file must be unchanged.
            EXPECT_TRUE(
                openLevel(quest, level, [&](LevelDialog& dialog) { clickButton(dialog, "okButton"); }));
            EXPECT_EQ(messages, QStringList({"Save successful"}));
            EXPECT_EQ(changedBytes(before, readFile(image)).size(), 0U);
        }
    }
    EXPECT_EQ(readFile(image), before);
}

// One way of closing the dialog without Save, with a name for SCOPED_TRACE.
struct Dismissal {
    const char* name;
    std::function<void(LevelDialog&)> dismiss;
};

TEST_F(LevelSaveTest, CancelEscapeAndTheFramesCloseWriteNothing) {
    openRom(image);
    const std::vector<std::uint8_t> before = readFile(image);
    const std::vector<Dismissal> ways = {
        {"Cancel", [](LevelDialog& dialog) { clickButton(dialog, "CancelButton"); }},
        {"Escape", [](LevelDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"frame close", [](LevelDialog& dialog) { dialog.close(); }},
    };
    for (const Dismissal& way : ways) {
        SCOPED_TRACE(way.name);
        openLevel(1, 4, [&](LevelDialog& dialog) {
            typeInto(dialog, "Boss_TextBox", "33");
            // Emptying a stair box is an edit too: saved, it would write FF.
            typeInto(dialog, "StairList(0)", "");
            clickTab(dialog, 1);
            QTest::mouseClick(mapCell(dialog, 40), Qt::LeftButton);
            way.dismiss(dialog);
            EXPECT_FALSE(dialog.isVisible());
        });
        // No bytes are written and no message appears, whichever way the dialog was closed.
        EXPECT_EQ(readFile(image), before);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    }
}

TEST_F(LevelSaveTest, ExitWhileTheDialogIsOpenClosesItAndWritesNothing) {
    openRom(image);
    const std::vector<std::uint8_t> before = readFile(image);
    openLevel(2, 8, [&](LevelDialog& dialog) {
        typeInto(dialog, "Entrance_TextBox", "00");
        // The exit steps close the modal dialog while it still holds an unsaved edit.
        app.closeWindowsForExit();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(readFile(image), before);
    EXPECT_TRUE(messages.isEmpty());
}

// One way to break the image file between opening it and saving, with a name for SCOPED_TRACE.
struct Fault {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

TEST_F(LevelSaveTest, FailedSaveSaysWhyAndKeepsTheDialogWithItsEdits) {
    const std::vector<Fault> faults = {
        {"gone", [](const fs::path& path) { fs::remove(path); }},
        {"read-only",
         [](const fs::path& path) {
             // Removing every write bit leaves the file readable, so its bytes can still be
             // compared after the failed Save.
             fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
         }},
        // Second quest level 2 ends at 0x18215.
        {"too short", [](const fs::path& path) { fs::resize_file(path, 0x18200); }},
        {"a folder",
         [](const fs::path& path) {
             fs::remove(path);
             // A folder now stands at the image's path, so no regular file is there.
             fs::create_directory(path);
         }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        // Each fault damages its image, so every case starts from a fresh image with its own name.
        image = makeImage((std::string(fault.name) + ".nes").c_str());
        openRom(image);
        messages.clear();
        const bool seen = openLevel(2, 2, [&](LevelDialog& dialog) {
            typeInto(dialog, "Boss_TextBox", "2d");
            clickTab(dialog, 1);
            QTest::mouseClick(mapCell(dialog, 9), Qt::LeftButton);
            const QColor edited = mapCell(dialog, 9)->color();
            // The fault comes after opening and editing, so only the Save meets it.
            fault.apply(image);
            // For "gone" and "a folder" no regular file remains. For the other faults, the bytes
            // left after the fault are the baseline that the failed Save must not change.
            const bool wasFile = fs::is_regular_file(image);
            const std::vector<std::uint8_t> atFault = wasFile ? readFile(image) : std::vector<std::uint8_t>{};

            clickButton(dialog, "okButton");

            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages.front().contains(QString::fromStdString(image.string())))
                << messages.front().toStdString();
            // The one message must name the path and must not be the success message.
            EXPECT_NE(messages.front(), "Save successful");
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(box(dialog, "Boss_TextBox")->text(), "2d");
            EXPECT_EQ(mapCell(dialog, 9)->color(), edited);
            EXPECT_EQ(caption(dialog), "2nd Quest Level 2 Properties*") << "still differs from the file";
            if (wasFile) {
                EXPECT_EQ(readFile(image), atFault);
            } else {
                EXPECT_FALSE(fs::is_regular_file(image)) << "the save created a file";
            }
            clickButton(dialog, "CancelButton");
        });
        EXPECT_TRUE(seen);
    }
}

}  // namespace
}  // namespace varnel::test
