// The dungeon map as a window among the others: where it opens and how large, fitting all 16 x 8 rooms to it,
// the one stop it makes for the Tab key and what screen readers hear its rooms and passages as.

#include "tests/gui/dungeon_map_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <set>

namespace varnel::test {
namespace {

// Every room lies whole inside the part of the scroll area on the screen.
::testing::AssertionResult everyRoomInView(DungeonMapTest& test) {
    QWidget* viewport = test.scroll()->viewport();
    for (int r = 0; r < 128; ++r) {
        const QRect shown(test.room(r)->mapTo(viewport, QPoint(0, 0)), test.room(r)->size());
        if (!viewport->rect().contains(shown)) {
            return ::testing::AssertionFailure() << "room " << r << " lies outside the view";
        }
    }
    return ::testing::AssertionSuccess();
}

bool scrollBarShown(DungeonMapTest& test) {
    return test.scroll()->horizontalScrollBar()->isVisible() ||
           test.scroll()->verticalScrollBar()->isVisible();
}

TEST_F(DungeonMapTest, OpensBesideTheGridAsLargeAsTheFrameAllowsWithEveryRoomInView) {
    const QSize frameBefore = frame().size();
    openMap();
    QCoreApplication::sendPostedEvents();
    const QRect grid = gridFrame()->frameGeometry();
    const QRect placed = mapFrame()->frameGeometry();
    auto* workspace = frame().findChild<QMdiArea*>("workspace");
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(placed.topLeft(), QPoint(grid.right() + 1, 0));
    // It takes the rest of the workspace, which the frame grew for as far as the screen let it.
    EXPECT_EQ(placed.right(), workspace->width() - 1);
    EXPECT_EQ(placed.bottom(), workspace->height() - 1);
    const QSize screen = frame().screen()->availableGeometry().size();
    EXPECT_TRUE(frame().frameGeometry().width() >= std::min(screen.width(), frameBefore.width() + 1) ||
                frame().frameGeometry().height() >= std::min(screen.height(), frameBefore.height() + 1));
    // All 16 columns and 8 rows, no scroll bar.
    EXPECT_FALSE(scrollBarShown(*this));
    EXPECT_TRUE(everyRoomInView(*this));
}

// Fit to Window, by its key from a room and by its button: every room in view, no scroll bar, and the largest
// size that does so; below the smallest step of the zoom where the window is small.
TEST_F(DungeonMapTest, FitToWindowShowsEveryRoomAtTheLargestSizeThatFits) {
    struct Case {
        QSize frame;
        bool belowSmallestStep;
    };
    const Case cases[] = {
        {{530, 472}, true},  // the frame the map used to open in, where a column and a half went missing
        {{700, 300}, true}, {{380, 600}, true}, {{1400, 900}, false}, {{1200, 560}, false},
    };
    openMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width() << " x " << c.frame.height());
        mapFrame()->resize(c.frame);
        QCoreApplication::sendPostedEvents();
        map().setZoom(DungeonMap::kZooms.back());
        QTest::mouseClick(room(0x35), Qt::LeftButton);
        press(Qt::Key_0, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(scrollBarShown(*this));
        EXPECT_TRUE(everyRoomInView(*this));
        EXPECT_EQ(map().zoom() < DungeonMap::kZooms.front(), c.belowSmallestStep) << map().zoom();
        // A hair larger and the map would no longer fit.
        const QSize space = scroll()->maximumViewportSize();
        const QSize larger = MapGeometry(map().zoom() * 1.002).mapSize();
        EXPECT_TRUE(larger.width() > space.width() || larger.height() > space.height())
            << "zoom " << map().zoom() << " leaves room to grow";
        // The button does the same.
        map().setZoom(DungeonMap::kZooms.front());
        QTest::mouseClick(map().findChild<QPushButton*>("FitButton"), Qt::LeftButton);
        EXPECT_FALSE(scrollBarShown(*this));
        EXPECT_TRUE(everyRoomInView(*this));
    }
}

// Tab goes round the whole frame and meets the map once, on the room the keyboard was on last; the arrow keys
// move inside.
TEST_F(DungeonMapTest, TheMapIsOneStopOfTheTabKey) {
    openMap();
    // Zoomed so that both zoom buttons can be used: a button that cannot is no stop.
    map().setZoom(DungeonMap::kFirstZoom);
    QTest::mouseClick(room(0x00), Qt::LeftButton);
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), room(0x11));
    std::vector<QWidget*> stops;
    for (int step = 0; step < 400; ++step) {
        press(Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == room(0x11)) {
            break;
        }
        stops.push_back(now);
    }
    ASSERT_EQ(QApplication::focusWidget(), room(0x11)) << "Tab never came back to the map";
    for (QWidget* stop : stops) {
        EXPECT_EQ(qobject_cast<MapControl*>(stop), nullptr) << stop->objectName().toStdString();
    }
    // The map's own buttons and level chooser are reached on the way.
    std::set<QString> names;
    for (QWidget* stop : stops) {
        names.insert(stop->objectName());
    }
    for (const char* control :
         {"ZoomOutButton", "ZoomInButton", "FitButton", "LevelChooser", "SaveMapImageButton"}) {
        EXPECT_EQ(names.count(control), 1) << control;
    }
    // Shift+Tab comes back the same way.
    press(Qt::Key_Backtab);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), room(0x11));
}

TEST_F(DungeonMapTest, RoomsAndPassagesAreButtonsToAScreenReader) {
    openMap();
    for (QWidget* control : {static_cast<QWidget*>(room(0x00)), static_cast<QWidget*>(room(0x7F)),
                             static_cast<QWidget*>(passage(0x22, Side::East)),
                             static_cast<QWidget*>(passage(0x22, Side::South))}) {
        SCOPED_TRACE(control->objectName().toStdString());
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->role(), QAccessible::Button);
        EXPECT_FALSE(spoken->text(QAccessible::Name).isEmpty());
        EXPECT_FALSE(spoken->text(QAccessible::Description).isEmpty());
        ASSERT_NE(spoken->actionInterface(), nullptr);
        EXPECT_TRUE(
            spoken->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    // Each room and passage once, under the map's rooms, for a reader walking the window.
    QAccessibleInterface* rooms = QAccessible::queryAccessibleInterface(map().canvas());
    ASSERT_NE(rooms, nullptr);
    int buttons = 0;
    for (int k = 0; k < rooms->childCount(); ++k) {
        buttons += rooms->child(k)->role() == QAccessible::Button ? 1 : 0;
    }
    EXPECT_EQ(buttons, 128 + 15 * 8 + 16 * 7);
}

}  // namespace
}  // namespace varnel::test
