// The check window through the real windows: Tools > Check Dungeon on an image with a fault crafted into a
// room of one set and into a level of another, what the list and its summary show, a double-click and Enter
// on a finding, and the list following saves, images and sets.

#include "tests/gui/editor_fixture.h"

#include "checks/dungeon_check_window.h"
#include "levels/level_dialog.h"
#include "romdata/level_record.h"
#include "romdata/room_record.h"
#include "romdata/room_set_cache.h"
#include "roomeditor/room_editor.h"
#include "tools/demo_image.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

#include <span>

namespace varnel::test {
namespace {

// The demo image, which checks clean, with its bytes edited through the data library's codecs.
class CraftedImage {
public:
    CraftedImage() : bytes_(demo::buildDemoImage()) {}

    void setLayout(int set, int room, std::uint8_t layout) {
        RoomRecordBytes record{};
        for (std::size_t t = 0; t < record.size(); ++t) {
            record[t] = bytes_.at(offset(set, t, room));
        }
        RoomFields fields = roomFieldsOf(decodeRoomRecord(recordFromBytes(record)));
        fields.layoutNumber = layout;
        const RoomRecordBytes edited = recordBytes(encodeRoomSave(fields, recordFromBytes(record)));
        for (std::size_t t = 0; t < record.size(); ++t) {
            bytes_.at(offset(set, t, room)) = edited[t];
        }
    }

    void setBoss(int quest, int level, std::uint8_t boss) {
        const std::span<std::uint8_t, kLevelRecordSize> bytes(bytes_.data() + levelRecordBase(quest, level),
                                                              kLevelRecordSize);
        LevelRecord record = parseLevelRecord(bytes);
        record.boss = boss;
        storeLevelRecord(record, bytes);
    }

    std::filesystem::path write(const std::filesystem::path& path) const {
        writeFile(path, bytes_);
        return path;
    }

private:
    static std::size_t offset(int set, std::size_t table, int room) {
        return *roomTableStart(set, kRoomTableNames[table]) + static_cast<std::size_t>(room);
    }

    std::vector<std::uint8_t> bytes_;
};

constexpr const char* kRoomLine = "Room 10 has layout number 2A, which names no layout";
constexpr const char* kLevelLine = "The boss room 90 is beyond the last room 7F";
constexpr const char* kUnsaved =
    "Windows hold unsaved edits, which the check does not see until they are saved.";

class DungeonCheckWindowTest : public EditorTest {
public:
    // Room 10 of the second quest's first set names no layout; the boss of the first quest's level 8, in
    // the first quest's second set, lies beyond the grid.
    std::filesystem::path craftFaults() {
        CraftedImage image;
        image.setLayout(3, 0x10, 0x2A);
        image.setBoss(1, 8, 0x90);
        return image.write(dir / "faults.nes");
    }

    DungeonCheckWindow& check() { return app.window<DungeonCheckWindow>(); }
    QTreeWidget* list() { return check().findChild<QTreeWidget*>("CheckFindings"); }
    QString summary() { return check().findChild<QLabel*>("CheckSummary")->text(); }

    // "Tools" > "Check Dungeon" as the user gives it, by its key, and the window ready.
    void openCheck() {
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([] {
            return QApplication::focusWidget() != nullptr || QApplication::activeWindow() != nullptr;
        }));
        QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &frame();
        QTest::keyClick(focus, Qt::Key_K, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_NE(app.existingWindow<DungeonCheckWindow>(), nullptr) << "Ctrl+K opened no window";
        ASSERT_TRUE(check().isVisible());
    }

    // The list as the user reads it: groups and findings indented, each finding with the severity its
    // icon shows.
    QStringList shownList() {
        QStringList lines;
        const auto add = [&](auto& self, QTreeWidgetItem* item, int depth) -> void {
            QString line = QString(2 * depth, ' ') + item->text(0);
            if (item->childCount() == 0) {
                line += " [" + severityShown(item->icon(0)) + "]";
            }
            lines << line;
            for (int k = 0; k < item->childCount(); ++k) {
                self(self, item->child(k), depth + 1);
            }
        };
        for (int k = 0; k < list()->topLevelItemCount(); ++k) {
            add(add, list()->topLevelItem(k), 0);
        }
        return lines;
    }

    QTreeWidgetItem* findingItem(const QString& text) {
        const QList<QTreeWidgetItem*> found = list()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1) << text.toStdString();
        return found.value(0);
    }

    void doubleClick(QTreeWidgetItem* item) {
        list()->scrollToItem(item);
        const QPoint at = list()->visualItemRect(item).center();
        // A double-click is a click and then the double-click itself, as the platform reports it.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
    }

private:
    static QString severityShown(const QIcon& icon) {
        const auto same = [&](QStyle::StandardPixmap standard) {
            return icon.pixmap(16).toImage() ==
                   QApplication::style()->standardIcon(standard).pixmap(16).toImage();
        };
        return same(QStyle::SP_MessageBoxCritical)      ? "error"
               : same(QStyle::SP_MessageBoxWarning)     ? "warning"
               : same(QStyle::SP_MessageBoxInformation) ? "note"
                                                        : "no icon";
    }
};

TEST_F(DungeonCheckWindowTest, ListsTheFindingsBySetAndLevelWithTheirIconsAndCounts) {
    EXPECT_FALSE(action("Check_Dungeon_Menu")->isEnabled()) << "nothing to check before an image";
    openRom(craftFaults());
    ASSERT_TRUE(action("Check_Dungeon_Menu")->isEnabled());
    openCheck();

    EXPECT_EQ(check().objectName(), "DungeonCheck");
    EXPECT_EQ(shownList(), QStringList({"1st Quest Dungeons 7-9", "  1st Quest Level 8",
                                        QString("    %1 [error]").arg(kLevelLine), "2nd Quest Dungeons 1-6",
                                        "  Rooms", QString("    %1 [error]").arg(kRoomLine)}));
    EXPECT_EQ(summary(), "2 errors, 0 warnings, 0 notes in the image as saved.");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(DungeonCheckWindowTest, ADoubleClickOnARoomFindingOpensTheRoomOfItsSet) {
    openRom(craftFaults());
    ASSERT_EQ(doc().activeSet(), 1);
    openCheck();

    doubleClick(findingItem(kRoomLine));

    EXPECT_EQ(doc().activeSet(), 3) << "the room's set is chosen";
    EXPECT_TRUE(action("D2_1")->isChecked());
    ASSERT_TRUE(doc().openRoom().has_value());
    EXPECT_EQ(doc().openRoom()->room, 0x10);
    RoomEditor& editor = app.window<RoomEditor>();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(caption(editor), "Room Editor: 2nd Quest, Dungeon 1-6, Room 10");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(DungeonCheckWindowTest, ADoubleClickOnALevelFindingOpensThatLevelsDialog) {
    openRom(craftFaults());
    openCheck();
    QString shown;
    whenModal([&](QWidget* dialog) {
        ASSERT_NE(qobject_cast<LevelDialog*>(dialog), nullptr) << "no level dialog";
        shown = dialog->windowTitle();
        dialog->findChild<QPushButton*>("CancelButton")->click();
    });

    doubleClick(findingItem(kLevelLine));

    EXPECT_EQ(shown, "1st Quest Level 8 Properties");
    EXPECT_EQ(doc().activeSet(), 2) << "the level's set is chosen";
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(DungeonCheckWindowTest, EnterOpensTheFindingTheKeysAreOn) {
    openRom(craftFaults());
    openCheck();
    list()->setFocus(Qt::TabFocusReason);
    list()->setCurrentItem(findingItem(kRoomLine));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    ASSERT_TRUE(doc().openRoom().has_value());
    EXPECT_EQ(doc().activeSet(), 3);
    EXPECT_EQ(doc().openRoom()->room, 0x10);
}

// An edit is not in the file: the line says so until the save, after which the list shows the file again.
TEST_F(DungeonCheckWindowTest, TheListFollowsASaveAndTheLineTellsOfUnsavedEdits) {
    openRom(craftFaults());
    openCheck();
    doubleClick(findingItem(kRoomLine));
    ASSERT_TRUE(doc().openRoom().has_value());

    doc().changeRoomLayout(0x00);
    QApplication::processEvents();
    EXPECT_EQ(summary(), QString("2 errors, 0 warnings, 0 notes in the image as saved. ") + kUnsaved);
    EXPECT_EQ(shownList().size(), 6) << "an edit alone is not in the file";

    action("Save_Cur_Menu")->trigger();
    QApplication::processEvents();

    EXPECT_EQ(summary(), "1 error, 0 warnings, 0 notes in the image as saved.");
    EXPECT_EQ(shownList(), QStringList({"1st Quest Dungeons 7-9", "  1st Quest Level 8",
                                        QString("    %1 [error]").arg(kLevelLine)}));
}

// A closed window checks nothing; shown again it checks what the file holds then. A set chosen, and
// another image opened, have it look at the file again.
TEST_F(DungeonCheckWindowTest, ChecksWhenShownAndAgainForEverySetAndImage) {
    const std::filesystem::path faults = craftFaults();
    openRom(faults);
    openCheck();
    ASSERT_EQ(shownList().size(), 6);
    Windows::frameOf(check())->close();
    ASSERT_FALSE(check().isVisible());

    // Another program mends the level in the file meanwhile.
    CraftedImage mended;
    mended.setLayout(3, 0x10, 0x2A);
    mended.write(faults);
    action("D1_2")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(shownList().size(), 6) << "a closed window checks nothing";

    openCheck();
    EXPECT_EQ(shownList(),
              QStringList({"2nd Quest Dungeons 1-6", "  Rooms", QString("    %1 [error]").arg(kRoomLine)}));

    // Shown, it follows a set chosen.
    CraftedImage broken;
    broken.setBoss(1, 8, 0x90);
    broken.write(faults);
    action("D2_1")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(summary(), "1 error, 0 warnings, 0 notes in the image as saved.");
    EXPECT_EQ(findingItem(kLevelLine)->parent()->text(0), "1st Quest Level 8");

    // And another image.
    openRom(writeDemoImage(dir, "clean.nes"));
    QApplication::processEvents();
    EXPECT_EQ(summary(), "0 errors, 0 warnings, 0 notes in the image as saved.");
    EXPECT_TRUE(shownList().isEmpty());
}

TEST_F(DungeonCheckWindowTest, AnImageThatCannotBeCheckedIsToldInTheLine) {
    const std::filesystem::path faults = craftFaults();
    openRom(faults);
    openCheck();
    std::filesystem::remove(faults);

    action("Check_Dungeon_Menu")->trigger();
    QApplication::processEvents();

    EXPECT_TRUE(summary().startsWith("The image could not be checked. ")) << summary().toStdString();
    EXPECT_TRUE(summary().contains("faults.nes")) << summary().toStdString();
    EXPECT_TRUE(shownList().isEmpty());
}

}  // namespace
}  // namespace varnel::test
