/*
 * Lays out one cell per room of a set in rows of kColumns, with hex column headings, decimal row
 * headings and an Edit Room button, in a fixed-size window. A click selects a room, and a
 * double-click or the button opens it through the document; both work only while an image is open.
 * Two cells can be green at once: selectedRoom_, set by clicks, and editedRoom_, which follows the
 * document's roomChanged signal. Closing only hides the grid and its parent frame until bringBack,
 * unless letClose has been called.
 */
#include "roommap/room_grid.h"

#include "document/image_document.h"
#include "romdata/codecs.h"
#include "romdata/room_set_cache.h"
#include "widgets/messages.h"
#include "widgets/room_cell.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace varnel {

namespace {

constexpr int kColumns = 16;
constexpr int kRows = kRoomsPerSet / kColumns;
constexpr int kCellSize = 17;
// The step from one cell's corner to the next: 24 minus the 17-pixel cell leaves a 7-pixel gap.
constexpr int kPitch = 24;
constexpr int kGridLeft = 40;
constexpr int kGridTop = 32;

QLabel* makeHeading(QWidget* parent, int index, const QString& text, const QString& description) {
    auto* heading = new QLabel(text, parent);
    heading->setObjectName(QString("Label(%1)").arg(index));
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSize(12);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    heading->setAccessibleDescription(description);
    return heading;
}

}  // namespace

RoomGrid::RoomGrid(ImageDocument& document, const Messages& messages)
    : document_(document), messages_(messages) {
    setObjectName("editorMain");
    setWindowTitle("Dungeon Room Selector");
    setFixedSize(454, 280);

    for (int room = 0; room < kRoomsPerSet; ++room) {
        auto* cell = new RoomCell(this);
        cell->setObjectName(QString("Rm(%1)").arg(room));
        // Room 35, for one: column 35 % 16 = 3 and row 35 / 16 = 2, so its corner is at (40 + 72,
        // 32 + 48) = (112, 80).
        cell->setGeometry(kGridLeft + kPitch * (room % kColumns), kGridTop + kPitch * (room / kColumns),
                          kCellSize, kCellSize);
        const QString number = QString::fromStdString(byteToHex(static_cast<std::uint8_t>(room)));
        cell->setToolTip(number);
        cell->setAccessibleName("Room " + number);
        cell->setAccessibleDescription(
            "Space selects the room, Enter opens it in the room editor. The arrow keys go to the rooms "
            "around it.");
        connect(cell, &RoomCell::clicked, this, [this, room] { selectRoom(room); });
        connect(cell, &RoomCell::doubleClicked, this, [this, room] { openRoom(room); });
        cells_.at(static_cast<std::size_t>(room)) = cell;
    }
    for (int column = 0; column < kColumns; ++column) {
        // Base 16 in upper case, so column 10 is headed A.
        QLabel* heading = makeHeading(this, column, QString::number(column, 16).toUpper(), "Column heading");
        heading->setGeometry(kGridLeft + kPitch * column, 8, kCellSize, kCellSize);
        headings_.at(static_cast<std::size_t>(column)) = heading;
    }
    for (int row = 0; row < kRows; ++row) {
        // Row headings follow the column headings in headings_ and in the Label(n) names, so row 0
        // is Label(16).
        QLabel* heading = makeHeading(this, kColumns + row, QString::number(row), "Row heading");
        heading->setGeometry(16, kGridTop + kPitch * row, kCellSize, kCellSize);
        headings_.at(static_cast<std::size_t>(kColumns + row)) = heading;
    }
    EditRoomButton = new QPushButton("Edit Room", this);
    EditRoomButton->setObjectName("EditRoomButton");
    EditRoomButton->setGeometry(192, 240, 65, 25);
    // Off until an image is open; the imageOpened connection below turns it on.
    EditRoomButton->setEnabled(document_.isOpen());
    connect(EditRoomButton, &QPushButton::clicked, this, &RoomGrid::openSelectedRoom);

    connect(&document_, &ImageDocument::imageOpened, EditRoomButton,
            [this] { EditRoomButton->setEnabled(true); });
    connect(&document_, &ImageDocument::roomChanged, this, &RoomGrid::showOpenRoom);
}

void RoomGrid::selectRoom(int room) {
    if (!document_.isOpen()) {
        return;
    }
    // The previous choice goes back to blue first, even when that cell is also green for the room
    // editor's room.
    if (selectedRoom_ != -1) {
        cell(selectedRoom_)->setColor(kCellBlue);
    }
    cell(static_cast<std::int16_t>(room))->setColor(kCellGreen);
    selectedRoom_ = static_cast<std::int16_t>(room);
}

void RoomGrid::openRoom(int room) {
    if (!document_.isOpen()) {
        return;
    }
    // The cell turns green and roomOpened is emitted only when attempt reports that the document
    // opened the room.
    if (messages_.attempt(this, [&] { document_.openRoom(static_cast<std::int16_t>(room)); })) {
        // Opened again, a room's cell is green again even if a click made it blue meanwhile.
        cell(static_cast<std::int16_t>(room))->setColor(kCellGreen);
        emit roomOpened(room);
    }
}

void RoomGrid::openSelectedRoom() {
    if (selectedRoom_ == -1) {
        messages_.show(this, QString::fromUtf8(kNoRoomSelected));
        return;
    }
    openRoom(selectedRoom_);
}

// The cell of the room the room editor shows is green while it shows it; the cell it showed before turns
// blue, selected or not.
void RoomGrid::showOpenRoom() {
    const auto& open = document_.openRoom();
    // With no room open, -1 stands for none: the old cell turns blue and no cell turns green.
    const std::int16_t shown = open ? open->room : std::int16_t{-1};
    if (shown == editedRoom_) {
        return;
    }
    if (editedRoom_ != -1) {
        cell(editedRoom_)->setColor(kCellBlue);
    }
    if (shown != -1) {
        cell(shown)->setColor(kCellGreen);
    }
    editedRoom_ = shown;
}

void RoomGrid::bringBack() {
    if (dismissed_) {
        dismissed_ = false;
        // The frame hidden by closeEvent is shown before the grid itself.
        if (QWidget* frame = parentWidget()) {
            frame->show();
        }
        show();
    }
}

void RoomGrid::closeEvent(QCloseEvent* event) {
    // After letClose the event is accepted and the grid really closes.
    if (closing_) {
        event->accept();
        return;
    }
    // Ignored, so the widget stays alive with its selection; dismissed_ lets bringBack undo the
    // hiding.
    event->ignore();
    dismissed_ = true;
    if (QWidget* frame = parentWidget()) {
        frame->hide();
    }
    emit dismissed();
}

}  // namespace varnel
