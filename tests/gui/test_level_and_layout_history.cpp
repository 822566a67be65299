// The histories of the level dialog and the column editor through their windows: each edit one step that
// "Undo" names, the typing in one box one step, the history afresh where a level or layout is opened afresh,
// the caption marked while the record differs from the file; and "Copy Layout" / "Paste Layout".

#include "tests/gui/column_editor_fixture.h"
#include "tests/gui/level_fixture.h"

#include "document/record_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QWindow>

namespace varnel::test {
namespace {

QAction* levelUndo(QWidget& dialog) {
    return dialog.findChild<QAction*>("Undo_Level");
}
QAction* levelRedo(QWidget& dialog) {
    return dialog.findChild<QAction*>("Redo_Level");
}

using LevelHistoryTest = LevelTest;

// The dialog is modal, so it has Undo and Redo of its own, on the usual keys, even in its boxes.
TEST_F(LevelHistoryTest, EditsOfALevelAreStepsTheDialogUndoes) {
    std::uint8_t boss = 0;
    const bool seen = openLevel(2, 2, [&](LevelDialog& dialog) {
        boss = doc().openLevel()->record.boss;
        ASSERT_FALSE(levelUndo(dialog)->isEnabled()) << "a fresh opening has no history";
        typeInto(dialog, "Boss_TextBox", "1f");  // "1", then "1f": one step
        EXPECT_EQ(doc().openLevel()->record.boss, 0x1F);
        EXPECT_EQ(levelUndo(dialog)->text(), "Undo Boss Room");
        EXPECT_EQ(caption(dialog), "2nd Quest Level 2 Properties*");
        clickTab(dialog, 1);
        QTest::mouseClick(mapCell(dialog, 0x3A), Qt::LeftButton);
        EXPECT_EQ(levelUndo(dialog)->text(), "Undo Map 3A");

        QTest::keyClick(&dialog, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(doc().openLevel()->record.map, doc().openLevel()->onDisk.map);
        EXPECT_EQ(levelRedo(dialog)->text(), "Redo Map 3A");
        clickTab(dialog, 0);
        QTest::keyClick(box(dialog, "Boss_TextBox"), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(doc().openLevel()->record.boss, boss) << "both keys typed are one step";
        EXPECT_EQ(box(dialog, "Boss_TextBox")->text(), hexText(boss));
        EXPECT_EQ(caption(dialog), "2nd Quest Level 2 Properties") << "back as the file holds it";
        QTest::keyClick(box(dialog, "Boss_TextBox"), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(box(dialog, "Boss_TextBox")->text(), "1F");
        clickButton(dialog, "CancelButton");
    });
    ASSERT_TRUE(seen);

    // Cancelled, the edits and their history are gone: the next opening starts afresh.
    openLevel(2, 2, [&](LevelDialog& dialog) {
        EXPECT_EQ(box(dialog, "Boss_TextBox")->text(), hexText(boss));
        EXPECT_FALSE(levelUndo(dialog)->isEnabled());
        clickButton(dialog, "CancelButton");
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// A box holding what is not a byte yet keeps it while other edits come and go; an undo of its own field puts
// the byte back into it.
TEST_F(LevelHistoryTest, TextThatIsNotAByteYetStaysUntilItsFieldChanges) {
    openLevel(1, 1, [&](LevelDialog& dialog) {
        const std::uint8_t compass = doc().openLevel()->record.compass;
        // Typed over the selected text, as the user types.
        const auto typeOver = [&](const char* name, const char* text) {
            box(dialog, name)->selectAll();
            QTest::keyClicks(box(dialog, name), text);
        };
        typeOver("Compass_TextBox", "2");
        typeOver("Entrance_TextBox", "G");
        clickTab(dialog, 1);
        QTest::mouseClick(mapCell(dialog, 5), Qt::LeftButton);
        EXPECT_EQ(box(dialog, "Entrance_TextBox")->text(), "G");
        levelUndo(dialog)->trigger();  // the map cell
        levelUndo(dialog)->trigger();  // the compass
        EXPECT_EQ(box(dialog, "Entrance_TextBox")->text(), "G");
        EXPECT_EQ(box(dialog, "Compass_TextBox")->text(), hexText(compass));
        clickButton(dialog, "CancelButton");
    });
}

// What is typed into a box and is not a byte yet is the box's to take back with Ctrl+Z, pressed where the
// keyboard focus is, before the step of another box; then Ctrl+Z undoes that step.
TEST_F(LevelHistoryTest, CtrlZInABoxTakesBackTypingThatIsNotAByteFirst) {
    openLevel(1, 3, [&](LevelDialog& dialog) {
        const LevelRecord start = doc().openLevel()->record;
        typeInto(dialog, "Compass_TextBox", "2");
        const LevelRecord compassTyped = doc().openLevel()->record;
        ASSERT_NE(compassTyped, start);
        QLineEdit* boss = box(dialog, "Boss_TextBox");
        const QString before = boss->text();
        QTest::mouseClick(boss, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), boss);
        boss->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), "Z");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(boss->text(), before) << "the typing that is no byte first";
        EXPECT_EQ(doc().openLevel()->record, compassTyped);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(doc().openLevel()->record, start) << "then the step";
        clickButton(dialog, "CancelButton");
    });
}

using LayoutHistoryTest = ColumnEditorTest;

// After "Go", the keyboard focus is in the number box: there Ctrl+Z, Ctrl+C and Ctrl+V act on the layout, as
// they do after a click on a column.
TEST_F(LayoutHistoryTest, TheNumberBoxLeavesTheEditKeysToTheLayout) {
    go("0A");
    const LayoutColumns loaded = columnCodes();
    replaceColumn(5, 3, 1);  // code 77
    frame().windowHandle()->requestActivate();
    QCoreApplication::processEvents();
    auto* number = control<QLineEdit>("RoomNumber");
    QTest::mouseClick(number, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), number);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(columnCodes(), loaded);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(columnCodes()[4], 0x77);
    const LayoutColumns edited = columnCodes();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(layoutFromMimeData(QGuiApplication::clipboard()->mimeData()), edited);
    go("0B");
    QTest::mouseClick(number, Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(columnCodes(), edited);
    EXPECT_EQ(number->text(), "0B");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(LayoutHistoryTest, ColumnChangesAreStepsThatUndoNames) {
    go("0A");
    const LayoutColumns loaded = columnCodes();
    replaceColumn(5, 3, 1);    // code 77
    replaceColumn(12, 3, 19);  // code 98
    EXPECT_EQ(caption(editor()), "Column Editor: Room 0A*");
    QAction* undo = action("Undo_Menu");
    EXPECT_EQ(shownText(undo), "Undo Column 12");
    undo->trigger();
    EXPECT_EQ(shownText(undo), "Undo Column 5");
    undo->trigger();
    EXPECT_EQ(columnCodes(), loaded);
    EXPECT_TRUE(shows(loaded));
    EXPECT_EQ(caption(editor()), "Column Editor: Room 0A");
    // The picker has gone. A window manager gives the frame the keys back; the offscreen platform of the
    // tests has to be asked.
    frame().windowHandle()->requestActivate();
    QCoreApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), frame().windowHandle());
    QTest::keyClick(&editor(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(columnCodes()[4], 0x77);

    // Saved, then undone past the save: the layout differs from the file again.
    QTest::keyClick(&editor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(caption(editor()), "Column Editor: Room 0A");
    undo->trigger();
    EXPECT_EQ(caption(editor()), "Column Editor: Room 0A*");

    // Another layout, or the same one again, is loaded afresh, history and all.
    go("0A");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(codesInImage(image, 0x0A)[4], 0x77) << "the save stays";
    EXPECT_EQ(messages, QStringList{kLayoutSaved});
}

TEST_F(LayoutHistoryTest, CopyAndPasteCarryTheTwelveCodes) {
    go("03");
    const LayoutColumns copied = columnCodes();
    app.showChild(&editor());
    QTest::keyClick(&editor(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(kLayoutMimeType));
    EXPECT_EQ(data->text(), bytesText(copied.data(), copied.size()));

    go("20");
    const std::vector<std::uint8_t> before = readFile(image);
    QTest::keyClick(&editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(columnCodes(), copied);
    EXPECT_TRUE(shows(copied));
    EXPECT_EQ(shownText(action("Undo_Menu")), "Undo Paste Layout");
    EXPECT_EQ(readFile(image), before) << "pasted, not saved";
    QTest::keyClick(&editor(), Qt::Key_S, Qt::ControlModifier);
    std::map<std::size_t, std::uint8_t> expected;
    for (std::size_t k = 0; k < 12; ++k) {
        if (before.at(0x160EE + 12 * 0x20 + k) != copied.at(k)) {
            expected[0x160EE + 12 * 0x20 + k] = copied.at(k);
        }
    }
    EXPECT_EQ(changedBytes(before, readFile(image)), expected);

    QGuiApplication::clipboard()->setText("not a layout");
    messages.clear();
    action("Paste_Layout_Menu")->trigger();
    EXPECT_EQ(messages, QStringList{kNoLayoutToPaste});
    EXPECT_EQ(columnCodes(), copied);
}

}  // namespace
}  // namespace varnel::test
