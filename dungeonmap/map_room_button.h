#pragma once

#include "dungeonmap/map_rooms.h"

#include <QAbstractButton>
#include <QImage>

class QPainter;

namespace varnel {

class ColumnPictureLibrary;
class RoomPainter;

// One room of the dungeon map: its picture as the room editor draws it, with the marks of the levels that
// name it, the frame of the check's findings and the corner of unsaved edits over it. A button for the
// keyboard and for screen readers: it takes the focus, a click or Space selects it, a double-click or Enter
// opens it, the arrow keys move to its neighbours. Its picture is drawn once per look and size and kept, so
// that the map draws again only the rooms that changed.
class MapRoomButton : public QAbstractButton {
    Q_OBJECT

public:
    MapRoomButton(int room, const RoomPainter& painter, const ColumnPictureLibrary& columns, QWidget* parent);

    int room() const { return room_; }
    const RoomOnMap& shown() const { return shown_; }
    // Shows the room so; what it showed already is not drawn again. Returns whether anything changed.
    bool showRoom(const RoomOnMap& shown);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // Lets go of the kept picture, so that the next paint draws the room anew.
    void forgetPicture() { picture_ = QImage(); }
    // How many times the room's picture has been drawn: each change of its look or size draws it once.
    int pictureDraws() const { return pictureDraws_; }

    // Draws the room with its marks into `target`, in the painter's pixels, for a picture of the whole map.
    void paintInto(QPainter& painter, const QRect& target) const;

    QSize sizeHint() const override { return size(); }

signals:
    // A double-click or Enter: the room is wanted in the room editor.
    void openRequested(int room);
    // An arrow key: the room `dx` columns and `dy` rows away is wanted.
    void moveRequested(int room, int dx, int dy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void paintMarks(QPainter& painter, const QRect& target) const;

    int room_;
    const RoomPainter& painter_;
    const ColumnPictureLibrary& columns_;
    RoomOnMap shown_;
    bool selected_ = false;
    QImage picture_;  // in device pixels
    int pictureDraws_ = 0;
};

}  // namespace varnel
