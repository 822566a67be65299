// Moving from the room editor: to a neighbouring room, to a room by its number, and into the layout dialog
// through the room's columns or its full-room picture. Moving never saves: the room is opened afresh from the
// room-set cache, and its unsaved edits are discarded with their history.

#include "document/image_document.h"
#include "romdata/codecs.h"
#include "romdata/layout_table.h"
#include "romdata/room_set_cache.h"
#include "roomeditor/room_editor.h"
#include "widgets/messages.h"
#include "widgets/picture_box.h"

#include <QLineEdit>
#include <QPushButton>

namespace varnel {

void RoomEditor::connectControls() {
    connect(North_Button, &QPushButton::clicked, this, &RoomEditor::moveNorth);
    connect(South_Button, &QPushButton::clicked, this, &RoomEditor::moveSouth);
    connect(West_Button, &QPushButton::clicked, this, &RoomEditor::moveWest);
    connect(East_Button, &QPushButton::clicked, this, &RoomEditor::moveEast);
    connect(JumpButton, &QPushButton::clicked, this, &RoomEditor::jumpToTypedRoom);
    connect(RoomNoText, &QLineEdit::returnPressed, this, &RoomEditor::jumpToTypedRoom);
    for (PictureBox* column : Column) {
        connect(column, &PictureBox::clicked, this, [this] { emit layoutChoiceRequested(0); });
    }
    connect(TunnelPic, &PictureBox::clicked, this, [this] { emit layoutChoiceRequested(kTunnelLayout); });
    connect(ItemStashPic, &PictureBox::clicked, this,
            [this] { emit layoutChoiceRequested(kItemStashLayout); });
}

void RoomEditor::moveNorth() {
    moveTo(shownRoom_ - 16);
}

void RoomEditor::moveSouth() {
    moveTo(shownRoom_ + 16);
}

void RoomEditor::moveWest() {
    moveTo(shownRoom_ - 1);
}

void RoomEditor::moveEast() {
    moveTo(shownRoom_ + 1);
}

void RoomEditor::focusJumpBox() {
    RoomNoText->setFocus(Qt::TabFocusReason);
    // The box may have had the focus already, given back as the window came to the front.
    RoomNoText->selectAll();
}

void RoomEditor::jumpToTypedRoom() {
    const std::uint8_t room = hexToByte(RoomNoText->text().toStdString());
    if (room >= kRoomsPerSet) {
        // The room on screen stays, and the box keeps what was typed, to be corrected.
        messages_.show(this, QString::fromUtf8(kJumpNotAValidRoom));
        return;
    }
    moveTo(room);
}

void RoomEditor::moveTo(int room) {
    messages_.attempt(this, [&] { document_.openRoom(static_cast<std::int16_t>(room)); });
}

}  // namespace varnel
