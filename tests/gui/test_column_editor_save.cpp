/*
 * Checks how the column editor writes a layout's twelve codes into the image file and what happens
 * around that write. Each layout keeps its codes at 0x160EE + 12 × layout, and layoutChanges
 * predicts from that the bytes a save must alter, which the tests compare with the bytes that
 * really changed on disk. Further tests break the image in four ways before a save, cut it before
 * a Go, check that a saved layout reaches the room editor, route Ctrl+S between the column editor
 * and the frame, and record the order in which Exit closes the windows.
 */
#include "tests/gui/column_editor_fixture.h"

#include "roomeditor/room_editor.h"
#include "shell/about_box.h"
#include "shell/warnings_window.h"
#include "widgets/room_cell.h"

#include <QSignalSpy>

#include <map>

namespace varnel::test {
namespace {

namespace fs = std::filesystem;

using LayoutSaveTest = ColumnEditorTest;

// The bytes a layout save must change: each code that differs from the image's before.
std::map<std::size_t, std::uint8_t> layoutChanges(const std::vector<std::uint8_t>& before, int layout,
                                                  const LayoutColumns& codes) {
    // Only differing bytes are listed, so an unchanged code adds no entry; for layout 10 the codes
    // start at 0x160EE + 120 = 0x16166, and the twelfth lies at 0x16171, the byte the first save
    // test checks by offset.
    std::map<std::size_t, std::uint8_t> changes;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const std::size_t offset = static_cast<std::size_t>(0x160EE + 12 * layout) + k;
        if (before.at(offset) != codes.at(k)) {
            changes[offset] = codes.at(k);
        }
    }
    return changes;
}

TEST_F(LayoutSaveTest, SaveWritesExactlyTheTwelveCodesOfTheCurrentLayout) {
    go("0A");
    // Four columns of layout 0A are replaced, the first and the last among them, so the save is
    // checked at both ends of the twelve-byte run.
    replaceColumn(12, 3, 19);  // code 98
    replaceColumn(1, 3, 20);   // code 50, the last in picker order
    replaceColumn(3, 1, 19);   // code 51
    replaceColumn(6, 2, 4);    // code 56
    const std::vector<std::uint8_t> before = readFile(image);
    LayoutColumns expected = codesInImage(image, 10);
    expected[11] = 0x98;
    expected[0] = 0x50;
    expected[2] = 0x51;
    expected[5] = 0x56;
    ASSERT_EQ(columnCodes(), expected);

    QTest::mouseClick(control<QPushButton>("saveButton"), Qt::LeftButton);

    const std::vector<std::uint8_t> after = readFile(image);
    ASSERT_EQ(after.size(), before.size());
    const auto changed = changedBytes(before, after);
    EXPECT_EQ(changed, layoutChanges(before, 10, expected));
    EXPECT_EQ(changed.at(0x16171), 0x98);
    EXPECT_EQ(messages, QStringList{kLayoutSaved});

    // "File" > "Save Room" does the same: the same bytes again, the message again.
    editorAction("Save_Menu")->trigger();
    // A second save of the same codes leaves the bytes as the first wrote them but is still
    // reported.
    EXPECT_EQ(readFile(image), after);
    EXPECT_EQ(messages, QStringList({kLayoutSaved, kLayoutSaved}));
    EXPECT_EQ(columnCodes(), expected);
    EXPECT_EQ(currentLayout(), "0A");
}

TEST_F(LayoutSaveTest, LoadingAndSavingWithoutChangesLeavesTheImageUnchanged) {
    const std::vector<std::uint8_t> before = readFile(image);
    // Each load ends in a save that rewrites the codes just read, so the image stays byte for byte
    // as it was while every save is still reported.
    for (const char* layout : {"29", "00", "13"}) {
        go(layout);
        QTest::mouseClick(control<QPushButton>("saveButton"), Qt::LeftButton);
        EXPECT_EQ(readFile(image), before) << layout;
    }
    EXPECT_EQ(messages, QStringList({kLayoutSaved, kLayoutSaved, kLayoutSaved}));
}

TEST_F(LayoutSaveTest, SaveBeforeAnyGoWritesNothing) {
    // Before any Go no layout is current, so the save is refused with its own message and writes
    // nothing, while the edited code 07 stays on screen.
    replaceColumn(4, 0, 8);
    ASSERT_EQ(columnCodes()[3], 0x07);
    const std::vector<std::uint8_t> before = readFile(image);

    QTest::mouseClick(control<QPushButton>("saveButton"), Qt::LeftButton);

    EXPECT_EQ(messages, QStringList{kLayoutNotSaved});
    EXPECT_EQ(readFile(image), before);
    EXPECT_EQ(columnCodes()[3], 0x07);
}

TEST_F(LayoutSaveTest, ARefusedNumberMakesLayout00TheOneSaved) {
    go("07");
    // "2A" is refused and resets the editor to layout 00, so the edit and the save that follow
    // land on layout 0, not on 07 or 2A.
    go("2A");
    replaceColumn(2, 0, 20);  // code 23
    const std::vector<std::uint8_t> before = readFile(image);

    QTest::mouseClick(control<QPushButton>("saveButton"), Qt::LeftButton);

    LayoutColumns expected = codesInImage(image, 0);
    expected[1] = 0x23;
    EXPECT_EQ(changedBytes(before, readFile(image)), layoutChanges(before, 0, expected));
    EXPECT_EQ(messages, QStringList({kNotAValidRoomNumber, kLayoutSaved}));
}

// Layout saves go straight to the image: the room editor shows the saved columns when it next draws a room
// of that layout, although it had drawn the layout before the save.
TEST_F(LayoutSaveTest, TheRoomEditorDrawsTheSavedColumns) {
    std::vector<std::uint8_t> bytes = readFile(image);
    // The room's layout byte is set to 0A in the file itself, so the room editor draws layout 0A
    // for room 11.
    bytes.at(roomByteOffset(1, 3, 0x11)) = 0x0A;  // room 11 of set 1 gets layout 0A
    writeFile(image, bytes);
    action("D1_1")->trigger();
    QTest::mouseDClick(grid().cell(0x11), Qt::LeftButton);
    // Room editor columns are named from 0, so Column(4) shows the fifth column, the one replaced
    // below.
    auto* column5 = app.window<RoomEditor>().findChild<QLabel*>("Column(4)");
    ASSERT_NE(column5, nullptr);
    // The old code must differ from 77, or the last check could pass without the save having any
    // effect.
    ASSERT_NE(codesInImage(image, 0x0A)[4], 0x77);
    ASSERT_EQ(shownKey(column5), pictureKey(app, codesInImage(image, 0x0A)[4]));

    go("0A");
    replaceColumn(5, 3, 1);  // code 77
    QTest::mouseClick(control<QPushButton>("saveButton"), Qt::LeftButton);
    ASSERT_EQ(codesInImage(image, 0x0A)[4], 0x77);

    // Going east and back west makes the room editor draw room 11 again, after the save has
    // changed the image.
    QTest::mouseClick(app.window<RoomEditor>().findChild<QPushButton*>("East_Button"), Qt::LeftButton);
    QTest::mouseClick(app.window<RoomEditor>().findChild<QPushButton*>("West_Button"), Qt::LeftButton);
    ASSERT_EQ(doc().openRoom()->room, 0x11);
    EXPECT_EQ(shownKey(column5), pictureKey(app, 0x77));
}

// One way to break the image between the edit and the save; its name also ends the test's name.
struct Failure {
    const char* name;
    std::function<void(const fs::path&)> breakImage;
};

class FailedLayoutSave : public LayoutSaveTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailedLayoutSave, SaysWhyNamingTheFileAndChangesNothing) {
    go("0A");
    replaceColumn(12, 3, 19);
    const LayoutColumns codes = columnCodes();
    GetParam().breakImage(image);
    // Gone and AFolder leave no file to compare, so the byte check runs only for ReadOnly and
    // TooShort.
    const bool isFile = fs::is_regular_file(image);
    const std::vector<std::uint8_t> before = isFile ? readFile(image) : std::vector<std::uint8_t>{};
    messages.clear();

    QTest::mouseClick(control<QPushButton>("saveButton"), Qt::LeftButton);

    ASSERT_EQ(messages.size(), 1);
    EXPECT_NE(messages.front(), kLayoutSaved);
    EXPECT_TRUE(messages.front().contains(QString::fromStdString(image.string())))
        << messages.front().toStdString();
    if (isFile) {
        EXPECT_EQ(readFile(image), before);
    }
    // A failed save keeps the edit on screen and layout 0A current, so a later save can still
    // write it.
    EXPECT_EQ(columnCodes(), codes);
    EXPECT_TRUE(shows(codes));
    EXPECT_EQ(currentLayout(), "0A");
}

INSTANTIATE_TEST_SUITE_P(Image, FailedLayoutSave,
                         ::testing::Values(Failure{"Gone", [](const fs::path& p) { fs::remove(p); }},
                                           Failure{"ReadOnly",
                                                   [](const fs::path& p) {
                                                       // Removing every write permission leaves the file
                                                       // readable but not writable.
                                                       fs::permissions(p,
                                                                       fs::perms::owner_write |
                                                                           fs::perms::group_write |
                                                                           fs::perms::others_write,
                                                                       fs::perm_options::remove);
                                                   }},
                                           Failure{"TooShort",
                                                   [](const fs::path& p) {
                                                       std::vector<std::uint8_t> bytes = readFile(p);
                                                       // The cut keeps layout 0A's bytes, which end at
                                                       // 0x16171, inside the file, so the save must refuse
                                                       // a short image as a whole, not only a layout that
                                                       // falls outside it.
                                                       bytes.resize(0x162E5);
                                                       writeFile(p, bytes);
                                                   }},
                                           Failure{"AFolder",
                                                   [](const fs::path& p) {
                                                       // A folder at the image's path keeps the name but
                                                       // cannot be opened as a file.
                                                       fs::remove(p);
                                                       fs::create_directory(p);
                                                   }}),
                         [](const ::testing::TestParamInfo<Failure>& param) {
                             // gtest appends the returned string to each test's name, as in
                             // FailedLayoutSave.SaysWhyNamingTheFileAndChangesNothing/Gone.
                             return std::string(param.param.name);
                         });

TEST_F(LayoutSaveTest, AGoThatCannotReadKeepsTheLayoutThatSaveWrites) {
    go("05");
    replaceColumn(1, 0, 3);  // code 02
    const LayoutColumns codes = columnCodes();
    const std::vector<std::uint8_t> whole = readFile(image);
    std::vector<std::uint8_t> cut = whole;
    // Cut to 0x16000, the image ends before the first layout byte at 0x160EE, so layout 09 at
    // 0x160EE + 108 = 0x1615A cannot be read.
    cut.resize(0x16000);
    writeFile(image, cut);
    messages.clear();

    go("09");

    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QString::fromStdString(image.string())));
    // The failed Go keeps layout 05 with its edit and the caption's "*" instead of showing codes
    // read from no image.
    EXPECT_EQ(currentLayout(), "05");
    EXPECT_EQ(caption(editor()), "Column Editor: Room 05*");
    EXPECT_EQ(columnCodes(), codes);
    EXPECT_TRUE(shows(codes));

    // With the image whole again, "Save" writes the codes on screen into the layout they belong to.
    writeFile(image, whole);
    QTest::mouseClick(control<QPushButton>("saveButton"), Qt::LeftButton);
    // Only layout 05's bytes change, so the save after a failed Go writes to the layout still
    // current, not to 09.
    EXPECT_EQ(changedBytes(whole, readFile(image)), layoutChanges(whole, 5, codes));
}

using ColumnEditorStartTest = EditorTest;

// The column editor opens on layout 00 read from the image: an image gone by then is reported, and the grid
// stays, so the user is never left with codes that came from no image.
TEST_F(ColumnEditorStartTest, AnImageGoneBeforeTheFirstOpeningIsReportedAndTheGridStays) {
    // This test has an image of its own, removed after it is opened and before the column editor
    // first reads layout 00.
    const fs::path image = makeImage("rom.nes");
    openRom(image);
    fs::remove(image);

    action("Column_Editor_Menu")->trigger();

    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QString::fromStdString(image.string())))
        << messages.front().toStdString();
    EXPECT_TRUE(gridFrame()->isVisible());
    EXPECT_FALSE(doc().openLayout());
    EXPECT_FALSE(fs::exists(image));
}

// Ctrl+S reaches the save of the active child window only. The room editor enables "Save (Current Room
// only)" while it shows a room; the tests enable it in its place.
class CtrlSTest : public LayoutSaveTest {
public:
    void SetUp() override {
        LayoutSaveTest::SetUp();
        // The handler collects Qt's log messages so a test can look for Qt's warning about a
        // shared shortcut; the list is cleared because, being static, it outlives each test.
        previousHandler = qInstallMessageHandler(&CtrlSTest::recordWarning);
        warnings().clear();
    }
    void TearDown() override {
        // The previous handler goes back before the base teardown, so messages logged during
        // teardown no longer reach this list.
        qInstallMessageHandler(previousHandler);
        LayoutSaveTest::TearDown();
    }

    // A function-local static, because the message handler is a plain function with no test object
    // to write to.
    static QStringList& warnings() {
        static QStringList list;
        return list;
    }
    static void recordWarning(QtMsgType, const QMessageLogContext&, const QString& text) {
        warnings() << text;
    }

    void pressCtrlS() {
        // The key goes where a real key press would: to the focused widget or, with none, to the
        // active window.
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) {
            target = QApplication::activeWindow();
        }
        ASSERT_NE(target, nullptr) << "no window has the keyboard";
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
    }

    QtMessageHandler previousHandler = nullptr;
};

TEST_F(CtrlSTest, SavesTheLayoutWhileTheColumnEditorIsActiveAndTheRoomOtherwise) {
    QSignalSpy roomSaves(action("Save_Cur_Menu"), &QAction::triggered);
    QSignalSpy layoutSaves(editorAction("Save_Menu"), &QAction::triggered);
    // Opening a room enables Save_Cur_Menu, so both Ctrl+S actions are live and the counts show
    // which one fires in each state.
    doc().openRoom(0x10);  // "Save (Current Room only)" is there while a room is open
    ASSERT_TRUE(action("Save_Cur_Menu")->isEnabled());
    go("03");
    messages.clear();

    pressCtrlS();
    EXPECT_EQ(layoutSaves.count(), 1);
    EXPECT_EQ(roomSaves.count(), 0);
    EXPECT_EQ(messages, QStringList{kLayoutSaved});

    // Another child window active beside the column editor: the frame's menus and its Ctrl+S are back.
    app.showChild(&grid());
    ASSERT_TRUE(editorFrame()->isVisible());
    pressCtrlS();
    EXPECT_EQ(roomSaves.count(), 1);
    EXPECT_EQ(layoutSaves.count(), 1);

    app.showChild(&editor());
    pressCtrlS();
    EXPECT_EQ(layoutSaves.count(), 2);
    EXPECT_EQ(roomSaves.count(), 1);

    // After Quit the frame's Ctrl+S saves the room again; the room saves add nothing to messages,
    // which keeps only the two layout saves.
    QTest::mouseClick(control<QPushButton>("QuitButton"), Qt::LeftButton);
    pressCtrlS();
    EXPECT_EQ(roomSaves.count(), 2);
    EXPECT_EQ(layoutSaves.count(), 2);
    EXPECT_EQ(messages, QStringList({kLayoutSaved, kLayoutSaved}));
    // Qt logs an ambiguity warning when two enabled actions share a shortcut; "mbiguous" matches
    // it whatever the case of its first letter.
    EXPECT_TRUE(warnings().filter("mbiguous").isEmpty()) << warnings().join("|").toStdString();
}

TEST_F(CtrlSTest, DoesNothingOnTheGridWhileNoRoomIsOpen) {
    QSignalSpy layoutSaves(editorAction("Save_Menu"), &QAction::triggered);
    // With the column editor quit and no room opened, Ctrl+S runs no save: no layout save, no
    // message and no byte changed.
    QTest::mouseClick(control<QPushButton>("QuitButton"), Qt::LeftButton);
    const std::vector<std::uint8_t> before = readFile(image);

    pressCtrlS();

    EXPECT_EQ(layoutSaves.count(), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(readFile(image), before);
}

TEST_F(LayoutSaveTest, ExitClosesThePickerFirstAndTheColumnEditorAfterTheImagePath) {
    // The edit is left unsaved, to check that Exit neither writes it nor reports it.
    replaceColumn(1, 0, 2);
    QWidget* windows[] = {&editor(), &app.window<ColumnPicker>(), &app.window<WarningsWindow>(),
                          &grid(),   &app.window<AboutBox>(),     &rom(),
                          &frame()};
    CloseRecorder recorder;
    for (QWidget* window : windows) {
        window->installEventFilter(&recorder);
    }
    const std::vector<std::uint8_t> before = readFile(image);

    action("Exit_Menu")->trigger();

    // The picker closes first and the column editor only after the window named OpenROM; the
    // frame, BackMDI, closes last.
    EXPECT_EQ(recorder.order, QStringList({"columnSelect", "frmAbout", "OpenROM", "tileEditor", "WarningForm",
                                           "editorMain", "BackMDI"}));
    EXPECT_FALSE(editorFrame()->isVisible());
    EXPECT_EQ(readFile(image), before);
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
}  // namespace varnel::test
