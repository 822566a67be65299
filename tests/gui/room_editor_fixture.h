#pragma once

#include "tests/gui/editor_fixture.h"

#include "romdata/codecs.h"
#include "romdata/room_set_cache.h"
#include "roomdialogs/room_properties.h"
#include "roomeditor/door_dialog.h"
#include "roomeditor/room_editor.h"
#include "tools/demo_image.h"
#include "widgets/room_cell.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace varnel::test {

// A fresh editor on an untouched copy of the demo image, with the room editor reached as the user reaches it.
class RoomEditorTest : public EditorTest {
public:
    void SetUp() override {
        EditorTest::SetUp();
        image = writeDemoImage(dir, "demo.nes");
    }

    // Writes six bytes into a room of the image on disk, before the image is opened.
    void patchRoom(int set, int room, const RoomRecord& record) {
        std::vector<std::uint8_t> bytes = readFile(image);
        const RoomRecordBytes values = recordBytes(record);
        for (int table = 0; table < 6; ++table) {
            bytes.at(roomByteOffset(set, table, room)) = values[static_cast<std::size_t>(table)];
        }
        writeFile(image, bytes);
    }

    RoomRecord roomOnDisk(int set, int room) {
        const std::vector<std::uint8_t> bytes = readFile(image);
        RoomRecordBytes values{};
        for (int table = 0; table < 6; ++table) {
            values[static_cast<std::size_t>(table)] = bytes.at(roomByteOffset(set, table, room));
        }
        return recordFromBytes(values);
    }

    // Opens the image if it is not open yet, chooses the room set from the menu if it is not the active one,
    // and double-clicks the room's cell.
    void openRoom(int set, int room) {
        if (!doc().isOpen()) {
            openRom(image);
        }
        static const char* const kSetItems[] = {"D1_1", "D1_2", "D2_1", "D2_2"};
        if (doc().roomSet().roomSet() != set) {
            action(kSetItems[set - 1])->trigger();
        }
        RoomCell* cell = grid().cell(static_cast<std::int16_t>(room));
        QTest::mouseClick(cell, Qt::LeftButton);
        QTest::mouseDClick(cell, Qt::LeftButton);
    }
    void openRoom(demo::DemoRoom room) { openRoom(room.set, room.room); }

    RoomEditor& editor() { return app.window<RoomEditor>(); }
    RoomProperties& properties() { return app.window<RoomProperties>(); }
    DoorDialog& doors() { return app.window<DoorDialog>(); }

    // The room open in the document, as its fields, and as the image held it when last read or written.
    RoomFields shownRoom() { return doc().openRoom().value().fields; }
    RoomFields savedRoom() { return roomFieldsOf(decodeRoomRecord(doc().openRoom().value().onDisk)); }
    RoomRecord shownRecord() { return doc().openRoom().value().record; }
    std::uint8_t shownLayout() { return layoutNumberOf(shownRecord()); }
    int shownRoomNumber() { return doc().openRoom() ? doc().openRoom()->room : -1; }
    // The door value of a side, slot 0-3 (north, south, east, west), in place as the record holds it.
    std::uint8_t door(int slot) { return shownRoom().door(kSides.at(static_cast<std::size_t>(slot))); }
    QWidget* editorFrame() { return editor().parentWidget(); }
    QWidget* propertiesFrame() { return properties().parentWidget(); }

    template <typename Widget = QWidget>
    Widget* find(QWidget& window, const QString& name) {
        auto* found = window.findChild<Widget*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    template <typename Widget = QWidget>
    Widget* inEditor(const QString& name) {
        return find<Widget>(editor(), name);
    }
    template <typename Widget = QWidget>
    Widget* inProperties(const QString& name) {
        return find<Widget>(properties(), name);
    }

    // The names of the door pictures the user sees, sorted.
    QStringList visibleDoors() {
        QStringList shown;
        for (const char* side : {"N", "S", "E", "W"}) {
            for (const char* kind : {"O", "SE", "B", "L", "SH"}) {
                const QString name = QString("D%1_%2").arg(side, kind);
                if (!inEditor(name)->isHidden()) {
                    shown << name;
                }
            }
        }
        shown.sort();
        return shown;
    }

    // Whether every control of the room editor and the room properties window shows what `record`'s bytes
    // say, read from the controls themselves: a list's chosen entry (none where the bytes name none), a
    // box's text, a check mark, which door and full-room pictures show.
    ::testing::AssertionResult controlsShow(const RoomRecord& record) {
        const DecodedRoom d = decodeRoomRecord(record);
        const bool tunnel = d.layoutNumber == kTunnelLayout;
        const bool special = tunnel || d.layoutNumber == kItemStashLayout;
        std::vector<std::string> wrong;
        const auto list = [&](const char* name, int entry) {
            const int shown = inProperties<QComboBox>(name)->currentIndex();
            if (shown != entry) {
                wrong.push_back(std::string(name) + " shows entry " + std::to_string(shown) + ", not " +
                                std::to_string(entry));
            }
        };
        const auto text = [&](const char* name, const QString& expected) {
            const QString shown = inProperties<QLineEdit>(name)->text();
            if (shown != expected) {
                wrong.push_back(std::string(name) + " shows \"" + shown.toStdString() + "\", not \"" +
                                expected.toStdString() + "\"");
            }
        };
        const auto checked = [&](const char* name, bool expected) {
            if (inProperties<QCheckBox>(name)->isChecked() != expected) {
                wrong.push_back(std::string(name) + (expected ? " is not checked" : " is checked"));
            }
        };
        list("Monster_Combo", d.enemyListIndex);
        list("Monster_Quantity_Combo", d.enemyQuantityIndex);
        list("ItemList", d.itemCode);
        list("RoarCombo", d.roarValue);
        list("ItemDropAtCombo", d.itemPosition ? *d.itemPosition : -1);
        list("SpecCombo", d.specialCode ? *d.specialCode : -1);
        text("Ocolor", QString::number(d.outerColour));
        text("Icolor", QString::number(d.innerColour));
        checked("DarkRoom", d.darkRoom);
        checked("PushBlock", d.pushableBlock);
        if (special) {
            text("Tunnel_Exit1", QString::fromStdString(byteToHex(record.roomNS)));
        }
        if (tunnel) {
            text("Tunnel_Exit2", QString::fromStdString(byteToHex(record.roomWE)));
        }
        QStringList doorsExpected;
        if (d.doors) {
            static const char* const kSuffix[] = {"O", nullptr, "SE", "SE", "B", "L", "L", "SH"};
            for (const Side side : kSides) {
                if (const char* suffix = kSuffix[static_cast<int>(doorOn(*d.doors, side))]) {
                    doorsExpected << QString("D%1_%2").arg(QChar(sideLetter(side))).arg(suffix);
                }
            }
            doorsExpected.sort();
        }
        if (visibleDoors() != doorsExpected) {
            wrong.push_back("the doors shown are " + visibleDoors().join(",").toStdString());
        }
        if (inEditor("TunnelPic")->isHidden() == tunnel ||
            inEditor("ItemStashPic")->isHidden() == (d.layoutNumber == kItemStashLayout)) {
            wrong.push_back("the full-room pictures do not match layout " + byteToHex(d.layoutNumber));
        }
        if (wrong.empty()) {
            return ::testing::AssertionSuccess();
        }
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        for (const std::string& line : wrong) {
            failure << line << "; ";
        }
        return failure;
    }

    // A click where the user would click in the room editor's client area: the topmost box there gets it.
    void clickRoomAt(QPoint at) {
        QWidget* target = editor().childAt(at);
        ASSERT_NE(target, nullptr) << at.x() << "," << at.y();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&editor(), at));
    }

    // The box the user's click at this point of the room editor reaches.
    QString boxAt(QPoint at) {
        QWidget* target = editor().childAt(at);
        return target != nullptr ? target->objectName() : QString("<none>");
    }

    std::filesystem::path image;
};

// The name a screen reader says for a widget.
inline QString spokenName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(QAccessible::Name) : QString("<not accessible>");
}

}  // namespace varnel::test
