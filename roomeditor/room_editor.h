#pragma once

#include "artwork/door_kinds.h"
#include "romdata/room_record.h"
#include "romdata/side.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace varnel {

class Application;
class PictureBox;

// The room editor: one room of a room set drawn as the game lays it out (four walls, the twelve columns of
// its layout and a door picture on each side that has a door, or one full-room picture for the tunnel and the
// item stash), with the door dialog and the room properties window holding the rest of the room.
class RoomEditor : public QWidget {
    Q_OBJECT

public:
    explicit RoomEditor(Application& app);

    // The room set of the room on screen: it chooses the caption and the tables a save writes into.
    void setRoomSet(std::int16_t set);
    std::int16_t roomSet() const { return currentSet_; }
    // The caption for the room number `text` in the current room set.
    void setTitle(const QString& text);

    // Loads room 0-127 of the room-set cache and shows it in this window, the room properties window and the
    // door dialog. A room outside the grid throws std::out_of_range, a layout that cannot be read from the
    // image ImageError; either way nothing has changed.
    void init(std::int16_t room);
    // The room on screen; 0 before the first init.
    std::int16_t getPointer() const { return currentRoom_; }
    // Whether a room is loaded and the window has not been closed since.
    bool isOpen() const { return open_; }

    // Gives the room on screen another layout and redraws it; the doors and the room's properties stay. A
    // layout that cannot be read from the image throws ImageError, and nothing has changed.
    void changeLayout(std::uint8_t layoutNumber);
    std::uint8_t layoutNumber() const { return layoutNumber_; }

    // What the editor and its windows show of the room now, and what they showed when it was loaded: equal
    // until the user changes something.
    RoomFields shownRoom() const;
    const RoomFields& loadedRoom() const { return loaded_; }

    // "Save (Current Room only)": writes the six bytes of the room as its windows show it into the room's own
    // set in the image, then into the room-set cache if the cache holds that set, then says "Room Saved!".
    // Everything is checked and computed before the image is opened; a save that fails is reported, writes
    // nothing and leaves the cache as it was.
    void Save_Menu_Click();
    // The same bytes into the room-set cache only (when it holds the room's set), without the image or a
    // message of success. Returns whether they were stored.
    bool getAndReset();

    // Draws a side as the door dialog holds it: its door picture, or the plain wall.
    void drawDoor(Side side);

    // The full-room pictures, which the layout dialog shows too.
    PictureBox* tunnelPicture() const { return TunnelPic; }
    PictureBox* itemStashPicture() const { return ItemStashPic; }

    // Closes the window with its frame, as the close box does.
    void closeWindow();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Closing gives the room's grid cell its blue back, disables "Save (Current Room only)" and closes the
    // room properties window too.
    void closeEvent(QCloseEvent* event) override;

private slots:
    void doorPicture_Click(Side side, DoorKind kind);
    void wall_Click(Side side);
    void North_Button_Click();
    void South_Button_Click();
    void West_Button_Click();
    void East_Button_Click();
    void JumpButton_Click();
    void Column_Click();
    void TunnelPic_Click();
    void ItemStashPic_Click();

private:
    void buildRoom();
    void buildControls();
    void drawLayout();
    void drawColumns();
    void resetDoorDialog();
    void connectControls();
    // Replaces the room on screen by another room of the same set, unsaved edits and all.
    void moveTo(std::int16_t room);
    void openLayoutDialog(std::optional<std::uint8_t> specialLayout);
    // The bytes a save writes, once the exit boxes hold rooms; nothing when they do not (the user is told).
    std::optional<RoomRecord> recordToSave();
    bool storeInCache(const RoomRecord& record);
    PictureBox*& doorPicture(Side side, DoorKind kind);

    Application& app_;
    std::int16_t currentRoom_ = 0;
    std::int16_t currentSet_ = 0;
    std::uint8_t layoutNumber_ = 0;
    RoomFields loaded_;
    RoomRecord loadedRecord_;          // the room's bytes as loaded, or as last saved
    RoomRecord diskRecord_;            // the room's bytes as the image held them when read or last saved
    std::filesystem::path roomImage_;  // the image the room was read from
    bool open_ = false;                // a room is loaded and the window not closed since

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

inline constexpr const char* kRoomSaved = "Room Saved!";
inline constexpr const char* kJumpNotAValidRoom = "Not a valid room number";
// %1: the image the room on screen was read from; %2: the image open now.
inline constexpr const char* kRoomOfAnotherImage =
    "The room on screen was read from %1, not from the image open now, %2. Nothing was saved. "
    "Choose a room set under Editor > Select Set to read the rooms of %2.";

// The caption before the first room: the room set and room are not known yet.
inline constexpr const char* kRoomEditorBlankTitle = "Room Editor: # Quest, Dungeon #-#, Room ##";

}  // namespace varnel
