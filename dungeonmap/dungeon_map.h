#pragma once

#include "artwork/room_painter.h"
#include "dungeonmap/map_rooms.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <array>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

namespace varnel {

class ColumnPictureLibrary;
class ImageDocument;
class MapRoomButton;
class Messages;

// The dungeon map: the 16 x 8 rooms of the active room set in their grid places, each drawn as the room
// editor draws it, with the marks of the set's levels, the rooms the dungeon check finds fault with and the
// rooms with unsaved edits. It follows the document as it changes; it zooms; a click selects a room in the
// room grid and a double-click or Enter asks for it in the room editor; it saves itself as a picture.
class DungeonMap : public QWidget {
    Q_OBJECT

public:
    // Map pixels per 32 room pixels (one floor block), the steps of Zoom In and Zoom Out; even, so that every
    // room edge falls on a whole pixel on a screen scaled 1.5x too. At the last a room has its own size.
    static constexpr std::array<int, 8> kZooms = {2, 4, 6, 8, 12, 16, 24, 32};
    static constexpr int kFirstZoom = 4;

    DungeonMap(ImageDocument& document, const Messages& messages, const ColumnPictureLibrary& columns);
    ~DungeonMap() override;

    // A room's size and the gap between rooms at a zoom, in map pixels.
    static QSize roomSize(int zoom);
    static int gap(int zoom);

    int zoom() const { return zoom_; }
    void setZoom(int zoom);
    void zoomIn();
    void zoomOut();
    // The largest zoom at which the whole map fits the window.
    void fitToWindow();

    MapRoomButton* roomButton(int room) const { return rooms_.at(static_cast<std::size_t>(room)); }
    QWidget* canvas() const { return canvas_; }
    int selectedRoom() const { return selected_; }

    // The map at one pixel per room pixel, rooms and marks as shown.
    QImage mapImage() const;
    // Writes mapImage() as a PNG, whole or not at all; a failure is told and false returned.
    bool writeMapImage(const QString& path);

signals:
    // The user selected a room of the active set.
    void roomSelected(int room);
    // The user asked for a room in the room editor.
    void roomOpenRequested(int set, int room);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    // What the file holds changed, or another image or set is shown: the layouts, the levels' marks and the
    // check's findings are read again, and every room that looks different is drawn again.
    void readDungeon();
    void showRoomOf(int set, int room);
    void saveMapImage();

private:
    void buildControls();
    void placeRooms();
    void showRoom(int room);
    RoomOnMap roomOnMap(int room) const;
    void selectRoom(int room);
    void moveFrom(int room, int dx, int dy);

    ImageDocument& document_;
    const Messages& messages_;
    const ColumnPictureLibrary& columns_;
    RoomPainter painter_;
    std::array<LayoutColumns, kLayoutCount> layouts_{};
    std::array<std::vector<RoomMark>, kRoomsPerSet> marks_;
    std::array<std::vector<RoomFinding>, kRoomsPerSet> findings_;
    std::array<MapRoomButton*, kRoomsPerSet> rooms_{};
    QScrollArea* scroll_ = nullptr;
    QWidget* canvas_ = nullptr;
    QPushButton* zoomInButton_ = nullptr;
    QPushButton* zoomOutButton_ = nullptr;
    QLabel* legend_ = nullptr;
    int zoom_ = kFirstZoom;
    int selected_ = -1;
    // Closed, the map reads nothing: a save does not pay for a window no one sees. It reads when shown.
    bool stale_ = false;
};

inline constexpr const char* kMapTitlePrefix = "Dungeon Map: ";
// Between the rooms: darker than any wall, so that each room stands out.
inline const QColor kMapGround(24, 24, 28);

}  // namespace varnel
