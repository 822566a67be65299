#pragma once

#include "tests/gui/layout_dialog_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <map>

namespace varnel::test {

// The room editor with everything a user edits in a room, and the whole-file diff of a room save.
class RoomSaveTest : public LayoutDialogTest {
public:
    // "File" > "Save (Current Room only)".
    void save() {
        QAction* item = action("Save_Cur_Menu");
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    }

    // A click on a side's door or wall; in the door dialog, `option` and, for "Fake Wall", "Play Sound".
    void chooseDoor(Side side, const char* option, bool sound = false) {
        whenModal([&](QWidget* modal) {
            ASSERT_EQ(modal, &doors());
            QTest::mouseClick(modal->findChild<QRadioButton*>(option), Qt::LeftButton, {}, QPoint(8, 8));
            auto* check = modal->findChild<QCheckBox*>("SoundCheck");
            if (check->isEnabled() && check->isChecked() != sound) {
                QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, 8));
            }
            QTest::mouseClick(modal->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        });
        static const char* const kDoorBoxes[] = {"DN_O", "DS_O", "DE_O", "DW_O"};
        // The door box's middle: the door picture when one shows, else the wall beneath it.
        clickRoomAt(inEditor(kDoorBoxes[sideIndex(side)])->geometry().center());
        QApplication::processEvents();
    }

    void choose(const char* list, int entry) {
        auto* box = inProperties<QComboBox>(list);
        ASSERT_TRUE(box->isVisibleTo(&properties())) << list;
        box->setCurrentIndex(entry);
    }
    void check(const char* name, bool on) {
        auto* box = inProperties<QCheckBox>(name);
        if (box->isChecked() != on) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        }
        ASSERT_EQ(box->isChecked(), on) << name;
    }
    // Selects the box's text and types over it.
    void typeInto(const char* name, const QString& text) {
        auto* box = inProperties<QLineEdit>(name);
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Types into an exit box and leaves it, as the user moves on.
    void typeExit(const char* name, const QString& text) {
        typeInto(name, text);
        inProperties("ItemList")->setFocus(Qt::TabFocusReason);
    }
    void chooseLayout(const QString& number) {
        inLayoutDialog("Column(0)", [&](LayoutDialog& dialog) {
            typeNumber(dialog, number);
            press(dialog, "okButton");
        });
    }

    // The bytes of a room by table, as offsets of the image and the values a save should leave there.
    static std::map<std::size_t, std::uint8_t> roomBytes(int set, int room, const RoomRecord& record) {
        const RoomRecordBytes values = recordBytes(record);
        std::map<std::size_t, std::uint8_t> bytes;
        for (int table = 0; table < 6; ++table) {
            bytes[roomByteOffset(set, table, room)] = values[static_cast<std::size_t>(table)];
        }
        return bytes;
    }
    // What a save of `record` into the image `before` should change: the bytes of the room that differ.
    static std::map<std::size_t, std::uint8_t> expectedChanges(const std::vector<std::uint8_t>& before,
                                                               int set, int room, const RoomRecord& record) {
        std::map<std::size_t, std::uint8_t> changes;
        for (const auto& [offset, value] : roomBytes(set, room, record)) {
            if (before.at(offset) != value) {
                changes[offset] = value;
            }
        }
        return changes;
    }
};

}  // namespace varnel::test
