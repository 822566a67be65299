#include "roommap/room_grid.h"

#include "levels/level_dialog.h"
#include "romdata/codecs.h"
#include "romdata/image_access.h"
#include "romdata/level_record.h"
#include "roommap/room_cell.h"
#include "shell/application.h"
#include "shell/image_path_window.h"
#include "shell/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace varnel {

namespace {

constexpr int kColumns = 16;
constexpr int kRows = kRoomsPerSet / kColumns;
constexpr int kCellSize = 17;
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

RoomGrid::RoomGrid(Application& app) : app_(app) {
    setObjectName("editorMain");
    setWindowTitle("Dungeon Room Selector");
    setFixedSize(454, 280);

    for (int room = 0; room < kRoomsPerSet; ++room) {
        auto* cell = new RoomCell(this);
        cell->setObjectName(QString("Rm(%1)").arg(room));
        cell->setGeometry(kGridLeft + kPitch * (room % kColumns), kGridTop + kPitch * (room / kColumns),
                          kCellSize, kCellSize);
        connect(cell, &RoomCell::clicked, this, [this, room] { Rm_Click(room); });
        connect(cell, &RoomCell::doubleClicked, this, [this, room] { Rm_DblClick(room); });
        Rm.at(static_cast<std::size_t>(room)) = cell;
    }
    for (int column = 0; column < kColumns; ++column) {
        QLabel* heading = makeHeading(this, column, QString::number(column, 16).toUpper(), "Column heading");
        heading->setGeometry(kGridLeft + kPitch * column, 8, kCellSize, kCellSize);
        Label.at(static_cast<std::size_t>(column)) = heading;
    }
    for (int row = 0; row < kRows; ++row) {
        QLabel* heading = makeHeading(this, kColumns + row, QString::number(row), "Row heading");
        heading->setGeometry(16, kGridTop + kPitch * row, kCellSize, kCellSize);
        Label.at(static_cast<std::size_t>(kColumns + row)) = heading;
    }
    EditRoomButton = new QPushButton("Edit Room", this);
    EditRoomButton->setObjectName("EditRoomButton");
    EditRoomButton->setGeometry(192, 240, 65, 25);
    connect(EditRoomButton, &QPushButton::clicked, this, &RoomGrid::EditRoomButton_Click);

    EditRoomButton->setEnabled(false);
    cache_.setRoomSet(1);
    for (int room = 0; room < kRoomsPerSet; ++room) {
        const QString number = QString::fromStdString(byteToHex(static_cast<std::uint8_t>(room)));
        Rm.at(static_cast<std::size_t>(room))->setToolTip(number);
        Rm.at(static_cast<std::size_t>(room))->setAccessibleName("Room " + number);
    }
    app_.mainWindow().saveMenu()->setEnabled(true);
    selectedRoom_ = -1;
}

bool RoomGrid::loadRoomSet(std::int16_t set) {
    ImagePathWindow& rom = app_.romHolder();
    if (!rom.isRomOpen()) {
        cache_.setRoomSet(set);
        return true;
    }
    RoomSetCache loaded = cache_;
    loaded.setRoomSet(set);
    if (!app_.attempt(this, [&] { loaded.load(rom.romPath()); })) {
        return false;
    }
    cache_ = loaded;
    loadedImage_ = rom.romPath();
    app_.roomSetLoaded();
    return true;
}

bool RoomGrid::holdsRoomSetOf(const std::filesystem::path& image) const {
    return cache_.holdsRoomSet() && !loadedImage_.empty() && loadedImage_ == image;
}

QString RoomGrid::roomSetUnreadMessage(const std::filesystem::path& image, const char* consequence) const {
    // One arg() for all, so that a "%" in a file name is never taken for a place of the text.
    const QString set = QString::number(cache_.roomSet());
    if (cache_.holdsRoomSet() && !loadedImage_.empty()) {
        return QString::fromUtf8(kRoomSetOfAnotherImage)
            .arg(set, pathText(image), QString::fromUtf8(consequence), pathText(loadedImage_));
    }
    return QString::fromUtf8(kRoomSetNotRead).arg(set, pathText(image), QString::fromUtf8(consequence));
}

void RoomGrid::Rm_Click(int room) {
    if (!app_.romHolder().isRomOpen()) {
        return;
    }
    if (selectedRoom_ != -1) {
        cell(selectedRoom_)->setColor(kCellBlue);
    }
    cell(static_cast<std::int16_t>(room))->setColor(kCellGreen);
    selectedRoom_ = static_cast<std::int16_t>(room);
}

void RoomGrid::Rm_DblClick(int room) {
    if (!app_.romHolder().isRomOpen()) {
        return;
    }
    app_.openRoomEditor(cache_.roomSet(), static_cast<std::int16_t>(room));
}

void RoomGrid::EditRoomButton_Click() {
    if (selectedRoom_ == -1) {
        app_.tell(this, QString::fromUtf8(kNoRoomSelected));
        return;
    }
    Rm_DblClick(selectedRoom_);
}

void RoomGrid::LP_Load(std::int16_t level) {
    const std::int16_t set = cache_.roomSet();
    if (!roomSetHoldsLevel(set, level)) {
        app_.tell(this, QString::fromUtf8(kLevelNotInRoomSet).arg(level));
        return;
    }
    const LevelId shown{set <= 2 ? 1 : 2, level};
    // Read before any window changes: a record that cannot be read shows nothing but the reason.
    LevelRecord record;
    if (!app_.attempt(
            this, [&] { record = readLevelRecord(app_.romHolder().romPath(), shown.quest, shown.level); })) {
        return;
    }
    LevelDialog& dialog = app_.levelProperties();
    dialog.load(shown, record);
    dialog.exec();
}

void RoomGrid::bringBack() {
    if (dismissed_) {
        dismissed_ = false;
        app_.showChild(this);
    }
}

void RoomGrid::closeEvent(QCloseEvent* event) {
    if (app_.exiting()) {
        event->accept();
        return;
    }
    event->ignore();
    dismissed_ = true;
    if (QWidget* frame = parentWidget()) {
        frame->hide();
    }
}

}  // namespace varnel
