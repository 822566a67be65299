#pragma once

#include "widgets/kept_open.h"

#include "romdata/room_set_cache.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

namespace varnel {

class ImageDocument;
class Messages;
class RoomCell;

// The room grid: the 128 rooms of the active room set as a 16 x 8 grid of cells, the way into the room
// editor. A click selects a room; a double-click or "Edit Room" opens it in the document. The selected room's
// cell and the cell of the room open in the room editor are green.
class RoomGrid : public QWidget, public KeptOpen {
    Q_OBJECT

public:
    RoomGrid(ImageDocument& document, const Messages& messages);

    // The index of the room last clicked, -1 when none.
    std::int16_t selectedRoom() const { return selectedRoom_; }

    RoomCell* cell(std::int16_t room) const { return cells_.at(static_cast<std::size_t>(room)); }
    QPushButton* editRoomButton() const { return EditRoomButton; }

    // Shows the grid again if the user closed it.
    void bringBack();
    // From now on the close box closes the grid for good: the editor is ending.
    void letClose() override { closing_ = true; }

signals:
    // A room has been opened in the document from the grid; its windows are wanted on the screen.
    void roomOpened(int room);
    // The user closed the grid; it is hidden, and comes back with bringBack().
    void dismissed();

protected:
    // The close box only hides the grid: it holds the selection, which the menus rely on.
    void closeEvent(QCloseEvent* event) override;

public slots:
    // Selects a room as a click on its cell does.
    void selectRoom(int room);

private slots:
    void openRoom(int room);
    void openSelectedRoom();
    void showOpenRoom();

private:
    ImageDocument& document_;
    const Messages& messages_;
    std::array<RoomCell*, kRoomsPerSet> cells_{};
    std::array<QLabel*, 24> headings_{};  // column headings 0-F, then row headings 0-7
    QPushButton* EditRoomButton = nullptr;
    std::int16_t selectedRoom_ = -1;
    std::int16_t editedRoom_ = -1;  // the room the room editor shows, whose cell this grid made green
    bool dismissed_ = false;
    bool closing_ = false;
};

inline constexpr const char* kNoRoomSelected = "No room has been selected";

}  // namespace varnel
