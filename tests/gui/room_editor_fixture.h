#pragma once

#include "tests/gui/editor_fixture.h"

#include "romdata/room_set_cache.h"
#include "roomdialogs/room_properties.h"
#include "roomeditor/door_select.h"
#include "roomeditor/room_editor.h"
#include "roommap/room_cell.h"
#include "tools/demo_image.h"

#include <QAccessible>
#include <QMdiSubWindow>
#include <QTest>

#include <algorithm>

namespace varnel::test {

// A fresh editor on an untouched copy of the demo image, with the room editor reached as the user reaches it.
class RoomEditorTest : public EditorTest {
protected:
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
        if (!rom().isRomOpen()) {
            openRom(image);
        }
        static const char* const kSetItems[] = {"D1_1", "D1_2", "D2_1", "D2_2"};
        if (grid().cache().roomSet() != set) {
            action(kSetItems[set - 1])->trigger();
        }
        RoomCell* cell = grid().cell(static_cast<std::int16_t>(room));
        QTest::mouseClick(cell, Qt::LeftButton);
        QTest::mouseDClick(cell, Qt::LeftButton);
    }
    void openRoom(demo::DemoRoom room) { openRoom(room.set, room.room); }

    RoomEditor& editor() { return app.roomEditor(); }
    RoomProperties& properties() { return app.roomProperties(); }
    DoorSelect& doors() { return app.doorSelect(); }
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
