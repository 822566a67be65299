// Moving from the room editor: to a neighbouring room, to a room by its number, and into the layout dialog
// through the room's columns or its full-room picture. Moving never saves: the room is loaded afresh from the
// room-set cache.

#include "romdata/codecs.h"
#include "romdata/layout_table.h"
#include "roomdialogs/layout_dialog.h"
#include "roomeditor/picture_box.h"
#include "roomeditor/room_editor.h"
#include "roommap/room_cell.h"
#include "roommap/room_grid.h"
#include "shell/application.h"

#include <QLineEdit>
#include <QPushButton>

namespace varnel {

void RoomEditor::connectControls() {
    connect(North_Button, &QPushButton::clicked, this, &RoomEditor::North_Button_Click);
    connect(South_Button, &QPushButton::clicked, this, &RoomEditor::South_Button_Click);
    connect(West_Button, &QPushButton::clicked, this, &RoomEditor::West_Button_Click);
    connect(East_Button, &QPushButton::clicked, this, &RoomEditor::East_Button_Click);
    connect(JumpButton, &QPushButton::clicked, this, &RoomEditor::JumpButton_Click);
    connect(RoomNoText, &QLineEdit::returnPressed, this, &RoomEditor::JumpButton_Click);
    for (PictureBox* column : Column) {
        connect(column, &PictureBox::clicked, this, &RoomEditor::Column_Click);
    }
    connect(TunnelPic, &PictureBox::clicked, this, &RoomEditor::TunnelPic_Click);
    connect(ItemStashPic, &PictureBox::clicked, this, &RoomEditor::ItemStashPic_Click);
}

void RoomEditor::North_Button_Click() {
    moveTo(static_cast<std::int16_t>(currentRoom_ - 16));
}

void RoomEditor::South_Button_Click() {
    moveTo(static_cast<std::int16_t>(currentRoom_ + 16));
}

void RoomEditor::West_Button_Click() {
    moveTo(static_cast<std::int16_t>(currentRoom_ - 1));
}

void RoomEditor::East_Button_Click() {
    moveTo(static_cast<std::int16_t>(currentRoom_ + 1));
}

void RoomEditor::JumpButton_Click() {
    const std::uint8_t room = hexToByte(RoomNoText->text().toStdString());
    if (room >= kRoomsPerSet) {
        // The room on screen stays, and the box keeps what was typed, to be corrected.
        app_.tell(this, QString::fromUtf8(kJumpNotAValidRoom));
        return;
    }
    moveTo(room);
}

void RoomEditor::moveTo(std::int16_t room) {
    app_.attempt(this, [&] {
        const std::int16_t shown = currentRoom_;
        // init changes nothing if the room cannot be shown; once it has, the cell left behind turns blue.
        init(room);
        if (shown != room) {
            app_.roomGrid().cell(shown)->setColor(kCellBlue);
        }
    });
}

void RoomEditor::Column_Click() {
    openLayoutDialog(std::nullopt);
}

void RoomEditor::TunnelPic_Click() {
    openLayoutDialog(kTunnelLayout);
}

void RoomEditor::ItemStashPic_Click() {
    openLayoutDialog(kItemStashLayout);
}

void RoomEditor::openLayoutDialog(std::optional<std::uint8_t> specialLayout) {
    LayoutDialog* dialog = nullptr;
    const bool ready = app_.attempt(this, [&] {
        dialog = &app_.roomSelect();
        if (specialLayout) {
            dialog->enterSpecialMode(*specialLayout);
        } else {
            dialog->enterNormalMode(layoutNumber_);
        }
    });
    if (ready) {
        dialog->exec();
    }
}

}  // namespace varnel
