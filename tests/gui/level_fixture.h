#pragma once

#include "tests/gui/editor_fixture.h"

#include "levels/level_dialog.h"
#include "romdata/level_record.h"
#include "widgets/room_cell.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace varnel::test {

// The level's room set item: sets 1 and 3 hold levels 1-6, sets 2 and 4 levels 7-9.
inline const char* roomSetItemOf(int quest, int level) {
    static const std::array<const char*, 4> items = {"D1_1", "D1_2", "D2_1", "D2_2"};
    return items.at(static_cast<std::size_t>(2 * (quest - 1) + (level <= 6 ? 0 : 1)));
}

// The eighteen boxes of the dialog with the record offset each one shows.
struct BoxOffset {
    std::string name;
    std::size_t offset;
};

inline std::vector<BoxOffset> levelBoxes() {
    std::vector<BoxOffset> boxes = {
        {"Entrance_TextBox", 6}, {"Compass_TextBox", 7}, {"LevelNo_TextBox", 10}, {"Boss_TextBox", 21}};
    for (std::size_t i = 0; i < 4; ++i) {
        boxes.push_back({"ItemTile(" + std::to_string(i) + ")", i});
    }
    for (std::size_t j = 0; j < 10; ++j) {
        boxes.push_back({"StairList(" + std::to_string(j) + ")", 11 + j});
    }
    return boxes;
}

// Two upper-case digits, as the user reads a byte.
inline QString hexText(std::uint8_t value) {
    return QString("%1").arg(value, 2, 16, QChar('0')).toUpper();
}

class LevelTest : public EditorTest {
public:
    void SetUp() override {
        EditorTest::SetUp();
        image = makeImage("rom.nes");
    }

    // Chooses the level's room set, then runs "Tools" > "Dungeon Properties" > "Level N" with `inside` acting
    // in the dialog. Returns whether the dialog was seen at all.
    bool openLevel(int quest, int level, const std::function<void(LevelDialog&)>& inside) {
        if (!doc().isOpen()) {
            openRom(image);
        }
        action(roomSetItemOf(quest, level))->trigger();
        bool seen = false;
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<LevelDialog*>(modal);
            if (dialog == nullptr) {
                return;
            }
            seen = true;
            // As on a desktop, the dialog that just opened takes the keyboard.
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            inside(*dialog);
        });
        frame().levelItem(level)->trigger();
        return seen;
    }

    static QLineEdit* box(QWidget& dialog, const std::string& name) {
        auto* found = dialog.findChild<QLineEdit*>(QString::fromStdString(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static RoomCell* mapCell(QWidget& dialog, int index) {
        auto* found = dialog.findChild<RoomCell*>(QString("Rm(%1)").arg(index));
        EXPECT_NE(found, nullptr) << index;
        return found;
    }

    static void clickTab(QWidget& dialog, int index) {
        auto* tabs = dialog.findChild<QTabBar*>("TabStrip1");
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

    static void clickButton(QWidget& dialog, const char* name) {
        auto* button = dialog.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Replaces what a box holds, as a user selecting its text and typing over it.
    static void typeInto(QWidget& dialog, const std::string& name, const char* text) {
        QLineEdit* target = box(dialog, name);
        ASSERT_NE(target, nullptr);
        target->selectAll();
        QTest::keyClick(target, Qt::Key_Delete);
        QTest::keyClicks(target, QString::fromUtf8(text));
    }

    std::filesystem::path image;
};

}  // namespace varnel::test
