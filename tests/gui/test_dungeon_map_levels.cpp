// Each level seen as a level on the dungeon map: the rooms its entrance reaches named and outlined as its,
// its tunnels drawn as lines, the "Level" chooser dimming the others, and the saved picture keeping all of
// it. The demo image's own plan, drawn as text, is what the map must agree with.

#include "tests/gui/dungeon_map_fixture.h"

#include "romdata/codecs.h"
#include "tools/demo_plan.h"

#include <QComboBox>

#include <algorithm>
#include <set>

namespace varnel::test {
namespace {

// The level a room of the demo image belongs to by its plan: the digit on its set's map, or the level whose
// stair list names it; 0 for a spare cell.
int plannedLevel(int set, int room) {
    const char cell = demo::kSetMaps.at(static_cast<std::size_t>(set - 1))
                          .at(static_cast<std::size_t>(2 * (room / 16)))
                          .at(static_cast<std::size_t>(2 * (room % 16)));
    if (cell >= '1' && cell <= '9') {
        return cell - '0';
    }
    for (const demo::LevelPlan& plan : demo::kLevelPlans) {
        if (demo::roomSetOf(plan.quest, plan.level) != set) {
            continue;
        }
        for (const demo::StairPlan& stair : plan.stairs) {
            if (stair.room == room) {
                return plan.level;
            }
        }
    }
    return 0;
}

const char* const kSetItems[] = {"D1_1", "D1_2", "D2_1", "D2_2"};

int countOf(const QImage& picture, const QRect& area, const QColor& colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += QColor(picture.pixel(x, y)) == colour ? 1 : 0;
        }
    }
    return count;
}

TEST_F(DungeonMapTest, EveryRoomIsNamedAndOutlinedByTheLevelItsEntranceReaches) {
    openMap();
    for (int set = 1; set <= 4; ++set) {
        SCOPED_TRACE(set);
        action(kSetItems[set - 1])->trigger();
        for (int r = 0; r < 128; ++r) {
            const int level = plannedLevel(set, r);
            const QString said = level != 0 ? QString("level %1").arg(level) : QString("no level");
            const QString number = QString::fromStdString(byteToHex(static_cast<std::uint8_t>(r)));
            EXPECT_TRUE(name(r).startsWith("Room " + number + ", " + said + ":")) << name(r).toStdString();
            const QString tip = room(r)->toolTip().section('\n', 1, 1);
            EXPECT_EQ(tip, level != 0 ? QString("Level %1").arg(level) : QString("In no level"));
            // Outlined on the sides where its level ends: at the grid's edge or beside a room of another.
            SideFlags outlined = 0;
            for (const Side side : kSides) {
                const std::optional<std::uint8_t> beside = neighbourRoom(static_cast<std::uint8_t>(r), side);
                if (level != 0 && (!beside || plannedLevel(set, *beside) != level)) {
                    outlined = static_cast<SideFlags>(outlined | sideFlag(side));
                }
            }
            EXPECT_EQ(room(r)->levelEdges(), outlined) << "room " << r;
        }
    }
}

TEST_F(DungeonMapTest, TheOutlineIsDrawnInTheLevelsColourAndFollowsAnEdit) {
    openRoom(1, 0x30);
    openMap();
    map().setZoom(8);
    // The entrance of level 1 lies on the grid's south edge; its east neighbour is of level 1 too.
    const QImage entrance = room(0x71)->grab().toImage();
    const int w = entrance.width();
    const int h = entrance.height();
    EXPECT_EQ(QColor(entrance.pixel(w / 4, h - 1)), levelColour(1));
    EXPECT_NE(QColor(entrance.pixel(w - 1, 3 * h / 4)), levelColour(1));

    // Room 30's north wall made a locked door: level 1 now reaches into level 5 through it.
    EXPECT_TRUE(name(0x20).startsWith("Room 20, level 5:"));
    RoomFields fields = shownRoom();
    fields.setDoor(Side::North, DoorType::Locked);
    doc().editRoomFields(fields, "North Door: Locked");
    EXPECT_TRUE(name(0x20).startsWith("Room 20, levels 1 and 5:")) << name(0x20).toStdString();
    EXPECT_TRUE(name(0x00).startsWith("Room 00, levels 1 and 5:")) << name(0x00).toStdString();
    doc().roomHistory().undo();
    EXPECT_TRUE(name(0x20).startsWith("Room 20, level 5:")) << name(0x20).toStdString();
}

// The tunnels of set 1's stair lists, by the demo's plan: level 1's between 50 and 30, level 3's between 79
// and 5B, level 6's between 07 and 3A.
TEST_F(DungeonMapTest, TheLevelChooserDimsTheOtherLevelsAndTheirTunnels) {
    openMap();
    map().setZoom(8);
    QComboBox* chooser = map().findChild<QComboBox*>("LevelChooser");
    ASSERT_NE(chooser, nullptr);
    QStringList items;
    for (int i = 0; i < chooser->count(); ++i) {
        items << chooser->itemText(i);
    }
    EXPECT_EQ(items, (QStringList{"All", "Level 1", "Level 2", "Level 3", "Level 4", "Level 5", "Level 6"}));
    const std::vector<TunnelLink> all = {{1, 0x53, 0x50, 0x30}, {3, 0x68, 0x79, 0x5B}, {6, 0x0D, 0x07, 0x3A}};
    EXPECT_EQ(map().canvas()->links()->shownLinks(), all);

    const QImage before = map().canvas()->grab().toImage();
    // Room 40 lies on level 1's tunnel line between 50 and 30; it belongs to no level, so no outline of its
    // own is drawn in it.
    const QRect underLine = room(0x40)->geometry();
    EXPECT_GT(countOf(before, underLine, levelColour(1)), 0);

    // Alt+L goes to the chooser from a room; the arrow keys choose.
    QTest::mouseClick(room(0x7F), Qt::LeftButton);
    press(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), chooser);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(chooser->currentText(), "Level 2");
    EXPECT_EQ(map().chosenLevel(), 2);
    EXPECT_TRUE(map().canvas()->links()->shownLinks().empty());
    const QImage after = map().canvas()->grab().toImage();
    EXPECT_EQ(countOf(after, underLine, levelColour(1)), 0);
    for (int r = 0; r < 128; ++r) {
        EXPECT_EQ(room(r)->isDimmed(), plannedLevel(1, r) != 2) << r;
    }
    // A room of another level darker (its outline along the grid's edge), one of level 2 as it was.
    const QRect entrance1 = room(0x71)->geometry();
    const QPoint outline(entrance1.left() + entrance1.width() / 4, entrance1.bottom());
    EXPECT_EQ(before.pixelColor(outline), levelColour(1));
    EXPECT_LT(after.pixelColor(outline).lightness(), levelColour(1).lightness() / 2);
    EXPECT_EQ(before.copy(room(0x74)->geometry()), after.copy(room(0x74)->geometry()));

    press(Qt::Key_Down);
    EXPECT_EQ(map().canvas()->links()->shownLinks(), (std::vector<TunnelLink>{all[1]}));
    // Another set lists its own levels, back at all of them.
    action("D1_2")->trigger();
    items.clear();
    for (int i = 0; i < chooser->count(); ++i) {
        items << chooser->itemText(i);
    }
    EXPECT_EQ(items, (QStringList{"All", "Level 7", "Level 8", "Level 9"}));
    EXPECT_EQ(map().chosenLevel(), 0);
    EXPECT_FALSE(room(0x00)->isDimmed());
}

TEST_F(DungeonMapTest, TheSavedPictureKeepsTheOutlinesTheLinesAndTheDimming) {
    openMap();
    const MapGeometry full(32);
    QImage picture = map().mapImage();
    EXPECT_GT(countOf(picture, full.roomPlace(0x40), levelColour(1)), 0);
    const QRect entrance = full.roomPlace(0x71);
    const QPoint southEdge(entrance.left() + entrance.width() / 4, entrance.bottom());
    EXPECT_EQ(picture.pixelColor(southEdge), levelColour(1));

    QComboBox* chooser = map().findChild<QComboBox*>("LevelChooser");
    chooser->setCurrentIndex(chooser->findText("Level 2"));
    picture = map().mapImage();
    EXPECT_EQ(countOf(picture, full.roomPlace(0x40), levelColour(1)), 0);
    EXPECT_LT(picture.pixelColor(southEdge).lightness(), levelColour(1).lightness() / 2 + 1);
}

}  // namespace
}  // namespace varnel::test
