// The door and wall pictures of the room editor: a click asks the door dialog for that side's door, which
// becomes one edit of the room.

#include "document/image_document.h"
#include "roomeditor/door_dialog.h"
#include "roomeditor/room_editor.h"
#include "widgets/picture_box.h"

namespace varnel {

void RoomEditor::chooseDoor(Side side, DoorKind kind) {
    const auto& open = document_.openRoom();
    if (!open) {
        return;
    }
    if (isSpecialLayout(open->fields.layoutNumber)) {
        return;
    }
    // The picture clicked makes way for the choice; the room is drawn again from the document afterwards.
    doorPicture(side, kind)->hide();
    changeDoor(side, doorTypeOf(open->fields.door(side), side));
}

void RoomEditor::chooseWall(Side side) {
    for (const DoorKind kind : artwork::kDoorKinds) {
        if (!doorPicture(side, kind)->isHidden()) {
            return;  // the door picture lies over the wall; only its own click counts
        }
    }
    const auto& open = document_.openRoom();
    if (open && !isSpecialLayout(open->fields.layoutNumber)) {
        changeDoor(side, DoorType::Wall);
    }
}

void RoomEditor::changeDoor(Side side, DoorType current) {
    const std::optional<DoorType> chosen = doors_.choose(side, current);
    const auto& open = document_.openRoom();
    if (!open) {
        return;
    }
    if (!chosen) {
        drawDoors(open->record);
        focusSide(side);
        return;
    }
    RoomFields fields = open->fields;
    fields.setDoor(side, *chosen);
    const QString text =
        QString::fromUtf8(sideCaption(side).data(), static_cast<qsizetype>(sideCaption(side).size())) +
        " Door: " + DoorDialog::optionCaption(*chosen);
    const RoomFields before = open->fields;
    document_.editRoomFields(fields, text);
    // An "OK" that changed nothing is no edit: the side shows its door again.
    if (document_.openRoom()->fields == before) {
        drawDoors(document_.openRoom()->record);
    }
    focusSide(side);
}

}  // namespace varnel
