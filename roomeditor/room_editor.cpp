#include "roomeditor/room_editor.h"

#include "romdata/codecs.h"
#include "romdata/layout_table.h"
#include "roomdialogs/room_properties.h"
#include "roomeditor/door_dialog.h"
#include "roomeditor/picture_box.h"
#include "roommap/room_cell.h"
#include "roommap/room_grid.h"
#include "shell/application.h"
#include "shell/image_path_window.h"
#include "shell/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>
#include <string>

namespace varnel {

namespace {

QString hexText(std::uint8_t value) {
    return QString::fromStdString(byteToHex(value));
}

}  // namespace

RoomEditor::RoomEditor(Application& app) : app_(app) {
    setObjectName("RoomEditor");
    setWindowTitle(QString::fromUtf8(kRoomEditorBlankTitle));
    setFixedSize(642, 472);
    buildRoom();
    buildControls();
    connectControls();
}

void RoomEditor::setRoomSet(std::int16_t set) {
    currentSet_ = set;
}

void RoomEditor::setTitle(const QString& text) {
    static const char* const kPrefixes[] = {
        "Room Editor: 1st Quest, Dungeon 1-6, Room ", "Room Editor: 1st Quest, Dungeon 7-9, Room ",
        "Room Editor: 2nd Quest, Dungeon 1-6, Room ", "Room Editor: 2nd Quest, Dungeon 7-9, Room "};
    if (currentSet_ >= 1 && currentSet_ <= 4) {
        setWindowTitle(QString::fromUtf8(kPrefixes[currentSet_ - 1]) + text);
    }
}

void RoomEditor::init(std::int16_t room) {
    if (room < 0 || room >= kRoomsPerSet) {
        throw std::out_of_range("Room " + std::to_string(room) +
                                " is not one of the 128 rooms of a room set.");
    }
    RoomGrid& grid = app_.roomGrid();
    const RoomRecord record = grid.cache().room(room);
    const RoomFields fields = roomFieldsOf(decodeRoomRecord(record));
    // The one step that reads the image; if it fails, nothing has changed yet.
    changeLayout(fields.layoutNumber);

    currentRoom_ = room;
    loaded_ = fields;
    loadedRecord_ = record;
    diskRecord_ = grid.cache().roomOnDisk(room);
    roomImage_ = grid.loadedImage();
    open_ = true;
    RoomNoText->setText(hexText(static_cast<std::uint8_t>(room)));
    grid.cell(room)->setColor(kCellGreen);
    // A tunnel or item stash has no doors: its door values are walls, which is what the editor draws if the
    // room gets a normal layout.
    app_.doorSelect().setDoor(fields.northDoor, fields.southDoor, fields.eastDoor, fields.westDoor);
    for (const Side side : kSides) {
        drawDoor(side);
    }
    app_.roomProperties().showRoom(fields);
    setTitle(hexText(static_cast<std::uint8_t>(room)));

    // No button leads off the grid.
    const auto direction = [](QPushButton* button, bool leadsOff) {
        button->setEnabled(!leadsOff);
        button->setVisible(!leadsOff);
    };
    direction(North_Button, room < 16);
    direction(South_Button, room > 111);
    direction(West_Button, room % 16 == 0);
    direction(East_Button, room % 16 == 15);
}

void RoomEditor::changeLayout(std::uint8_t layoutNumber) {
    app_.constants().layouts.readLayout(app_.romHolder().romPath(), byteToHex(layoutNumber));
    layoutNumber_ = layoutNumber;
    app_.roomProperties().showControlsFor(layoutNumber);
    drawLayout();
}

RoomFields RoomEditor::shownRoom() const {
    RoomFields shown = app_.roomProperties().shownRoom(loaded_);
    shown.layoutNumber = layoutNumber_;
    const DoorDialog& doors = app_.doorSelect();
    shown.northDoor = doors.door(Side::North);
    shown.southDoor = doors.door(Side::South);
    shown.eastDoor = doors.door(Side::East);
    shown.westDoor = doors.door(Side::West);
    return shown;
}

void RoomEditor::closeWindow() {
    app_.closeChild(this);
}

void RoomEditor::closeEvent(QCloseEvent* event) {
    event->accept();
    if (!open_) {
        return;  // closed already, or never opened
    }
    open_ = false;
    app_.roomGrid().cell(currentRoom_)->setColor(kCellBlue);
    app_.mainWindow().saveCurrentMenu()->setEnabled(false);
    // At exit the properties window is next in the closing order anyway.
    if (!app_.exiting()) {
        app_.roomProperties().closeWindow();
    }
}

}  // namespace varnel
