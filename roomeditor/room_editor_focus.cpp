// Where the keyboard focus goes in the room editor when the room is drawn anew: an undo, a redo, a paste or
// a door or layout chosen can take away the very picture that had the focus.

#include "roomeditor/room_editor.h"
#include "widgets/picture_box.h"

#include <QApplication>

namespace varnel {

std::optional<RoomEditor::RoomPart> RoomEditor::focusedPart() const {
    const QWidget* focus = focusWidget();
    if (focus == nullptr) {
        return std::nullopt;
    }
    for (const Side side : kSides) {
        bool onSide = focus == walls_[sideIndex(side)];
        for (const DoorKind kind : artwork::kDoorKinds) {
            onSide = onSide || focus == doorPictures_[sideIndex(side)][doorKindIndex(kind)];
        }
        if (onSide) {
            return RoomPart{RoomPart::Kind::Side, static_cast<int>(sideIndex(side))};
        }
    }
    if (focus == TunnelPic || focus == ItemStashPic) {
        return RoomPart{RoomPart::Kind::FullRoom, coveredColumn_};
    }
    for (std::size_t i = 0; i < Column.size(); ++i) {
        if (focus == Column[i]) {
            return RoomPart{RoomPart::Kind::Column, static_cast<int>(i)};
        }
    }
    return std::nullopt;
}

void RoomEditor::keepFocusOn(const RoomPart& part) {
    // The focus in another window of the frame (the room properties, the grid) stays where the user has it.
    const QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus->window() == window() && !isAncestorOf(focus)) {
        return;
    }
    QWidget* target = nullptr;
    // A tunnel or item stash is one picture: every part of the room is in it.
    if (PictureBox* whole = !TunnelPic->isHidden()      ? TunnelPic
                            : !ItemStashPic->isHidden() ? ItemStashPic
                                                        : nullptr) {
        if (part.kind == RoomPart::Kind::Column) {
            coveredColumn_ = part.index;
        }
        target = whole;
    } else if (part.kind == RoomPart::Kind::Side) {
        target = shownOnSide(kSides[static_cast<std::size_t>(part.index)]);
    } else {
        const int column = part.kind == RoomPart::Kind::Column ? part.index : coveredColumn_;
        target = Column[static_cast<std::size_t>(column)];
    }
    // Without a window active (a dialog over it) this only chooses what gets the focus when it is again.
    if (target != nullptr && target != focusWidget()) {
        target->setFocus(Qt::OtherFocusReason);
    }
}

// The picture a side shows: its door, else its wall; none in a room without doors.
PictureBox* RoomEditor::shownOnSide(Side side) {
    for (const DoorKind kind : artwork::kDoorKinds) {
        if (!doorPicture(side, kind)->isHidden()) {
            return doorPicture(side, kind);
        }
    }
    PictureBox* wall = walls_[sideIndex(side)];
    return wall->focusPolicy() != Qt::NoFocus ? wall : nullptr;
}

// The picture clicked made way for the dialog, and the focus with it: it goes back to the side.
void RoomEditor::focusSide(Side side) {
    if (PictureBox* shown = shownOnSide(side)) {
        shown->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace varnel
