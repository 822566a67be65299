/*
 * Builds the dungeon map's canvas: one button per room and one per east or south passage, all
 * placed from a MapGeometry, with the tunnel lines and a rubber band above them. Clicks, arrow
 * keys and rubber-band drags each become changes to one MapSelection. Every room and passage
 * button goes through addControl, which filters its mouse events and keeps the map's single Tab
 * stop on whichever control had the focus last. A left press, on a control or on the bare canvas,
 * starts a Band that only begins drawing once the pointer has moved past the drag distance; on
 * release, endBand selects the block of rooms it touched. Each selection change ends in
 * showSelection, which outlines the selected rooms and emits selectionChanged, usually followed by
 * roomChosen.
 */
#include "dungeonmap/map_canvas.h"

#include "dungeonmap/map_links.h"
#include "dungeonmap/map_passage_button.h"
#include "dungeonmap/map_room_button.h"
#include "romdata/check/room_sides.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRubberBand>

#include <algorithm>

namespace varnel {

namespace {

// An arrow key becomes the side it points to. Any other key yields nothing, and both callers then
// ignore the key.
std::optional<Side> sideOfArrow(int key) {
    switch (key) {
        case Qt::Key_Left:
            return Side::West;
        case Qt::Key_Right:
            return Side::East;
        case Qt::Key_Up:
            return Side::North;
        case Qt::Key_Down:
            return Side::South;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The zoom of 4 only gives geometry_ a value to start with. The setZoom(4) at the end places every
// control once all of them exist.
MapCanvas::MapCanvas(const RoomPainter& painter, const ColumnPictureLibrary& columns, QWidget* parent)
    : QWidget(parent), geometry_(4) {
    setObjectName("MapCanvas");
    setAccessibleName("Rooms");
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, kMapGround);
    setPalette(ground);

    // The click handler reads clickModifiers from the button, so Shift or Ctrl held at mouse
    // release changes how the room is selected. A click made with Space carries none, so it
    // selects the room alone.
    for (int number = 0; number < kRoomsPerSet; ++number) {
        auto* button = new MapRoomButton(number, painter, columns, this);
        connect(button, &QAbstractButton::clicked, this,
                [this, button, number] { clickRoom(number, button->clickModifiers()); });
        connect(button, &MapRoomButton::openRequested, this, &MapCanvas::openRequested);
        connect(button, &MapControl::arrowPressed, this,
                [this, number](int key, Qt::KeyboardModifiers modifiers) {
                    arrowFromRoom(number, key, modifiers);
                });
        // Focus alone updates the current room without touching the selection.
        connect(button, &MapControl::focused, this, [this, number] { current_ = number; });
        rooms_.at(static_cast<std::size_t>(number)) = button;
        addControl(button);
    }
    // Over the rooms, so that a click on a door reaches its passage.
    for (int number = 0; number < kRoomsPerSet; ++number) {
        // Buttons are made only for the east and south sides. passage() later looks a west or
        // north side up through the Passage that passageOn returns, whose side picks east_ or
        // south_. On the grid's edge passageOn returns nothing, and no button is made there.
        for (const Side side : {Side::East, Side::South}) {
            const std::optional<Passage> passage = passageOn(static_cast<std::uint8_t>(number), side);
            if (!passage) {
                continue;
            }
            auto* button = new MapPassageButton(*passage, this);
            // A click and Enter on a passage both emit the same passagePressed.
            const auto press = [this, at = *passage] { emit passagePressed(at); };
            connect(button, &QAbstractButton::clicked, this, press);
            connect(button, &MapControl::entered, this, press);
            connect(button, &MapControl::arrowPressed, this,
                    [this, at = *passage](int key, Qt::KeyboardModifiers modifiers) {
                        arrowFromPassage(at, key, modifiers);
                    });
            (side == Side::East ? east_ : south_).at(static_cast<std::size_t>(number)) = button;
            allPassages_.push_back(button);
            addControl(button);
        }
    }
    // These are made after all the buttons, so they stack above them as later children. The rubber
    // band is raised again each time it is shown.
    links_ = new MapLinks(this);
    rubberBand_ = new QRubberBand(QRubberBand::Rectangle, this);
    // Room 0 is the Tab stop until some control takes the focus.
    makeTabStop(room(0));
    setZoom(4);
}

// The filter lets the canvas see presses on its controls, so a rubber band can be started from a
// room or a passage and not only from the bare ground.
void MapCanvas::addControl(MapControl* control) {
    control->installEventFilter(this);
    connect(control, &MapControl::focused, this, [this, control] {
        makeTabStop(control);
        emit controlFocused(control);
    });
}

// The map is one stop of the Tab key: the control that had the focus last.
void MapCanvas::makeTabStop(MapControl* control) {
    // The focus may land again on the control that is already the stop. Returning here keeps its
    // focus policy as it is.
    if (control == tabStop_) {
        return;
    }
    if (tabStop_ != nullptr) {
        tabStop_->setTabStop(false);
    }
    tabStop_ = control;
    tabStop_->setTabStop(true);
}

// For a west or north side, the found passage belongs to the neighbouring room, so its own room
// and side pick the array slot.
MapPassageButton* MapCanvas::passage(int number, Side side) const {
    const std::optional<Passage> found = passageOn(static_cast<std::uint8_t>(number), side);
    if (!found) {
        return nullptr;
    }
    return (found->side == Side::East ? east_ : south_).at(found->room);
}

// Every room, passage and the tunnel lines are placed again from the new geometry. The canvas is
// fixed to the full map size.
void MapCanvas::setZoom(double zoom) {
    geometry_ = MapGeometry(zoom);
    for (int number = 0; number < kRoomsPerSet; ++number) {
        room(number)->setGeometry(geometry_.roomPlace(number));
    }
    for (MapPassageButton* button : allPassages_) {
        button->setGeometry(geometry_.passagePlace(button->passage()));
    }
    links_->setGeometryOfMap(geometry_);
    setFixedSize(geometry_.mapSize());
}

void MapCanvas::focusRoom(int number) {
    arriveAt(number, false);
}

void MapCanvas::selectAll() {
    selection_.selectAll();
    showSelection();
}

// Ctrl toggles the room and Shift extends the selection to it; otherwise the room is selected
// alone. roomChosen is emitted only if the room ends up selected, so a Ctrl+click that removes a
// room emits nothing but selectionChanged.
void MapCanvas::clickRoom(int number, Qt::KeyboardModifiers modifiers) {
    current_ = number;
    if (modifiers.testFlag(Qt::ControlModifier)) {
        selection_.toggle(number);
    } else if (modifiers.testFlag(Qt::ShiftModifier)) {
        selection_.extendTo(number);
    } else {
        selection_.selectOnly(number);
    }
    showSelection();
    if (selection_.contains(number)) {
        emit roomChosen(number);
    }
}

// Without Shift, the arrow moves to the neighbouring room and selects it alone. With Shift, the
// focus goes to the passage on that side instead. On the grid's edge nothing happens in either
// case.
void MapCanvas::arrowFromRoom(int number, int key, Qt::KeyboardModifiers modifiers) {
    const std::optional<Side> side = sideOfArrow(key);
    if (!side) {
        return;
    }
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        if (MapPassageButton* beside = passage(number, *side)) {
            // The room left from is where a selection grown by Shift starts, unless it is in one already.
            if (!selection_.contains(number)) {
                selection_.selectOnly(number);
                showSelection();
                emit roomChosen(number);
            }
            beside->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    if (const std::optional<std::uint8_t> next = neighbourRoom(static_cast<std::uint8_t>(number), *side)) {
        arriveAt(*next, false);
    }
}

// Across the passage to the room on that side; along it, to the next passage in line.
void MapCanvas::arrowFromPassage(const Passage& at, int key, Qt::KeyboardModifiers modifiers) {
    const std::optional<Side> side = sideOfArrow(key);
    if (!side) {
        return;
    }
    const bool extend = modifiers.testFlag(Qt::ShiftModifier);
    // An arrow pointing the passage's own way crosses it to the far room, and the opposite arrow
    // goes back to its own room; Shift then extends the selection instead of replacing it. A
    // sideways arrow moves to the matching passage of the room beside, and on the grid's edge it
    // does nothing.
    if (*side == at.side) {
        arriveAt(farRoom(at), extend);
        return;
    }
    if (*side == oppositeSide(at.side)) {
        arriveAt(at.room, extend);
        return;
    }
    if (const std::optional<std::uint8_t> beside = neighbourRoom(at.room, *side)) {
        if (MapPassageButton* next = passage(*beside, at.side)) {
            next->setFocus(Qt::OtherFocusReason);
        }
    }
}

// Setting the focus first runs the focused handlers, which move the Tab stop and emit
// controlFocused, before the selection changes.
void MapCanvas::arriveAt(int number, bool extend) {
    room(number)->setFocus(Qt::OtherFocusReason);
    current_ = number;
    if (extend) {
        selection_.extendTo(number);
    } else {
        selection_.selectOnly(number);
    }
    showSelection();
    emit roomChosen(number);
}

// A selected room gets an edge on each side where the grid ends or the room beside it is
// unselected, so a block is outlined only around its border. For example, with rooms 0 and 1
// selected, room 0 gets every edge except the east one.
void MapCanvas::showSelection() {
    for (int number = 0; number < kRoomsPerSet; ++number) {
        const bool selected = selection_.contains(number);
        SideFlags edges = 0;
        if (selected) {
            for (const Side side : kSides) {
                const std::optional<std::uint8_t> beside =
                    neighbourRoom(static_cast<std::uint8_t>(number), side);
                if (!beside || !selection_.contains(*beside)) {
                    edges = static_cast<SideFlags>(edges | sideFlag(side));
                }
            }
        }
        room(number)->setSelected(selected, edges);
    }
    emit selectionChanged();
}

// Only the canvas's own controls are handled. A press is recorded with its point in canvas
// coordinates, and with the room as anchor, or -1 for a passage. The press is not consumed, so the
// button still goes down.
bool MapCanvas::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<MapControl*>(watched);
    if (control == nullptr || control->parentWidget() != this) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                const auto* pressedRoom = qobject_cast<MapRoomButton*>(control);
                band_ = Band{control->mapToParent(mouse->position().toPoint()), mouse->modifiers(),
                             pressedRoom != nullptr ? pressedRoom->room() : -1, false, control};
            }
            break;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Only the control that took the press moves the band. Once the band is drawing, the
            // move is swallowed.
            if (band_ && band_->pressed == control && mouse->buttons().testFlag(Qt::LeftButton)) {
                moveBand(control->mapToParent(mouse->position().toPoint()));
                // Drawing a band, the press is no click: the control must not take it back as the pointer
                // passes over it again.
                return band_->drawing;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (band_ && band_->pressed == control && mouse->button() == Qt::LeftButton) {
                // When a band was drawn, the release is swallowed so the button emits no click. A
                // release with no band passes through and clicks as usual.
                const bool drawn = band_->drawing;
                if (drawn) {
                    endBand(control->mapToParent(mouse->position().toPoint()));
                }
                band_.reset();
                return drawn;
            }
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// A press on the bare ground records no control. This keeps it apart from bands that start on a
// button, which the event filter tracks.
void MapCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        band_ = Band{event->position().toPoint(), event->modifiers(), -1, false, nullptr};
    }
    QWidget::mousePressEvent(event);
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (band_ && band_->pressed == nullptr && event->buttons().testFlag(Qt::LeftButton)) {
        moveBand(event->position().toPoint());
    }
    QWidget::mouseMoveEvent(event);
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (band_ && band_->pressed == nullptr && event->button() == Qt::LeftButton) {
        if (band_->drawing) {
            endBand(event->position().toPoint());
        }
        band_.reset();
    }
    QWidget::mouseReleaseEvent(event);
}

void MapCanvas::moveBand(QPoint to) {
    if (!band_->drawing) {
        // Small movements under the platform's drag distance leave the press an ordinary click.
        if ((to - band_->start).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        band_->drawing = true;
        if (band_->pressed != nullptr) {
            // The pressed button is released visually, since the press is now a drag and no longer
            // a click.
            band_->pressed->setDown(false);
        }
        rubberBand_->raise();
        rubberBand_->show();
    }
    // Normalizing keeps the size positive when the pointer is dragged up or to the left of the
    // start.
    rubberBand_->setGeometry(QRect(band_->start, to).normalized());
}

void MapCanvas::endBand(QPoint at) {
    rubberBand_->hide();
    const QRect drawn = QRect(band_->start, at).normalized();
    // first and last are the lowest and highest numbered rooms the band touches, or -1 when it
    // touches none.
    int first = -1;
    int last = -1;
    for (int number = 0; number < kRoomsPerSet; ++number) {
        if (geometry_.roomPlace(number).intersects(drawn)) {
            first = first < 0 ? number : first;
            last = number;
        }
    }
    const bool add = band_->modifiers.testFlag(Qt::ControlModifier);
    // A band over no room clears the selection, unless Ctrl was held, in which case the selection
    // is left unchanged.
    if (first < 0) {
        if (!add) {
            selection_.clear();
            showSelection();
        }
        return;
    }
    // The rooms a rectangle touches make a rectangle: the first and the last in reading order are its
    // corners.
    const RoomBlock block =
        RoomBlock::spanning(static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(last));
    // The point is divided by the room pitch, then clamped into the block, so a point in a gap or
    // off the block still names a corner room. For example, with a pitch of 40 pixels, x = 85
    // gives column 2, which is then clamped into the block's columns.
    const auto corner = [&](QPoint point) {
        const int pitchX = geometry_.roomSize().width() + geometry_.gap();
        const int pitchY = geometry_.roomSize().height() + geometry_.gap();
        const int column = std::clamp(point.x() / pitchX, block.column, block.column + block.width - 1);
        const int row = std::clamp(point.y() / pitchY, block.row, block.row + block.height - 1);
        return roomAt(column, row);
    };
    // The anchor is the corner under the band's start. The focus, the current room and roomChosen
    // all go to the corner under its end.
    const int anchor = corner(band_->start);
    selection_.selectBlock(block, add, anchor);
    const int end = corner(at);
    room(end)->setFocus(Qt::MouseFocusReason);
    current_ = end;
    showSelection();
    emit roomChosen(end);
}

}  // namespace varnel
