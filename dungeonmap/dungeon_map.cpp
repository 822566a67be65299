#include "dungeonmap/dungeon_map.h"

#include "document/image_document.h"
#include "dungeonmap/map_room_button.h"
#include "romdata/level_record.h"
#include "romdata/room_set_cache.h"
#include "widgets/messages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

constexpr int kColumns = 16;
constexpr int kRows = kRoomsPerSet / kColumns;

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    return button;
}

QSize mapSize(int zoom) {
    const QSize room = DungeonMap::roomSize(zoom);
    const int gap = DungeonMap::gap(zoom);
    return {kColumns * room.width() + (kColumns + 1) * gap, kRows * room.height() + (kRows + 1) * gap};
}

QRect roomPlace(int room, int zoom) {
    const QSize size = DungeonMap::roomSize(zoom);
    const int gap = DungeonMap::gap(zoom);
    return {gap + (room % kColumns) * (size.width() + gap), gap + (room / kColumns) * (size.height() + gap),
            size.width(), size.height()};
}

}  // namespace

DungeonMap::DungeonMap(ImageDocument& document, const Messages& messages, const ColumnPictureLibrary& columns)
    : document_(document), messages_(messages), columns_(columns) {
    setObjectName("DungeonMap");
    buildControls();
    // An image opened loads its set as well, so the set's signal covers both.
    connect(&document_, &ImageDocument::roomSetLoaded, this, &DungeonMap::readDungeon);
    connect(&document_, &ImageDocument::imageWritten, this, &DungeonMap::readDungeon);
    connect(&document_, &ImageDocument::roomChanged, this, &DungeonMap::showRoomOf);
    readDungeon();
    resize(mapSize(kFirstZoom) + QSize(40, 110));
}

DungeonMap::~DungeonMap() = default;

QSize DungeonMap::roomSize(int zoom) {
    return {static_cast<int>(std::lround(RoomPainter::kWidth * zoom / 32.0)),
            static_cast<int>(std::lround(RoomPainter::kHeight * zoom / 32.0))};
}

int DungeonMap::gap(int zoom) {
    return std::max(2, zoom / 2);
}

void DungeonMap::buildControls() {
    zoomOutButton_ = makeButton(this, "ZoomOutButton", "Zoom Out");
    zoomInButton_ = makeButton(this, "ZoomInButton", "Zoom In");
    QPushButton* fit = makeButton(this, "FitButton", "Fit to Window");
    QPushButton* save = makeButton(this, "SaveMapImageButton", "Save Map Image...");
    zoomOutButton_->setToolTip("Zoom out (Ctrl+-)");
    zoomInButton_->setToolTip("Zoom in (Ctrl++)");
    fit->setToolTip("Show the whole map (Ctrl+0)");
    connect(zoomOutButton_, &QPushButton::clicked, this, &DungeonMap::zoomOut);
    connect(zoomInButton_, &QPushButton::clicked, this, &DungeonMap::zoomIn);
    connect(fit, &QPushButton::clicked, this, &DungeonMap::fitToWindow);
    connect(save, &QPushButton::clicked, this, &DungeonMap::saveMapImage);

    // The keys work wherever the focus is in the window, on a room as on a button.
    const auto key = [this](const char* name, QList<QKeySequence> keys, void (DungeonMap::*command)()) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, command);
        addAction(action);
    };
    // Ctrl+= as well: on many keyboards "+" is Shift+= and the zoom-in key is pressed without Shift.
    key("ZoomInKey",
        QKeySequence::keyBindings(QKeySequence::ZoomIn) << QKeySequence(Qt::CTRL | Qt::Key_Equal),
        &DungeonMap::zoomIn);
    key("ZoomOutKey", QKeySequence::keyBindings(QKeySequence::ZoomOut), &DungeonMap::zoomOut);
    key("FitKey", {QKeySequence(Qt::CTRL | Qt::Key_0)}, &DungeonMap::fitToWindow);

    canvas_ = new QWidget;
    canvas_->setObjectName("MapCanvas");
    canvas_->setAccessibleName("Rooms");
    canvas_->setAutoFillBackground(true);
    QPalette ground = canvas_->palette();
    ground.setColor(QPalette::Window, kMapGround);
    canvas_->setPalette(ground);
    for (int room = 0; room < kRoomsPerSet; ++room) {
        auto* button = new MapRoomButton(room, painter_, columns_, canvas_);
        connect(button, &QAbstractButton::clicked, this, [this, room] { selectRoom(room); });
        connect(button, &MapRoomButton::openRequested, this,
                [this](int opened) { emit roomOpenRequested(document_.activeSet(), opened); });
        connect(button, &MapRoomButton::moveRequested, this, &DungeonMap::moveFrom);
        rooms_.at(static_cast<std::size_t>(room)) = button;
    }
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("MapScroll");
    scroll_->setAccessibleName("Map");
    scroll_->setWidget(canvas_);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->viewport()->installEventFilter(this);
    placeRooms();

    legend_ = new QLabel(this);
    legend_->setObjectName("MapLegend");
    legend_->setWordWrap(true);
    legend_->setText(
        "Marks: <b>E</b> entrance, <b>C</b> compass, <b>B</b> boss, <b>T</b> tunnel, <b>I</b> item stash, "
        "with the level's number. Small doors: <span style='background:black;color:white'>&nbsp;open&nbsp;"
        "</span> <span style='background:#f5cd28'>&nbsp;locked&nbsp;</span> "
        "<span style='background:#50a0eb'>&nbsp;shutters&nbsp;</span> "
        "<span style='background:#eb5023'>&nbsp;bombable&nbsp;</span> "
        "<span style='background:#b45adc'>&nbsp;fake wall&nbsp;</span>. A red frame is an error of the "
        "dungeon check, an orange one a warning; a yellow corner marks unsaved edits.");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(zoomOutButton_);
    buttons->addWidget(zoomInButton_);
    buttons->addWidget(fit);
    buttons->addStretch();
    buttons->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(scroll_, 1);
    layout->addWidget(legend_);
}

void DungeonMap::placeRooms() {
    for (int room = 0; room < kRoomsPerSet; ++room) {
        roomButton(room)->setGeometry(roomPlace(room, zoom_));
    }
    canvas_->setFixedSize(mapSize(zoom_));
    zoomInButton_->setEnabled(zoom_ < kZooms.back());
    zoomOutButton_->setEnabled(zoom_ > kZooms.front());
}

void DungeonMap::setZoom(int zoom) {
    const int chosen = std::clamp(zoom, kZooms.front(), kZooms.back());
    if (chosen == zoom_) {
        return;
    }
    zoom_ = chosen;
    placeRooms();
    // The room with the focus stays in view.
    if (selected_ != -1) {
        scroll_->ensureWidgetVisible(roomButton(selected_));
    }
}

void DungeonMap::zoomIn() {
    const auto next = std::upper_bound(kZooms.begin(), kZooms.end(), zoom_);
    if (next != kZooms.end()) {
        setZoom(*next);
    }
}

void DungeonMap::zoomOut() {
    const auto before = std::lower_bound(kZooms.begin(), kZooms.end(), zoom_);
    if (before != kZooms.begin()) {
        setZoom(*(before - 1));
    }
}

void DungeonMap::fitToWindow() {
    const QSize room = scroll_->maximumViewportSize();
    int best = kZooms.front();
    for (const int zoom : kZooms) {
        const QSize needed = mapSize(zoom);
        if (needed.width() <= room.width() && needed.height() <= room.height()) {
            best = zoom;
        }
    }
    setZoom(best);
}

bool DungeonMap::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers().testFlag(Qt::ControlModifier)) {
            const int turn = wheel->angleDelta().y();
            if (turn > 0) {
                zoomIn();
            } else if (turn < 0) {
                zoomOut();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DungeonMap::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_) {
        readDungeon();
    }
}

void DungeonMap::readDungeon() {
    if (!isVisible() && testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        stale_ = true;
        return;
    }
    stale_ = false;
    const int set = document_.activeSet();
    setWindowTitle(QString::fromUtf8(kMapTitlePrefix) + QString::fromStdString(roomSetCaption(set)));
    std::array<LayoutColumns, kLayoutCount> layouts{};
    SetLevels levels;
    std::vector<DungeonFinding> findings;
    if (document_.holdsRoomSet()) {
        // Read in full before anything is shown, so that a file that fails leaves the map as it was.
        const bool read = messages_.attempt(this, [&] {
            const ImageData image = document_.readImage();
            layouts = image.layouts;
            const auto& questLevels = image.levels.at(static_cast<std::size_t>(questOfRoomSet(set) - 1));
            for (int level = 1; level <= static_cast<int>(levels.size()); ++level) {
                if (roomSetHoldsLevel(set, level)) {
                    levels[static_cast<std::size_t>(level - 1)] =
                        questLevels[static_cast<std::size_t>(level - 1)];
                }
            }
            findings = document_.checkImage();
        });
        if (!read) {
            return;
        }
    }
    SetRecords records{};
    for (int room = 0; room < kRoomsPerSet; ++room) {
        records[static_cast<std::size_t>(room)] = document_.roomSet().room(static_cast<std::int16_t>(room));
    }
    layouts_ = layouts;
    marks_ = marksOfLevels(levels, records);
    findings_ = roomFindings(findings, set);
    for (int room = 0; room < kRoomsPerSet; ++room) {
        showRoom(room);
    }
}

RoomOnMap DungeonMap::roomOnMap(int room) const {
    RoomOnMap shown;
    if (!document_.holdsRoomSet()) {
        return shown;
    }
    const auto number = static_cast<std::int16_t>(room);
    const auto& open = document_.openRoom();
    // The room open in the room editor is shown as its windows show it, edits and all.
    const bool isOpen = open && open->set == document_.activeSet() && open->room == number;
    shown.record = isOpen ? open->record : document_.roomSet().room(number);
    shown.unsaved =
        isOpen ? document_.roomModified() : shown.record != document_.roomSet().roomOnDisk(number);
    const std::uint8_t layout = layoutNumberOf(shown.record);
    if (layout < kLayoutCount) {
        shown.codes = layouts_[layout];
    }
    shown.marks = marks_[static_cast<std::size_t>(room)];
    shown.findings = findings_[static_cast<std::size_t>(room)];
    return shown;
}

void DungeonMap::showRoom(int room) {
    roomButton(room)->showRoom(roomOnMap(room));
}

void DungeonMap::showRoomOf(int set, int room) {
    if (!stale_ && set == document_.activeSet() && room >= 0 && room < kRoomsPerSet) {
        showRoom(room);
    }
}

void DungeonMap::selectRoom(int room) {
    if (selected_ != -1) {
        roomButton(selected_)->setSelected(false);
    }
    selected_ = room;
    roomButton(room)->setSelected(true);
    emit roomSelected(room);
}

// The arrow keys stop at the edges of the grid.
void DungeonMap::moveFrom(int room, int dx, int dy) {
    const int column = room % kColumns + dx;
    const int row = room / kColumns + dy;
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) {
        return;
    }
    const int next = row * kColumns + column;
    roomButton(next)->setFocus(Qt::OtherFocusReason);
    scroll_->ensureWidgetVisible(roomButton(next));
    selectRoom(next);
}

QImage DungeonMap::mapImage() const {
    constexpr int kFullSize = kZooms.back();
    QImage image(mapSize(kFullSize), QImage::Format_RGB32);
    image.fill(kMapGround);
    QPainter painter(&image);
    for (int room = 0; room < kRoomsPerSet; ++room) {
        roomButton(room)->paintInto(painter, roomPlace(room, kFullSize));
    }
    return image;
}

bool DungeonMap::writeMapImage(const QString& path) {
    const QImage image = mapImage();
    // Written beside the file and renamed over it once whole, so that a failure leaves nothing behind.
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
    } else {
        QImageWriter writer(&file, "png");
        if (!writer.write(image)) {
            reason = writer.errorString();
            file.cancelWriting();
        } else if (!file.commit()) {
            reason = file.errorString();
        }
    }
    if (reason.isEmpty()) {
        return true;
    }
    messages_.show(this, QString("The map image could not be saved as %1: %2. Nothing was written.")
                             .arg(QDir::toNativeSeparators(path), reason));
    return false;
}

void DungeonMap::saveMapImage() {
    const QString path = QFileDialog::getSaveFileName(
        this, "Save Map Image", QString("dungeon-map-%1.png").arg(document_.activeSet()),
        "PNG images (*.png)");
    if (!path.isEmpty()) {
        writeMapImage(path);
    }
}

}  // namespace varnel
