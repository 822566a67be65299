#pragma once

#include "dungeonmap/map_geometry.h"
#include "dungeonmap/map_selection.h"
#include "romdata/check/passage_pairing.h"

#include <QColor>
#include <QPoint>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QRubberBand;

namespace varnel {

// Between the rooms: darker than any wall, so that each room stands out.
inline const QColor kMapGround(24, 24, 28);

class ColumnPictureLibrary;
class MapControl;
class MapLinks;
class MapPassageButton;
class MapRoomButton;
class RoomPainter;

// The rooms and passages of the dungeon map in their places, the tunnels' lines over them, and what the user
// selects among them. It owns the ways of moving about: the arrow keys go from room to room, Shift with an
// arrow to the passage on that side and on to the room beyond, growing the selection from its anchor; a click
// selects, Shift+click extends, Ctrl+click adds, a rubber band drawn from anywhere selects a rectangle.
class MapCanvas : public QWidget {
    Q_OBJECT

public:
    MapCanvas(const RoomPainter& painter, const ColumnPictureLibrary& columns, QWidget* parent = nullptr);

    MapRoomButton* room(int room) const { return rooms_.at(static_cast<std::size_t>(room)); }
    // The passage on that side of the room, or null on the edge of the grid.
    MapPassageButton* passage(int room, Side side) const;
    const std::vector<MapPassageButton*>& passages() const { return allPassages_; }
    MapLinks* links() const { return links_; }

    const MapGeometry& geometry() const { return geometry_; }
    void setZoom(double zoom);

    const MapSelection& selection() const { return selection_; }
    void selectAll();
    // The room the keyboard is on, or was on last: where a paste goes.
    int currentRoom() const { return current_; }
    // Moves the keyboard focus to a room, selecting it alone.
    void focusRoom(int room);

signals:
    // The user selected this room, by itself or as the last of several.
    void roomChosen(int room);
    void openRequested(int room);
    void passagePressed(const Passage& passage);
    void selectionChanged();
    // A room or passage took the keyboard focus: it is wanted in view.
    void controlFocused(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void addControl(MapControl* control);
    void makeTabStop(MapControl* control);
    void clickRoom(int room, Qt::KeyboardModifiers modifiers);
    void arrowFromRoom(int room, int key, Qt::KeyboardModifiers modifiers);
    void arrowFromPassage(const Passage& passage, int key, Qt::KeyboardModifiers modifiers);
    void arriveAt(int room, bool extend);
    void showSelection();
    void beginBand(QPoint at, Qt::KeyboardModifiers modifiers, int anchor);
    void moveBand(QPoint to);
    void endBand(QPoint at);

    MapGeometry geometry_;
    std::array<MapRoomButton*, kRoomsPerSet> rooms_{};
    std::array<MapPassageButton*, kRoomsPerSet> east_{};
    std::array<MapPassageButton*, kRoomsPerSet> south_{};
    std::vector<MapPassageButton*> allPassages_;
    MapLinks* links_ = nullptr;
    MapControl* tabStop_ = nullptr;
    MapSelection selection_;
    int current_ = 0;

    // A press that may become a rubber band once the pointer moves far enough.
    struct Band {
        QPoint start;  // in the canvas
        Qt::KeyboardModifiers modifiers;
        int anchor = -1;
        bool drawing = false;
        MapControl* pressed = nullptr;
    };
    std::optional<Band> band_;
    QRubberBand* rubberBand_ = nullptr;
};

}  // namespace varnel
