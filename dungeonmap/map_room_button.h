#pragma once

#include "dungeonmap/map_control.h"
#include "dungeonmap/map_rooms.h"
#include "romdata/check/room_sides.h"

#include <QImage>

class QPainter;

namespace varnel {

class ColumnPictureLibrary;
class RoomPainter;

// One room of the dungeon map: its picture as the room editor draws it, outlined in its level's colour where
// the level ends, with the marks of the levels that name it, the frame of the check's findings and the corner
// of unsaved edits over it. A button for the keyboard and for screen readers: a click or Space selects it, a
// double-click or Enter opens it. Its picture is drawn once per look and size and kept, so that the map draws
// again only the rooms that changed.
class MapRoomButton : public MapControl {
    Q_OBJECT

public:
    MapRoomButton(int room, const RoomPainter& painter, const ColumnPictureLibrary& columns, QWidget* parent);

    int room() const { return room_; }
    const RoomOnMap& shown() const { return shown_; }
    // Shows the room so; what it showed already is not drawn again. Returns whether anything changed.
    bool showRoom(const RoomOnMap& shown);
    // Selected, the room says so to screen readers and draws the selection's frame along `edges`, the sides
    // where the selection ends.
    void setSelected(bool selected, SideFlags edges);
    bool isSelected() const { return selected_; }
    SideFlags selectionEdges() const { return selectionEdges_; }
    // The sides whose neighbour belongs to other levels (or that lie on the grid's edge), outlined in the
    // level's colour; dimmed, the room is not in the level chosen on the tool bar.
    void setLevelLook(SideFlags levelEdges, bool dimmed);
    SideFlags levelEdges() const { return levelEdges_; }
    bool isDimmed() const { return dimmed_; }
    // Lets go of the kept picture, so that the next paint draws the room anew.
    void forgetPicture() { picture_ = QImage(); }
    // How many times the room's picture has been drawn: each change of its look or size draws it once.
    int pictureDraws() const { return pictureDraws_; }

    // Draws the room with its tints and marks into `target`, in the painter's pixels, for a picture of the
    // whole map; the selection and the focus, which belong to the window, are left out.
    void paintInto(QPainter& painter, const QRect& target) const;

    QSize sizeHint() const override { return size(); }

signals:
    // A double-click or Enter: the room is wanted in the room editor.
    void openRequested(int room);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void paintMarks(QPainter& painter, const QRect& target) const;
    void paintLevel(QPainter& painter, const QRect& target, int line) const;
    void name();

    int room_;
    const RoomPainter& painter_;
    const ColumnPictureLibrary& columns_;
    RoomOnMap shown_;
    RoomDescription description_;
    bool named_ = false;
    bool selected_ = false;
    SideFlags selectionEdges_ = 0;
    SideFlags levelEdges_ = 0;
    bool dimmed_ = false;
    QImage picture_;  // in device pixels
    int pictureDraws_ = 0;
};

}  // namespace varnel
