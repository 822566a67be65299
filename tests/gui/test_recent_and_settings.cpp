// The desktop ways of opening an image, through the real frame: "File" > "Open Recent", a file dropped on
// the frame, and the first "Open Rom" starting where the last run left off; and what the editor keeps from
// one run to the next, and nothing about the image.

#include "tests/gui/editor_fixture.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <functional>

namespace varnel::test {
namespace {

namespace fs = std::filesystem;

using RecentTest = EditorTest;

QMenu* recentMenu(MainWindow& frame) {
    return frame.findChild<QMenu*>("Open_Recent_Menu");
}

// The paths "Open Recent" lists, top first, as its items show them.
QStringList recentItems(MainWindow& frame) {
    QStringList shown;
    for (QAction* item : recentMenu(frame)->actions()) {
        if (item->objectName().startsWith("Recent_Image(")) {
            shown << item->text();
        }
    }
    return shown;
}

// What a file manager's drag of `files` sends: the enter, and the drop when the frame took the enter.
bool drop(QWidget& target, const std::vector<fs::path>& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const fs::path& file : files) {
        urls << QUrl::fromLocalFile(pathText(file));
    }
    data.setUrls(urls);
    const QPoint at = target.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &dropped);
    return dropped.isAccepted();
}

TEST_F(RecentTest, TheLastEightImagesOpenedAreListedNewestFirst) {
    EXPECT_FALSE(recentMenu(frame())->menuAction()->isEnabled()) << "nothing opened yet";
    std::vector<fs::path> images;
    for (int i = 0; i < 10; ++i) {
        images.push_back(makeImage(("image " + std::to_string(i) + ".nes").c_str(), i));
        openRom(images.back());
    }
    openRom(images[4]);  // opened again, it goes to the top, not in twice
    QStringList expected;
    for (int i : {4, 9, 8, 7, 6, 5, 3, 2}) {
        expected << QString("&%1 %2")
                        .arg(expected.size() + 1)
                        .arg(pathText(images.at(static_cast<std::size_t>(i))));
    }
    EXPECT_EQ(recentItems(frame()), expected);
    EXPECT_TRUE(recentMenu(frame())->menuAction()->isEnabled());

    // Choosing one opens it as "Open Rom" would: the grid holds its room set.
    frame().findChild<QAction*>("Recent_Image(5)")->trigger();
    EXPECT_EQ(doc().path(), images[6]);
    EXPECT_TRUE(cacheHolds(doc().roomSet(), images[6], 1));
    EXPECT_EQ(recentItems(frame()).front(), "&1 " + pathText(images[6]));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();

    frame().findChild<QAction*>("Clear_Recent_Menu")->trigger();
    EXPECT_TRUE(recentItems(frame()).isEmpty());
    EXPECT_FALSE(recentMenu(frame())->menuAction()->isEnabled());
}

TEST_F(RecentTest, AMissingImageIsSaidToBeMissingAndDropped) {
    const fs::path kept = makeImage("kept.nes", 1);
    const fs::path gone = makeImage("gone & lost.nes", 2);
    openRom(kept);
    openRom(gone);
    ASSERT_EQ(recentItems(frame()).size(), 2);
    EXPECT_EQ(recentItems(frame()).front(), "&1 " + pathText(gone).replace("&", "&&")) << "& is no mnemonic";
    fs::remove(gone);
    frame().findChild<QAction*>("Recent_Image(2)")->trigger();  // kept, opened again
    EXPECT_EQ(doc().path(), kept);
    messages.clear();
    frame().findChild<QAction*>("Recent_Image(2)")->trigger();  // gone
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(pathText(gone) + " is missing")) << messages[0].toStdString();
    EXPECT_EQ(recentItems(frame()), QStringList{"&1 " + pathText(kept)});
    EXPECT_EQ(doc().path(), kept) << "the open image stays open";
}

TEST_F(RecentTest, DroppingANesFileOnTheFrameOpensIt) {
    const fs::path first = makeImage("first.nes", 1);
    const fs::path upper = makeImage("SECOND.NES", 2);
    const fs::path text = dir / "notes.txt";
    writeFile(text, std::vector<std::uint8_t>(10, 'x'));

    EXPECT_FALSE(drop(frame(), {text})) << "a file of another kind is not taken";
    EXPECT_FALSE(drop(frame(), {first, upper})) << "one image at a time";
    EXPECT_FALSE(doc().isOpen());

    // Dropped on the workspace, over the grid, the frame takes it.
    ASSERT_TRUE(drop(*frame().workspace()->viewport(), {first}));
    EXPECT_EQ(doc().path(), first);
    EXPECT_TRUE(cacheHolds(doc().roomSet(), first, 1));
    EXPECT_TRUE(action("Editor_Menu")->isEnabled());
    ASSERT_TRUE(drop(frame(), {upper}));
    EXPECT_EQ(doc().path(), upper);
    EXPECT_EQ(recentItems(frame()).front(), "&1 " + pathText(upper));

    // A dropped file the editor cannot work with is refused as "Open Rom" refuses it.
    const fs::path broken = dir / "broken.nes";
    writeFile(broken, std::vector<std::uint8_t>(100, 0));
    ASSERT_TRUE(drop(frame(), {broken}));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(doc().path(), upper);
}

TEST(EditorSettings, TheNextRunRestoresTheFrameTheFolderTheListAndNothingOfTheImage) {
    TempDir dir;
    fs::create_directories(dir / "roms");
    const fs::path image = writeDemoImage(dir, "roms/demo.nes");
    // Within the test's screen: a frame that would cross its edges is brought inside.
    const QRect placed(40, 60, 700, 480);
    {
        Application first(settingsIn(dir));
        first.messages().setRecorder([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        first.start(image);
        first.mainWindow().findChild<QAction*>("D2_1")->trigger();
        // Tools > Emulator..., typed as a user does.
        whenModal([](QWidget* modal) {
            QTRY_VERIFY(modal->isActiveWindow());
            auto* program = modal->findChild<QLineEdit*>("Emulator_Program");
            QTest::mouseClick(program, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), program);
            QTest::keyClicks(QApplication::focusWidget(), "nestopia");
            QTest::mouseClick(modal->findChild<QPushButton*>("Emulator_OK"), Qt::LeftButton);
        });
        first.mainWindow().findChild<QAction*>("Emulator_Menu")->trigger();
        first.mainWindow().setGeometry(placed);
        first.mainWindow().findChild<QAction*>("Exit_Menu")->trigger();
    }
    QSettings kept(pathText(dir / "settings.conf"), QSettings::IniFormat);
    QStringList keys = kept.allKeys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({"emulator/arguments", "emulator/program", "files/lastFolder",
                                 "files/recentImages", "mainWindow/geometry", "mainWindow/state"}))
        << "no room set, no room, nothing of the image";

    Application second(settingsIn(dir));
    std::vector<FileRequest> requests;
    second.mainWindow().openDialog().setAsker([&](QWidget*, const FileRequest& request) {
        requests.push_back(request);
        return fs::path();
    });
    second.start();
    EXPECT_EQ(second.mainWindow().geometry(), placed);
    EXPECT_FALSE(second.document().isOpen()) << "the image is not opened by itself";
    EXPECT_EQ(second.document().activeSet(), 1);
    EXPECT_EQ(recentItems(second.mainWindow()), QStringList{"&1 " + pathText(image)});
    second.mainWindow().findChild<QAction*>("open_menu")->trigger();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].startFolder, pathText(dir / "roms"));
    QString shownProgram;
    whenModal([&](QWidget* modal) {
        shownProgram = modal->findChild<QLineEdit*>("Emulator_Program")->text();
        modal->close();
    });
    second.mainWindow().findChild<QAction*>("Emulator_Menu")->trigger();
    EXPECT_EQ(shownProgram, "nestopia");
    second.closeWindowsForExit();
}

// The recent images the settings file on the disk holds. Read from a copy: another QSettings of this process
// on the same file would share the first one's changes before they are written.
QStringList recentOnDisk(const fs::path& file) {
    const fs::path copy = file.parent_path() / "as written.conf";
    fs::remove(copy);
    if (fs::exists(file)) {
        fs::copy_file(file, copy);
    }
    const QSettings written(pathText(copy), QSettings::IniFormat);
    QStringList images;
    for (const QVariant& image : written.value("files/recentImages").toList()) {
        images << image.toString();
    }
    return images;
}

// Opening an image does not wait for the settings file to be written (it is replaced whole and synced, which
// costs more than the open), but the image reaches it all the same: once the editor has been idle a moment,
// and at once by every way the editor ends.
TEST(EditorSettings, AnOpenedImageReachesTheFileAfterTheOpenAndByEveryWayOut) {
    struct Case {
        const char* way;
        std::function<void(Application&)> leave;
    };
    const Case cases[] = {
        {"the editor idle a moment",
         [](Application& app) {
             EXPECT_TRUE(QTest::qWaitFor([&] { return !app.settings().writePending(); }, 10'000));
         }},
        {"Exit", [](Application& app) { app.mainWindow().findChild<QAction*>("Exit_Menu")->trigger(); }},
        {"the frame's close box", [](Application& app) { app.mainWindow().close(); }},
        // As a session ends: the event loop is told to end, and no window is closed first.
        {"the event loop ending",
         [](Application&) {
             QTimer::singleShot(0, qApp, &QCoreApplication::quit);
             QApplication::exec();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        TempDir dir;
        const fs::path image = writeDemoImage(dir, "opened.nes");
        const fs::path file = dir / "settings.conf";
        Application app(settingsIn(dir));
        app.messages().setRecorder([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        app.start(image);
        ASSERT_TRUE(app.document().isOpen());
        EXPECT_EQ(recentOnDisk(file), QStringList()) << "the open waited for the settings file to be written";
        c.leave(app);
        EXPECT_EQ(recentOnDisk(file), QStringList{pathText(image)});
        app.closeWindowsForExit();
    }
}

}  // namespace
}  // namespace varnel::test
