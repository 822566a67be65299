#pragma once

#include "artwork/door_kinds.h"
#include "artwork/room_painter.h"
#include "romdata/layout_table.h"
#include "romdata/room_record.h"
#include "romdata/side.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace varnel {

class ColumnPictureLibrary;
class DoorDialog;
class ImageDocument;
class Messages;
class PictureBox;

// The room editor: the room open in the document, drawn as the game lays it out (four walls, the twelve
// columns of its layout and a door picture on each side that has a door, or one full-room picture for the
// tunnel and the item stash). A click on a door or wall changes that side's door through the door dialog; the
// direction buttons and the jump box open another room; a click on the columns asks for the layout dialog.
class RoomEditor : public QWidget {
    Q_OBJECT

public:
    RoomEditor(ImageDocument& document, const Messages& messages, const ColumnPictureLibrary& pictures,
               DoorDialog& doors);

    // The caption of a room of a room set 1-4: "Room Editor: 2nd Quest, Dungeon 1-6, Room 1A".
    static QString caption(int set, std::int16_t room);

    // Puts the keyboard in "Jump to room", its number selected as Tab leaves it, so that a number typed
    // replaces it: where the user goes on from a room just opened.
    void focusJumpBox();
    // The room at its one size; on a screen too small for it the window may be smaller and scrolls.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user clicked the room's columns (0), or its tunnel (0x3E) or item-stash (0x3F) picture.
    void layoutChoiceRequested(std::uint8_t specialLayout);
    // The user closed the window.
    void closing();

protected:
    // Draws the room under the pictures of its canvas.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void chooseDoor(Side side, DoorKind kind);
    void chooseWall(Side side);
    void moveNorth();
    void moveSouth();
    void moveWest();
    void moveEast();
    void jumpToTypedRoom();
    void showOpenRoom();

private:
    void buildRoom();
    void buildControls();
    void paintRoom(QPaintEvent* event);
    void connectControls();
    void drawLayout(const RoomRecord& record);
    void drawDoors(const RoomRecord& record);
    void moveTo(int room);
    // Asks the door dialog for the door of `side`, then makes it the room's.
    void changeDoor(Side side, DoorType current);
    PictureBox*& doorPicture(Side side, DoorKind kind);
    void setKeyboardOrder();
    // Gives the focus to what a side shows now: its door, else its wall.
    void focusSide(Side side);
    PictureBox* shownOnSide(Side side);

    // A part of the room that can hold the keyboard focus, whatever picture it shows at the moment: a side
    // (its door or its wall), a column, or the whole room of a tunnel or item stash.
    struct RoomPart {
        enum class Kind { Side, Column, FullRoom };
        Kind kind = Kind::Side;
        int index = 0;  // the side's index, or the column's
    };
    // The part whose picture holds the window's focus, if one does.
    std::optional<RoomPart> focusedPart() const;
    // After the room was drawn anew: the focus goes to the picture the part shows now, so that it never falls
    // through to a control beyond the room (a direction button, whose Space would leave the room).
    void keepFocusOn(const RoomPart& part);

    ImageDocument& document_;
    const Messages& messages_;
    const ColumnPictureLibrary& pictures_;
    DoorDialog& doors_;
    int shownSet_ = 0;
    std::int16_t shownRoom_ = -1;  // the room drawn, -1 before the first
    RoomRecord drawnRecord_;       // its bytes, modified mark and layout columns as drawn
    bool drawnModified_ = false;
    LayoutColumns drawnCodes_{};
    int coveredColumn_ = 0;  // the column the focus left for a full-room picture, to go back to
    RoomPainter roomPainter_;

    QScrollArea* scroll_ = nullptr;
    QWidget* room_ = nullptr;  // every control at its place in the room, under the scroll area
    PictureBox* ItemStashPic = nullptr;
    PictureBox* TunnelPic = nullptr;
    std::array<std::array<PictureBox*, 5>, 4> doorPictures_{};  // by side, then door kind
    QPushButton* North_Button = nullptr;
    QPushButton* South_Button = nullptr;
    QPushButton* West_Button = nullptr;
    QPushButton* East_Button = nullptr;
    QPushButton* JumpButton = nullptr;
    QLineEdit* RoomNoText = nullptr;
    QLabel* lblJumpTo = nullptr;
    std::array<PictureBox*, 4> walls_{};  // N_Wall, S_Wall, E_Wall, W_Wall by side
    std::array<PictureBox*, 12> Column{};
};

// The room editor's client area, where every picture and control has its place.
inline constexpr QSize kRoomEditorSize(642, 472);

inline constexpr const char* kRoomSaved = "Room Saved!";
inline constexpr const char* kJumpNotAValidRoom = "Not a valid room number";

// The caption before the first room: the room set and room are not known yet.
inline constexpr const char* kRoomEditorBlankTitle = "Room Editor: # Quest, Dungeon #-#, Room ##";

}  // namespace varnel
