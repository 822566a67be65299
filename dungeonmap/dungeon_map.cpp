/*
 * Builds the dungeon map window and keeps it in step with the document. The constructor lays out
 * the zoom buttons, a level chooser, a save button, the scrolled MapCanvas and a legend. It then
 * connects the document's signals, so that loading a set or writing the image rereads the dungeon,
 * and a changed room is redrawn. Every zoom path, whether a button, a key, Ctrl+wheel or
 * fitToWindow, ends in setZoom, which clamps the value and passes it to the canvas. readDungeon
 * puts layouts, level records and check findings into the members only once all of them were read,
 * and it defers the read while the window is hidden.
 */
#include "dungeonmap/dungeon_map.h"

#include "document/image_document.h"
#include "dungeonmap/map_room_button.h"
#include "romdata/level_record.h"
#include "romdata/room_set_cache.h"
#include "widgets/messages.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace varnel {

namespace {

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    return button;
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
    // The window's first size is the map's size at the first zoom plus a fixed margin.
    resize(MapGeometry(kFirstZoom).mapSize() + QSize(40, 130));
}

DungeonMap::~DungeonMap() = default;

QSize DungeonMap::roomSize(double zoom) {
    return MapGeometry(zoom).roomSize();
}

int DungeonMap::gap(double zoom) {
    return MapGeometry(zoom).gap();
}

MapRoomButton* DungeonMap::roomButton(int room) const {
    return canvas_->room(room);
}

void DungeonMap::buildControls() {
    // Made in the order they are shown, which is the order of the Tab key.
    zoomOutButton_ = makeButton(this, "ZoomOutButton", "Zoom Out");
    zoomInButton_ = makeButton(this, "ZoomInButton", "Zoom In");
    QPushButton* fit = makeButton(this, "FitButton", "Fit to Window");
    zoomOutButton_->setToolTip("Zoom out (Ctrl+-)");
    zoomInButton_->setToolTip("Zoom in (Ctrl++)");
    fit->setToolTip("Show the whole map (Ctrl+0)");
    connect(zoomOutButton_, &QPushButton::clicked, this, &DungeonMap::zoomOut);
    connect(zoomInButton_, &QPushButton::clicked, this, &DungeonMap::zoomIn);
    connect(fit, &QPushButton::clicked, this, &DungeonMap::fitToWindow);
    levelChooser_ = new QComboBox(this);
    levelChooser_->setObjectName("LevelChooser");
    levelChooser_->setAccessibleName("Level");
    levelChooser_->setToolTip("Show one level of the set, the other rooms dimmed, or all of them");
    auto* levelLabel = new QLabel("&Level:", this);
    levelLabel->setObjectName("LevelLabel");
    levelLabel->setBuddy(levelChooser_);
    connect(levelChooser_, &QComboBox::currentIndexChanged, this, &DungeonMap::showLevelLook);
    QPushButton* save = makeButton(this, "SaveMapImageButton", "Save Map Image...");
    connect(save, &QPushButton::clicked, this, &DungeonMap::saveMapImage);

    // The keys work wherever the focus is in the window, on a room as on a button.
    const auto key = [this](const char* name, QList<QKeySequence> keys, auto command) {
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
    // Ctrl+A selects every room on the canvas, wherever the focus is in the window.
    key("SelectAllRoomsKey", {QKeySequence::SelectAll}, [this] { canvas_->selectAll(); });

    // The canvas is made without a parent; setWidget below hands it to the scroll area, which owns
    // it from then on.
    canvas_ = new MapCanvas(painter_, columns_);
    connect(canvas_, &MapCanvas::roomChosen, this, &DungeonMap::roomSelected);
    connect(canvas_, &MapCanvas::openRequested, this,
            [this](int room) { emit roomOpenRequested(document_.activeSet(), room); });
    connect(canvas_, &MapCanvas::passagePressed, this, &DungeonMap::askPassageKind);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("MapScroll");
    scroll_->setAccessibleName("Map");
    // The rooms are the map's stop of the Tab key; the area around them is none.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidget(canvas_);
    scroll_->setAlignment(Qt::AlignCenter);
    // The viewport's events come to eventFilter, where Ctrl+wheel zooms instead of scrolling.
    scroll_->viewport()->installEventFilter(this);
    connect(canvas_, &MapCanvas::controlFocused, this,
            [this](QWidget* control) { scroll_->ensureWidgetVisible(control, 0, 0); });
    // setZoom uses both zoom buttons and the canvas, so it must run after all three are made.
    setZoom(kFirstZoom);

    legend_ = new QLabel(this);
    legend_->setObjectName("MapLegend");
    legend_->setWordWrap(true);
    legend_->setText(
        "Each level's rooms, as far as its entrance reaches, are outlined in its colour; a line of that "
        "colour "
        "joins the two exits of each of its tunnels. Marks: <b>E</b> entrance, <b>C</b> compass, "
        "<b>B</b> boss, <b>T</b> tunnel, <b>I</b> item stash, with the level's number. Small doors: "
        "<span style='background:black;color:white'>&nbsp;open&nbsp;</span> "
        "<span style='background:#f5cd28'>&nbsp;locked&nbsp;</span> "
        "<span style='background:#50a0eb'>&nbsp;shutters&nbsp;</span> "
        "<span style='background:#eb5023'>&nbsp;bombable&nbsp;</span> "
        "<span style='background:#b45adc'>&nbsp;fake wall&nbsp;</span>. A red frame is an error of the "
        "dungeon check, an orange one a warning; a yellow corner marks unsaved edits; a green frame the "
        "rooms "
        "selected. Click a door, or press Shift and an arrow, for the passage between two rooms.");

    // Two rows, so that the map can be narrow beside the grid on a small screen.
    auto* zooms = new QHBoxLayout;
    zooms->addWidget(zoomOutButton_);
    zooms->addWidget(zoomInButton_);
    zooms->addWidget(fit);
    zooms->addStretch();
    auto* levelAndSave = new QHBoxLayout;
    levelAndSave->addWidget(levelLabel);
    levelAndSave->addWidget(levelChooser_);
    levelAndSave->addStretch();
    levelAndSave->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(zooms);
    layout->addLayout(levelAndSave);
    layout->addWidget(scroll_, 1);
    layout->addWidget(legend_);
}

void DungeonMap::setZoom(double zoom) {
    // The zoom is clamped to 0.5..32: asking for 64 gives 32, and 0.1 gives 0.5. Zoom Out is
    // disabled at or below 2, because no step lies below 2.
    const double chosen = std::clamp(zoom, kSmallestFit, kZooms.back());
    zoomInButton_->setEnabled(chosen < kZooms.back());
    zoomOutButton_->setEnabled(chosen > kZooms.front());
    // zoom_ already starts at kFirstZoom, so the canvas's own zoom is checked too. The first call
    // from buildControls therefore still reaches the canvas.
    if (chosen == zoom_ && canvas_->geometry().zoom() == chosen) {
        return;
    }
    zoom_ = chosen;
    canvas_->setZoom(zoom_);
    // The room with the focus stays in view.
    scroll_->ensureWidgetVisible(canvas_->room(canvas_->currentRoom()), 0, 0);
}

void DungeonMap::zoomIn() {
    // upper_bound gives the first step strictly above the zoom: a fitted 5.3 goes to 6, and 6 goes
    // to 8.
    const auto next = std::upper_bound(kZooms.begin(), kZooms.end(), zoom_);
    if (next != kZooms.end()) {
        setZoom(*next);
    }
}

void DungeonMap::zoomOut() {
    // lower_bound gives the first step not below the zoom, and the step before it is strictly
    // smaller: both 5.3 and 6 go to 4.
    const auto before = std::lower_bound(kZooms.begin(), kZooms.end(), zoom_);
    if (before != kZooms.begin()) {
        setZoom(*(before - 1));
    }
}

void DungeonMap::fitToWindow() {
    // This is the viewport's size with no scroll bars, which is the space the whole map must fit.
    const QSize space = scroll_->maximumViewportSize();
    const auto fits = [&](double zoom) {
        const QSize needed = MapGeometry(zoom).mapSize();
        return needed.width() <= space.width() && needed.height() <= space.height();
    };
    // When even the smallest fit is too large, it is taken anyway and the scroll bars show the
    // rest.
    double best = kSmallestFit;
    if (fits(kZooms.back())) {
        best = kZooms.back();
    } else if (fits(kSmallestFit)) {
        // The map's size grows with the zoom by whole pixels: the largest zoom that fits lies where the next
        // pixel no longer does.
        double low = kSmallestFit;
        double high = kZooms.back();
        // low always fits and high never does, since the first check failed. Forty-eight halvings
        // shrink the 31.5-wide range far below the change that adds one pixel.
        for (int step = 0; step < 48; ++step) {
            const double middle = (low + high) / 2;
            (fits(middle) ? low : high) = middle;
        }
        best = low;
    }
    setZoom(best);
}

bool DungeonMap::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers().testFlag(Qt::ControlModifier)) {
            // Only the vertical turn counts. A Ctrl+wheel event with no vertical turn is still
            // consumed, so it does not scroll the map either.
            const int turn = wheel->angleDelta().y();
            if (turn > 0) {
                zoomIn();
            } else if (turn < 0) {
                zoomOut();
            }
            return true;
        }
    }
    // Every other event goes on as usual.
    return QWidget::eventFilter(watched, event);
}

void DungeonMap::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A read deferred while the window was hidden is done now, before the window first draws.
    if (stale_) {
        readDungeon();
    }
    // The first time, the whole map in view, as large as the window lets it be.
    if (!fitted_) {
        fitted_ = true;
        // The layout is activated first so that the scroll area has its real size when fitToWindow
        // measures it.
        layout()->activate();
        fitToWindow();
    }
}

void DungeonMap::readDungeon() {
    // The attribute is set only after show or hide has been called. The constructor's read, made
    // before any show, therefore happens at once, while a map hidden later only marks itself stale
    // until showEvent.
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
    // With no room set held, the map shows empty layouts, no levels and no findings.
    if (document_.holdsRoomSet()) {
        // Read in full before anything is shown, so that a file that fails leaves the map as it was.
        const bool read = messages_.attempt(this, [&] {
            const ImageData image = document_.readImage();
            layouts = image.layouts;
            // Quest numbers count from 1, hence the minus one; at() checks the index rather than
            // reading past the levels.
            const auto& questLevels = image.levels.at(static_cast<std::size_t>(questOfRoomSet(set) - 1));
            for (int level = 1; level <= static_cast<int>(levels.size()); ++level) {
                // Levels the set does not hold keep their default value in `levels`.
                if (roomSetHoldsLevel(set, level)) {
                    levels[static_cast<std::size_t>(level - 1)] =
                        questLevels[static_cast<std::size_t>(level - 1)];
                }
            }
            findings = document_.checkImage();
        });
        if (!read) {
            // After a failed read nothing below runs, so layouts_, levels_ and findings_ keep the
            // last good read.
            return;
        }
    }
    layouts_ = layouts;
    levels_ = levels;
    // Only the findings that belong to rooms of this set are kept, per room.
    findings_ = roomFindings(findings, set);
    // The chooser is filled before showRooms, which draws the rooms as the chosen level look
    // demands.
    fillLevelChooser();
    showRooms();
}

}  // namespace varnel
