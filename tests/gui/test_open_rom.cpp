#include "tests/gui/editor_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <functional>

namespace varnel::test {
namespace {

// The state opening a file may change, so a refused file can be shown to have changed none of it.
struct Snapshot {
    bool romOpen;
    QString location;
    bool editorMenu;
    bool columnEditor;
    bool levels;
    bool editRoom;
    std::int16_t roomSet;
    std::vector<RoomRecord> rooms;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

class OpenRomTest : public EditorTest {
protected:
    Snapshot snapshot() {
        Snapshot s{doc().isOpen(),
                   rom().romLocation(),
                   action("Editor_Menu")->isEnabled(),
                   action("Column_Editor_Menu")->isEnabled(),
                   action("DPM")->isEnabled(),
                   grid().editRoomButton()->isEnabled(),
                   doc().roomSet().roomSet(),
                   {}};
        for (std::int16_t room = 0; room < 128; ++room) {
            s.rooms.push_back(doc().roomSet().room(room));
        }
        return s;
    }
};

TEST_F(OpenRomTest, HolderWindowIsHiddenAndLocked) {
    EXPECT_EQ(rom().objectName(), "OpenROM");
    EXPECT_EQ(rom().windowTitle(), "ROM destination");
    auto* location = rom().findChild<QLineEdit*>("RomLocation");
    auto* button = rom().findChild<QPushButton*>("openButton");
    ASSERT_NE(location, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Open!");
    EXPECT_FALSE(location->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(location->text(), ImagePathWindow::defaultLocation());
    EXPECT_FALSE(doc().isOpen());

    openRom(makeImage("rom.nes"));
    EXPECT_FALSE(rom().isVisible());
}

TEST_F(OpenRomTest, DialogStartsBesideTheEditorAndRemembersTheLastChoice) {
    const auto first = makeImage("first.nes");
    openRom(first);
    answer.clear();
    action("open_menu")->trigger();

    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].title, "Load File");
    EXPECT_EQ(requests[0].nameFilters, QStringList({"Varnel Rom (*.nes)", "All Files (*)"}));
    EXPECT_EQ(requests[0].startFolder, QCoreApplication::applicationDirPath());
    EXPECT_TRUE(requests[0].fileName.empty());
    EXPECT_EQ(requests[1].fileName, first);
}

TEST_F(OpenRomTest, OpeningUnlocksTheEditorAndLoadsRoomSetOne) {
    const auto image = makeImage("rom.nes");
    openRom(image);

    EXPECT_TRUE(doc().isOpen());
    EXPECT_EQ(rom().romLocation(), QString::fromStdString(image.string()));
    for (const char* name : {"Editor_Menu", "Column_Editor_Menu", "DPM", "D1_1", "open_menu", "Save_Menu"}) {
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(grid().editRoomButton()->isEnabled());
    EXPECT_FALSE(action("Save_Cur_Menu")->isEnabled());
    EXPECT_TRUE(action("D1_1")->isChecked());
    EXPECT_EQ(doc().roomSet().roomSet(), 1);
    EXPECT_TRUE(cacheHolds(doc().roomSet(), image, 1));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(OpenRomTest, CancelBeforeAnyImageChangesNothing) {
    const Snapshot before = snapshot();
    answer.clear();
    action("open_menu")->trigger();
    EXPECT_EQ(requests.size(), 1U);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_FALSE(doc().isOpen());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(OpenRomTest, SecondImageKeepsTheChosenRoomSet) {
    const auto first = makeImage("first.nes", 1);
    const auto second = makeImage("second.nes", 2);
    openRom(first);
    action("D2_1")->trigger();
    openRom(second);

    EXPECT_EQ(rom().romLocation(), QString::fromStdString(second.string()));
    EXPECT_TRUE(action("D2_1")->isChecked());
    EXPECT_FALSE(action("D1_1")->isChecked());
    EXPECT_EQ(doc().roomSet().roomSet(), 3);
    EXPECT_TRUE(cacheHolds(doc().roomSet(), second, 3));
}

// Cancel is not a second choice of the image open before: nothing is reloaded, so nothing the user has in
// the editor is replaced by what the file holds now.
TEST_F(OpenRomTest, CancelAfterAnEarlierChoiceChangesNothing) {
    const auto image = makeImage("rom.nes", 1);
    openRom(image);
    action("D1_2")->trigger();
    const Snapshot before = snapshot();
    stampRoomSets(image, 7);  // the image changes on disk meanwhile

    answer.clear();
    action("open_menu")->trigger();

    EXPECT_EQ(requests.back().fileName, image) << "the dialog comes up on the open image";
    EXPECT_TRUE(snapshot() == before);
    EXPECT_FALSE(cacheHolds(doc().roomSet(), image, 2)) << "the set was read again";
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(OpenRomTest, AnyExtensionIsAccepted) {
    const auto image = makeImage("dungeon.bin");
    openRom(image);
    EXPECT_TRUE(doc().isOpen());
    EXPECT_TRUE(cacheHolds(doc().roomSet(), image, 1));
}

struct BadFile {
    const char* what;
    std::function<std::filesystem::path(const TempDir&)> make;
};

const BadFile kBadFiles[] = {
    {"missing", [](const TempDir& d) { return d / "missing.nes"; }},
    {"empty",
     [](const TempDir& d) {
         writeFile(d / "empty.nes", {});
         return d / "empty.nes";
     }},
    {"ends inside room set 4",
     [](const TempDir& d) {
         writeFile(d / "short.nes", std::vector<std::uint8_t>(0x1930F, 0x11));
         return d / "short.nes";
     }},
    {"a folder",
     [](const TempDir& d) {
         std::filesystem::create_directory(d / "folder.nes");
         return d / "folder.nes";
     }},
    // Every place the editor writes would be 16 bytes off in a dump without the header.
    {"no iNES header",
     [](const TempDir& d) {
         const auto image = writeDemoImage(d, "headless.nes");
         std::vector<std::uint8_t> bytes = readFile(image);
         bytes.erase(bytes.begin(), bytes.begin() + 16);
         writeFile(image, bytes);
         return image;
     }},
    // ... and 512 bytes off behind a trainer.
    {"a trainer",
     [](const TempDir& d) {
         const auto image = writeDemoImage(d, "trainer.nes");
         std::vector<std::uint8_t> bytes = readFile(image);
         bytes.at(6) |= 0x04;
         writeFile(image, bytes);
         return image;
     }},
};

TEST_F(OpenRomTest, UnusableFileIsReportedAndChangesNothing) {
    QStringList told;
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.what);
        messages.clear();
        const Snapshot before = snapshot();
        const auto path = bad.make(dir);
        openRom(path);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.front().contains(QString::fromStdString(path.string())))
            << messages.front().toStdString();
        EXPECT_TRUE(snapshot() == before);
        told << messages;
    }
    EXPECT_FALSE(doc().isOpen());
    ASSERT_EQ(told.size(), 6);
    EXPECT_TRUE(told[4].contains("is not an iNES image")) << told[4].toStdString();
    EXPECT_TRUE(told[5].contains("trainer")) << told[5].toStdString();
}

// Header bytes beyond those that decide where things lie are the image's own business: spare bytes often
// hold text, and such images open.
TEST_F(OpenRomTest, AnyOtherHeaderContentIsAccepted) {
    const auto image = makeImage("signed.nes");
    std::vector<std::uint8_t> bytes = readFile(image);
    const char text[] = "by me 2026";
    std::copy(text, text + 9, bytes.begin() + 7);
    bytes.at(6) = 0xFB;  // every flag but the trainer
    writeFile(image, bytes);
    openRom(image);
    EXPECT_TRUE(doc().isOpen());
    EXPECT_TRUE(cacheHolds(doc().roomSet(), image, 1));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// A name that is not valid UTF-8 is the file's own name all the same: the image opens, and a message about a
// file shows the bytes it cannot show as text as \xFF, never the name of another file.
TEST_F(OpenRomTest, NameThatIsNotTextOpensAndIsNamedReadably) {
    const auto named = dir /
                       "\xFF\xFE"
                       "dungeon.nes";
    std::filesystem::rename(makeImage("plain.nes"), named);
    openRom(named);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    ASSERT_TRUE(doc().isOpen());
    EXPECT_EQ(doc().path(), named);
    EXPECT_TRUE(cacheHolds(doc().roomSet(), named, 1));
    EXPECT_TRUE(rom().romLocation().endsWith("\\xFF\\xFEdungeon.nes")) << rom().romLocation().toStdString();

    openRom(dir / "\xFFmissing.nes");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains("\\xFFmissing.nes")) << messages.front().toStdString();
    EXPECT_TRUE(messages.front().contains("does not exist")) << messages.front().toStdString();
}

TEST_F(OpenRomTest, RefusedFileKeepsTheOpenImageAndIsNotTakenAgain) {
    const auto good = makeImage("good.nes");
    openRom(good);
    action("D2_2")->trigger();
    const Snapshot before = snapshot();

    openRom(dir / "missing.nes");
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(snapshot() == before);

    // The dialog comes up on the open image again, not on the refused one.
    answer.clear();
    action("open_menu")->trigger();
    EXPECT_EQ(requests.back().fileName, good);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(cacheHolds(doc().roomSet(), good, 4));
}

TEST(LoadFileDialogTest, UserSeesTheTitleTheFiltersAndTheStartFolder) {
    TempDir dir;
    const auto image = dir / "rom.nes";
    writeFile(image, {0});
    const FileRequest request{"Load File", kImageFilters, QString::fromStdString(dir.path().string()), {}};
    for (const bool choose : {true, false}) {
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Load File");
            EXPECT_EQ(dialog->nameFilters(), kImageFilters);
            // The list shows the names alone, the first one chosen.
            EXPECT_EQ(dialog->selectedNameFilter(), "Varnel Rom");
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            ASSERT_NE(types, nullptr);
            ASSERT_EQ(types->count(), 2);
            EXPECT_EQ(types->itemText(0), "Varnel Rom");
            EXPECT_EQ(types->itemText(1), "All Files");
            EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
            EXPECT_EQ(std::filesystem::path(dialog->directory().absolutePath().toStdString()), dir.path());
            if (choose) {
                dialog->selectFile(QString::fromStdString(image.string()));
                static_cast<QDialog*>(dialog)->accept();  // as the Open button does
            } else {
                dialog->reject();
            }
        });
        const std::filesystem::path answer = OpenFileDialog::askWithFileDialog(nullptr, request);
        EXPECT_EQ(answer, choose ? image : std::filesystem::path());
    }
}

}  // namespace
}  // namespace varnel::test

namespace varnel::test {
namespace {

// An image named on the command line opens as "Open Rom" would open it; one that cannot be opened is told
// in the same words, and the editor is there all the same, with nothing open.
TEST(CommandLineImage, OpensAsOpenRomWouldAndABadOneIsToldTheSameWay) {
    const TempDir dir;
    const std::filesystem::path good = writeDemoImage(dir);
    const std::filesystem::path missing = dir / "missing.nes";
    QStringList openRom;
    {
        Application viaMenu;
        viaMenu.messages().setRecorder([&](const QString& text) { openRom << text; });
        viaMenu.mainWindow().openDialog().setAsker([&](QWidget*, const FileRequest&) { return missing; });
        viaMenu.start();
        viaMenu.mainWindow().findChild<QAction*>("open_menu")->trigger();
    }
    ASSERT_EQ(openRom.size(), 1);
    for (const auto& [image, opens] : {std::pair{good, true}, {missing, false}}) {
        SCOPED_TRACE(image.string());
        QStringList told;
        Application app;
        app.messages().setRecorder([&](const QString& text) { told << text; });
        app.start(image);
        EXPECT_TRUE(app.mainWindow().isVisible());
        EXPECT_EQ(app.document().isOpen(), opens);
        EXPECT_EQ(told, opens ? QStringList() : openRom);
        EXPECT_EQ(app.mainWindow().openDialog().fileName(), opens ? image : std::filesystem::path());
    }
}

}  // namespace
}  // namespace varnel::test
