// The door and wall pictures of the room editor: a click opens the door dialog for that side.

#include "roomeditor/door_dialog.h"
#include "roomeditor/picture_box.h"
#include "roomeditor/room_editor.h"
#include "shell/application.h"

#include <QCheckBox>
#include <QRadioButton>

namespace varnel {

void RoomEditor::resetDoorDialog() {
    app_.doorSelect().clearOptions();
}

void RoomEditor::doorPicture_Click(Side side, DoorKind kind) {
    DoorDialog& dialog = app_.doorSelect();
    resetDoorDialog();
    dialog.option(kind)->setChecked(true);
    if (kind == DoorKind::FakeWall) {
        // Preset from the side's door as it stands now (as loaded, or as last chosen), so that "OK" without a
        // change keeps it.
        dialog.soundCheck()->setEnabled(true);
        dialog.soundCheck()->setChecked(doorTypeOf(dialog.door(side), side) == DoorType::FakeWallSound);
    }
    dialog.setDir(QString(QChar(sideLetter(side))));
    doorPicture(side, kind)->hide();
    dialog.exec();
    drawDoor(side);
}

void RoomEditor::wall_Click(Side side) {
    for (const DoorKind kind : artwork::kDoorKinds) {
        if (!doorPicture(side, kind)->isHidden()) {
            return;  // the door picture lies over the wall; only its own click counts
        }
    }
    DoorDialog& dialog = app_.doorSelect();
    resetDoorDialog();
    dialog.option(std::nullopt)->setChecked(true);
    dialog.setDir(QString(QChar(sideLetter(side))));
    dialog.exec();
    drawDoor(side);
}

}  // namespace varnel
