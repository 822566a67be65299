// The passages of the dungeon map: each side two rooms share is a control of its own, reached with Shift and
// an arrow or a click on its doors, and asks for the kind both its sides get.

#include "tests/gui/dungeon_map_fixture.h"

#include "dungeonmap/passage_dialog.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>

namespace varnel::test {
namespace {

// Runs `inside` on the modal window once it is up, however late a press opens it (a screen reader's Press
// clicks after a moment), then makes sure it goes away; gives up after two seconds.
void whenShown(QObject* owner, const std::function<void(QWidget*)>& inside) {
    auto* timer = new QTimer(owner);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr && ++*waited < 100) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        inside(modal);
        if (QWidget* still = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "the modal window was left open";
            still->close();
        }
    });
    timer->start(20);
}

struct Chosen {
    int set = 0;
    Passage passage;
    DoorType kind = DoorType::Wall;
};

class PassageTest : public DungeonMapTest {
public:
    DungeonMap& open() {
        DungeonMap& shown = openMap();
        QObject::connect(&shown, &DungeonMap::passageKindChosen, &shown,
                         [this](int set, const Passage& passage, DoorType kind) {
                             chosen.push_back({set, passage, kind});
                         });
        return shown;
    }
    // Answers the passage dialog: checks what it offers, then chooses `option` (an object name) and "OK",
    // or "Cancel" when none.
    void answer(const std::function<void(PassageDialog&)>& check, const char* option, bool sound = false) {
        whenShown(&map(), [=](QWidget* modal) {
            auto* dialog = qobject_cast<PassageDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            check(*dialog);
            if (option == nullptr) {
                QTest::mouseClick(dialog->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
                return;
            }
            // On the option's round mark, where a click always lands, however wide its row.
            QRadioButton* chosenOption = dialog->findChild<QRadioButton*>(option);
            QTest::mouseClick(chosenOption, Qt::LeftButton, {}, QPoint(6, chosenOption->height() / 2));
            EXPECT_TRUE(chosenOption->isChecked());
            if (dialog->soundCheck()->isEnabled() && dialog->soundCheck()->isChecked() != sound) {
                QTest::mouseClick(dialog->soundCheck(), Qt::LeftButton, {},
                                  QPoint(6, dialog->soundCheck()->height() / 2));
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        });
    }
    // The frame active again once a dialog has gone, as the window manager makes it: keys reach only the
    // active window.
    void backInFrame() {
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    }
    std::vector<Chosen> chosen;
};

TEST_F(PassageTest, EverySharedSideIsAPassageNamedByItsRoomsWithBothSidesDescribed) {
    open();
    EXPECT_EQ(map().canvas()->passages().size(), static_cast<std::size_t>(15 * 8 + 16 * 7));
    struct Case {
        int room;
        Side side;
        const char* name;
        const char* described;  // the start of its description
    };
    // Row 3 of set 1: 30 locked to 31, opened to 32; 32 shutters above 42's opened door.
    const Case cases[] = {
        {0x30, Side::East, "Passage 30-31", "East side of room 30: Locked; west side of room 31: Locked."},
        {0x31, Side::West, "Passage 30-31", "East side of room 30: Locked; west side of room 31: Locked."},
        {0x31, Side::East, "Passage 31-32",
         "East side of room 31: Opened Door; west side of room 32: Opened"},
        {0x32, Side::South, "Passage 32-42",
         "South side of room 32: Shutters; north side of room 42: Opened"},
        {0x42, Side::North, "Passage 32-42",
         "South side of room 32: Shutters; north side of room 42: Opened"},
        {0x20, Side::South, "Passage 20-30",
         "South side of room 20: a plain wall; north side of room 30: a plain"},
        {0x52, Side::East, "Passage 52-53",
         "East side of room 52 and west side of room 53: a tunnel or item stash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapPassageButton* shown = passage(c.room, c.side);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->accessibleName(), c.name);
        EXPECT_TRUE(shown->accessibleDescription().startsWith(c.described))
            << shown->accessibleDescription().toStdString();
        EXPECT_FALSE(shown->accessibleDescription().contains("One way"));
    }
    EXPECT_EQ(passage(0x0F, Side::East), nullptr);
    EXPECT_EQ(passage(0x70, Side::South), nullptr);
    // It lies over the two doors, not over the middle of either room, where a click selects the room.
    const QRect over = passage(0x30, Side::East)->geometry();
    EXPECT_TRUE(over.intersects(room(0x30)->geometry()) && over.intersects(room(0x31)->geometry()));
    EXPECT_EQ(map().canvas()->childAt(room(0x30)->geometry().center()), room(0x30));
}

TEST_F(PassageTest, ShiftAndAnArrowGoToThePassageAndOnAcrossItGrowingTheSelection) {
    open();
    QTest::mouseClick(room(0x30), Qt::LeftButton);
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), passage(0x30, Side::East));
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), "Passage 30-31");
    EXPECT_EQ(selected(), std::vector<int>{0x30});
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), room(0x31));
    EXPECT_EQ(selected(), (std::vector<int>{0x30, 0x31}));
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), "Passage 31-41");
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selected(), blockRooms(0x30, 0x41));
    // Along a passage, to the next one in line; across it without Shift, to one room alone.
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), "Passage 41-42");
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), "Passage 31-32");
    press(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), room(0x32));
    EXPECT_EQ(selected(), std::vector<int>{0x32});
    EXPECT_EQ(grid().selectedRoom(), 0x32);
    // The grid's edge has no passage: the focus stays.
    QTest::mouseClick(room(0x0F), Qt::LeftButton);
    press(Qt::Key_Right, Qt::ShiftModifier);
    press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), room(0x0F));
}

// Enter, a click on the doors, Space and a screen reader's Press each ask; the kind chosen is handed on for
// both sides, and Cancel hands on nothing.
TEST_F(PassageTest, EveryWayOfPressingAsksForTheKindOfBothSides) {
    open();
    const auto offers = [](const char* option, const char* caption) {
        return [=](PassageDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Passage 32-42");
            EXPECT_TRUE(dialog.findChild<QRadioButton*>(option)->isChecked());
            EXPECT_EQ(dialog.findChild<QRadioButton*>(option)->text(), caption);
            // The focus starts on the kind chosen: what the dialog gives the focus to when it is active.
            EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QRadioButton*>(option));
        };
    };
    // Shutters on 32's side, an opened door on 42's: both kinds are offered, 32's first.
    answer(offers("DS", "Shutters (south side of 32)"), "DL");
    QTest::mouseClick(room(0x32), Qt::LeftButton);
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Return);
    backInFrame();
    ASSERT_EQ(chosen.size(), 1U);
    EXPECT_EQ(chosen[0].set, 1);
    EXPECT_EQ(chosen[0].passage, (Passage{0x32, Side::South}));
    EXPECT_EQ(chosen[0].kind, DoorType::Locked);

    answer(offers("DS", "Shutters (south side of 32)"), "DF", false);
    QTest::mouseClick(passage(0x32, Side::South), Qt::LeftButton);
    backInFrame();
    ASSERT_EQ(chosen.size(), 2U);
    EXPECT_EQ(QApplication::focusWidget(), passage(0x32, Side::South));
    EXPECT_EQ(chosen[1].kind, DoorType::FakeWallSilent);

    answer(offers("DS", "Shutters (south side of 32)"), "DF", true);
    press(Qt::Key_Space);
    backInFrame();
    ASSERT_EQ(chosen.size(), 3U);
    EXPECT_EQ(chosen[2].kind, DoorType::FakeWallSound);

    answer(offers("DS", "Shutters (south side of 32)"), nullptr);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(passage(0x32, Side::South));
    spoken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(300);
    EXPECT_EQ(chosen.size(), 3U);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(PassageTest, AOneWayPassageOffersBothSidesKindsThePassableOneFirst) {
    // Room 30's north side made a silent fake wall, into room 20's plain wall.
    RoomRecord craft = roomOnDisk(1, 0x30);
    craft.roomNS = static_cast<std::uint8_t>((craft.roomNS & 0x1F) | 0x60);
    patchRoom(1, 0x30, craft);
    open();
    MapPassageButton* oneWay = passage(0x20, Side::South);
    EXPECT_TRUE(oneWay->accessibleDescription().contains(
        "South side of room 20: a plain wall; north side of room 30: Fake Wall. One way."))
        << oneWay->accessibleDescription().toStdString();
    answer(
        [](PassageDialog& dialog) {
            EXPECT_TRUE(dialog.option(DoorType::FakeWallSilent)->isChecked());
            EXPECT_EQ(dialog.option(DoorType::FakeWallSilent)->text(), "Fake Wall (north side of 30)");
            EXPECT_EQ(dialog.option(DoorType::Wall)->text(), "Wall (south side of 20)");
            EXPECT_EQ(dialog.option(DoorType::Locked)->text(), "Locked");
            // As the side stands: silent.
            EXPECT_TRUE(dialog.soundCheck()->isEnabled());
            EXPECT_FALSE(dialog.soundCheck()->isChecked());
            EXPECT_TRUE(dialog.sides()->text().contains("one way")) << dialog.sides()->text().toStdString();
        },
        "DW");
    QTest::mouseClick(oneWay, Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 1U);
    EXPECT_EQ(chosen[0].passage, (Passage{0x20, Side::South}));
    EXPECT_EQ(chosen[0].kind, DoorType::Wall);
}

TEST_F(PassageTest, APassageBesideATunnelIsRefusedWithoutAsking) {
    open();
    QTest::mouseClick(passage(0x52, Side::East), Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Room 53 is a tunnel")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("Passage 52-53")) << messages[0].toStdString();
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace varnel::test
