// Every window of the editor, as the user reaches it, rendered at the device pixel ratio of the run. CTest
// runs this program once per ratio (QT_SCALE_FACTOR 1, 1.5 and 2). Each window's controls must keep their
// places in logical pixels, the same at every ratio (the run at ratio 1 writes them down, the others
// compare), and its grab must show every picture crisp and in place, the room cells flat, and the pictures
// the editor draws itself drawn for the device.

#include "artwork/column_picture_library.h"
#include "checks/dungeon_check_window.h"
#include "columns/column_editor.h"
#include "dungeonmap/dungeon_map.h"
#include "shell/warnings_window.h"
#include "shell/windows.h"
#include "tests/gui/high_dpi_checks.h"
#include "tests/gui/room_editor_fixture.h"
#include "widgets/column_box.h"

#include <QFile>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTextStream>

#include <functional>
#include <set>

namespace varnel::test {
namespace {

// The ratio CTest asked for, and the file the ratio 1 run writes the places of the controls into.
qreal requestedRatio() {
    bool number = false;
    const qreal ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&number);
    return number ? ratio : 1.0;
}

QString layoutFile() {
    return qEnvironmentVariable("VARNEL_HIGH_DPI_LAYOUT");
}

// "window control: x y width height" for every named control on show, in the window's logical pixels.
QStringList placesOf(const QString& window, const QWidget& root) {
    QStringList lines;
    for (const QWidget* child : root.findChildren<QWidget*>()) {
        const QString name = child->objectName();
        if (name.isEmpty() || name.startsWith("qt_") || !child->isVisibleTo(&root)) {
            continue;
        }
        const QPoint at = child->mapTo(&root, QPoint(0, 0));
        lines << QString("%1 %2: %3 %4 %5 %6")
                     .arg(window, name)
                     .arg(at.x())
                     .arg(at.y())
                     .arg(child->width())
                     .arg(child->height());
    }
    lines.sort();
    return lines;
}

QMap<QString, QString> readPlaces() {
    QMap<QString, QString> places;
    QFile file(layoutFile());
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            places.insert(line.section(':', 0, 0), line);
        }
    }
    return places;
}

class HighDpiTest : public RoomEditorTest {
public:
    // The checks on one window, `name` in the file of places. `drawn` names the labels whose pictures the
    // editor draws itself.
    void look(const QString& name, QWidget& window, const std::set<QString>& drawn = {}) {
        ++looked;
        SCOPED_TRACE(name.toStdString());
        const qreal ratio = window.devicePixelRatioF();
        ASSERT_DOUBLE_EQ(ratio, requestedRatio()) << "QT_SCALE_FACTOR did not reach the window";
        const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_NEAR(shot.width(), window.width() * ratio, 1.0);
        EXPECT_NEAR(shot.height(), window.height() * ratio, 1.0);

        checkPlaces(name, window);
        int pictures = 0;
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            if (!label->isVisibleTo(&window) || label->pixmap().isNull()) {
                continue;
            }
            ++pictures;
            EXPECT_TRUE(pictureIsCrispInPlace(shot, ratio, *label, window));
            if (drawn.count(label->objectName()) != 0 && ratio > 1.0) {
                EXPECT_TRUE(drawnAtDeviceResolution(shot, ratio, *label, window));
            }
        }
        for (const RoomCell* cell : window.findChildren<RoomCell*>()) {
            if (cell->isVisibleTo(&window)) {
                EXPECT_TRUE(cellIsFlat(shot, ratio, *cell, window));
            }
        }
        for (const QString& label : drawn) {
            const auto* found = window.findChild<QLabel*>(label);
            EXPECT_TRUE(found != nullptr && !found->pixmap().isNull())
                << label.toStdString() << " shows nothing";
        }
        pictureCount += pictures;
    }

    // At ratio 1 the places are written down; at any other they must be the same.
    void checkPlaces(const QString& name, const QWidget& window) {
        const QStringList places = placesOf(name, window);
        ASSERT_FALSE(places.isEmpty());
        if (requestedRatio() == 1.0) {
            if (layoutFile().isEmpty()) {
                return;  // run by hand, outside CTest: no later run compares
            }
            // The run starts the file afresh; each window adds its lines.
            static bool first = true;
            QFile file(layoutFile());
            const auto mode = first ? QIODevice::Truncate : QIODevice::Append;
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | mode | QIODevice::Text))
                << layoutFile().toStdString();
            first = false;
            QTextStream(&file) << places.join('\n') << '\n';
            return;
        }
        const QMap<QString, QString> atRatioOne = readPlaces();
        ASSERT_FALSE(atRatioOne.isEmpty())
            << "the run at ratio 1 left no places in " << layoutFile().toStdString();
        for (const QString& line : places) {
            const QString key = line.section(':', 0, 0);
            EXPECT_EQ(line, atRatioOne.value(key, key + ": not shown at ratio 1"));
        }
    }

    void openColumnEditor(const QString& layout) {
        if (!doc().isOpen()) {
            openRom(image);
        }
        action("Column_Editor_Menu")->trigger();
        auto* box = app.window<ColumnEditor>().findChild<QLineEdit*>("RoomNumber");
        ASSERT_NE(box, nullptr);
        box->selectAll();
        box->del();
        QTest::keyClicks(box, layout);
        QTest::mouseClick(app.window<ColumnEditor>().findChild<QPushButton*>("goButton"), Qt::LeftButton);
    }

    // The column boxes of the column editor that show a placeholder the editor draws for a code without a
    // picture.
    std::set<QString> drawnColumns(int layout) {
        std::set<QString> names;
        const LayoutColumns codes = doc().layoutColumns(static_cast<std::uint8_t>(layout));
        for (std::size_t k = 0; k < codes.size(); ++k) {
            if (app.columnPictures().picture(codes[k]).isNull()) {
                names.insert(QString("Picture%1").arg(k + 1));
            }
        }
        return names;
    }

    // Runs `inside` on the modal window `trigger` opens, then leaves it through its button `leave`.
    void inModal(const std::function<void()>& trigger, const char* leave,
                 const std::function<void(QWidget&)>& inside) {
        whenModal([&](QWidget* modal) {
            ASSERT_NE(modal, nullptr);
            inside(*modal);
            auto* button = modal->findChild<QPushButton*>(leave);
            ASSERT_NE(button, nullptr) << leave;
            QTest::mouseClick(button, Qt::LeftButton);
        });
        trigger();
        QApplication::processEvents();
    }

    int looked = 0;
    int pictureCount = 0;
};

TEST_F(HighDpiTest, MainWindowAndRoomGrid) {
    openRom(image);
    look("main_window", frame());
    look("room_grid", grid());
}

TEST_F(HighDpiTest, RoomEditorWithDoorsAndItsProperties) {
    openRoom(demo::kBossRoom);
    look("room_editor", editor());
    look("room_properties", properties());
    EXPECT_GT(pictureCount, 12);
}

TEST_F(HighDpiTest, RoomEditorWithFullRoomPictures) {
    openRoom(demo::kTunnelRoom);
    look("room_editor_tunnel", editor());
    openRoom(demo::kItemStashRoom);
    look("room_editor_item_stash", editor());
}

TEST_F(HighDpiTest, RoomEditorWithALayoutThatNamesNone) {
    patchRoom(demo::kNoLayoutRoom.set, demo::kNoLayoutRoom.room, demo::noLayoutRoomRecord());
    openRoom(demo::kNoLayoutRoom);
    std::set<QString> columns;
    for (int i = 0; i < 12; ++i) {
        columns.insert(QString("Column(%1)").arg(i));
    }
    look("room_editor_no_layout", editor(), columns);
}

TEST_F(HighDpiTest, DoorAndLayoutDialogs) {
    openRoom(demo::kBossRoom);
    inModal([this] { clickRoomAt(inEditor("DE_SH")->geometry().center()); }, "okButton",
            [this](QWidget& dialog) { look("door_dialog", dialog); });
    inModal([this] { clickRoomAt(inEditor("Column(5)")->geometry().center()); }, "Cancel_Button",
            [this](QWidget& dialog) { look("layout_dialog", dialog); });
    openRoom(demo::kTunnelRoom);
    inModal([this] { clickRoomAt(inEditor("TunnelPic")->geometry().center()); }, "Cancel_Button",
            [this](QWidget& dialog) { look("layout_dialog_tunnel", dialog); });
    EXPECT_EQ(looked, 3);
}

TEST_F(HighDpiTest, LevelDialogBothPages) {
    openRom(image);
    inModal([this] { frame().levelItem(1)->trigger(); }, "CancelButton",
            [this](QWidget& dialog) {
                look("level_dialog", dialog);
                auto* tabs = dialog.findChild<QTabBar*>("TabStrip1");
                ASSERT_NE(tabs, nullptr);
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
                look("level_dialog_map", dialog);
            });
    EXPECT_EQ(looked, 2);
}

TEST_F(HighDpiTest, ColumnEditorAndPicker) {
    for (const std::uint8_t layout : demo::kLayoutsWithUnpicturedCodes) {
        openColumnEditor(QString("%1").arg(layout, 2, 16, QChar('0')));
        const std::set<QString> drawn = drawnColumns(layout);
        ASSERT_FALSE(drawn.empty());
        look(QString("column_editor_%1").arg(layout, 2, 16, QChar('0')), app.window<ColumnEditor>(), drawn);
    }
    QTest::mouseClick(app.window<ColumnEditor>().picture(3), Qt::LeftButton);
    inModal(
        [this] {
            QTest::mouseClick(app.window<ColumnEditor>().findChild<QPushButton*>("ColumnEdit"),
                              Qt::LeftButton);
        },
        "CancelButton", [this](QWidget& picker) { look("column_picker", picker); });
    EXPECT_EQ(looked, 3);
}

TEST_F(HighDpiTest, WarningsWindow) {
    inModal([this] { app.window<WarningsWindow>().exec(); }, "okButton",
            [this](QWidget& warnings) { look("warnings_window", warnings); });
    EXPECT_EQ(looked, 1);
}

TEST_F(HighDpiTest, AboutBox) {
    inModal([this] { action("About_Menu")->trigger(); }, "cmdOK",
            [this](QWidget& about) { look("about_box", about, {"picIcon"}); });
    EXPECT_EQ(looked, 1);
}

// Where the windows open, on the screen of the run: CTest also runs these on a screen of 1280 x 1024 device
// pixels, which at a ratio of 2 leaves 640 x 512 for the editor.
class HighDpiPlacementTest : public HighDpiTest {
public:
    // A window of its own (the frame, a dialog) lies on the screen, where the screen is free of panels.
    static ::testing::AssertionResult onScreen(const QWidget& window) {
        const QScreen* screen = window.screen();
        if (screen == nullptr) {
            return ::testing::AssertionFailure() << "no screen";
        }
        const QRect free = screen->availableGeometry();
        const QRect frame = window.frameGeometry();
        if (free.contains(frame)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << window.objectName().toStdString() << " at " << rectText(frame)
                                             << " crosses the screen's free area " << rectText(free);
    }
    // A window of the workspace lies in the workspace, frame and all.
    ::testing::AssertionResult inWorkspace(const QWidget& window) {
        const QMdiSubWindow* frame = Windows::frameOf(window);
        if (frame == nullptr || !frame->isVisible()) {
            return ::testing::AssertionFailure() << window.objectName().toStdString() << " is not shown";
        }
        const QRect area(QPoint(0, 0), frame->mdiArea()->viewport()->size());
        if (area.contains(frame->geometry())) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << window.objectName().toStdString() << " at " << rectText(frame->geometry())
               << " crosses the workspace " << rectText(area);
    }
    static std::string rectText(const QRect& r) {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    }
};

TEST_F(HighDpiPlacementTest, WindowsOpenInsideTheAvailableScreen) {
    openRoom(demo::kBossRoom);
    EXPECT_TRUE(onScreen(frame()));
    for (QWidget* window : {static_cast<QWidget*>(&grid()), static_cast<QWidget*>(&editor()),
                            static_cast<QWidget*>(&properties())}) {
        EXPECT_TRUE(inWorkspace(*window));
    }
    action("Dungeon_Map_Menu")->trigger();
    EXPECT_TRUE(inWorkspace(app.window<DungeonMap>()));
    action("Check_Dungeon_Menu")->trigger();
    EXPECT_TRUE(inWorkspace(app.window<DungeonCheckWindow>()));
    EXPECT_TRUE(onScreen(frame())) << "after every window of the workspace";

    // The dialogs of the room editor and the level, over the frame.
    inModal([this] { clickRoomAt(inEditor("DE_SH")->geometry().center()); }, "okButton",
            [](QWidget& dialog) { EXPECT_TRUE(onScreen(dialog)); });
    inModal([this] { clickRoomAt(inEditor("Column(5)")->geometry().center()); }, "Cancel_Button",
            [](QWidget& dialog) { EXPECT_TRUE(onScreen(dialog)); });
    inModal([this] { frame().levelItem(1)->trigger(); }, "CancelButton",
            [](QWidget& dialog) { EXPECT_TRUE(onScreen(dialog)); });
    inModal([this] { action("Emulator_Menu")->trigger(); }, "Emulator_Cancel",
            [](QWidget& dialog) { EXPECT_TRUE(onScreen(dialog)); });
    inModal([this] { action("About_Menu")->trigger(); }, "cmdOK",
            [](QWidget& dialog) { EXPECT_TRUE(onScreen(dialog)); });

    action("Column_Editor_Menu")->trigger();
    EXPECT_TRUE(inWorkspace(app.window<ColumnEditor>()));
}

// However little of the room editor the screen shows at once, the keys reach all of it: the control the
// Tab key goes to is scrolled into view.
TEST_F(HighDpiPlacementTest, EveryControlOfTheRoomEditorComesIntoViewWithTheFocus) {
    openRoom(1, 0x22);
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    QTest::mouseClick(inEditor("RoomNoText"), Qt::LeftButton);
    const QWidget* start = QApplication::focusWidget();
    ASSERT_EQ(start, inEditor("RoomNoText"));
    QStringList hidden;
    int stops = 0;
    do {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ++stops;
        // The whole control, when it can fit the window at all, clipped by none of the widgets it lies in up
        // to the frame: the scroll area of the window, the window's frame, the workspace.
        const bool fits = focus->width() <= editor().width() && focus->height() <= editor().height();
        for (const QWidget* in = focus->parentWidget(); fits && in != nullptr; in = in->parentWidget()) {
            const QRect place(focus->mapTo(in, QPoint(0, 0)), focus->size());
            if (!in->rect().contains(place)) {
                hidden << focus->objectName() + " at " + QString::fromStdString(rectText(place)) + " in " +
                              in->objectName() + " " + QString::fromStdString(rectText(in->rect()));
                break;
            }
            if (in->isWindow()) {
                break;
            }
        }
    } while (QApplication::focusWidget() != start && stops < 40);
    EXPECT_GE(stops, 20) << "the Tab key went round the room";
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join("; ").toStdString();
}

}  // namespace
}  // namespace varnel::test
