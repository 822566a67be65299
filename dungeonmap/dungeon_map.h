#pragma once

#include "artwork/room_painter.h"
#include "dungeonmap/map_canvas.h"
#include "dungeonmap/map_levels.h"
#include "dungeonmap/map_rooms.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace varnel {

class ColumnPictureLibrary;
class ImageDocument;
class MapRoomButton;
class Messages;
class PassageDialog;

// The dungeon map: the 16 x 8 rooms of the active room set in their grid places, each drawn as the room
// editor draws it, each level outlined as far as its entrance reaches with its tunnels drawn as lines,
// the marks of the set's levels, the rooms the dungeon check finds fault with and the rooms with unsaved
// edits. It follows the document as it changes; it zooms and fits itself to the window; a click selects a
// room in the room grid and a double-click or Enter asks for it in the room editor; a passage between two
// rooms asks for the kind both its sides get; it saves itself as a picture.
class DungeonMap : public QWidget {
    Q_OBJECT

public:
    // Map pixels per 32 room pixels (one floor block), the steps of Zoom In and Zoom Out; even, so that every
    // room edge falls on a whole pixel on a screen scaled 1.5x too. At the last a room has its own size.
    // Fitting the map to the window may choose any zoom between the smallest fit and the last step.
    static constexpr std::array<double, 8> kZooms = {2, 4, 6, 8, 12, 16, 24, 32};
    static constexpr double kFirstZoom = 4;
    static constexpr double kSmallestFit = 0.5;

    DungeonMap(ImageDocument& document, const Messages& messages, const ColumnPictureLibrary& columns);
    ~DungeonMap() override;

    // A room's size and the gap between rooms at a zoom, in map pixels.
    static QSize roomSize(double zoom);
    static int gap(double zoom);

    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    // The largest zoom at which the whole map fits the window with no scroll bar, fractional where need be.
    void fitToWindow();

    MapRoomButton* roomButton(int room) const;
    MapCanvas* canvas() const { return canvas_; }
    // The level chosen on the tool bar, 1-9, or 0 for all of them.
    int chosenLevel() const;
    const LevelView& levelView() const { return view_; }

    // The map at one pixel per room pixel, rooms, outlines, marks and lines as shown, and as a PNG file's
    // bytes (empty when it could not be encoded).
    QImage mapImage() const;
    QByteArray mapPng() const;
    // Writes mapPng() to `path`, whole or not at all, never over the image; a failure is told and false
    // returned. The second writes bytes made before.
    bool writeMapImage(const QString& path);
    bool writeMapPng(const QString& path, const QByteArray& png);
    // Where "Save Map Image..." starts: the image's folder, the set in the name.
    QString suggestedImagePath() const;

signals:
    // The user selected a room of the active set.
    void roomSelected(int room);
    // The user asked for a room in the room editor.
    void roomOpenRequested(int set, int room);
    // The user chose the kind both sides of a passage of a set are to have.
    void passageKindChosen(int set, const Passage& passage, DoorType kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    // What the file holds changed, or another image or set is shown: the layouts, the levels' records and the
    // check's findings are read again, and every room that looks different is drawn again.
    void readDungeon();
    void showRoomOf(int set, int room);
    void saveMapImage();
    void askPassageKind(const Passage& passage);

private:
    void buildControls();
    void fillLevelChooser();
    // Everything drawn from the rooms as the windows show them: the levels' reach, the marks, each room.
    void showRooms();
    void showLevelLook();
    RoomOnMap roomOnMap(int room, const SetRecords& records) const;
    SetRecords shownRecords() const;

    ImageDocument& document_;
    const Messages& messages_;
    const ColumnPictureLibrary& columns_;
    RoomPainter painter_;
    std::array<LayoutColumns, kLayoutCount> layouts_{};
    SetLevels levels_;
    LevelView view_;
    std::array<std::vector<RoomMark>, kRoomsPerSet> marks_;
    std::array<std::vector<RoomFinding>, kRoomsPerSet> findings_;
    QScrollArea* scroll_ = nullptr;
    MapCanvas* canvas_ = nullptr;
    QPushButton* zoomInButton_ = nullptr;
    QPushButton* zoomOutButton_ = nullptr;
    QComboBox* levelChooser_ = nullptr;
    QLabel* legend_ = nullptr;
    PassageDialog* passageDialog_ = nullptr;
    double zoom_ = kFirstZoom;
    int levelsOfSet_ = 0;  // the set the level chooser lists the levels of
    bool fitted_ = false;
    // Closed, the map reads nothing: a save does not pay for a window no one sees. It reads when shown.
    bool stale_ = false;
};

inline constexpr const char* kMapTitlePrefix = "Dungeon Map: ";

}  // namespace varnel
