#pragma once

#include "dungeonmap/map_geometry.h"
#include "dungeonmap/map_levels.h"

#include <QWidget>

#include <vector>

class QPainter;

namespace varnel {

// The lines of the tunnels over the dungeon map: each tunnel of a level's stair list joins its two exits in
// the level's colour. It lies over the rooms and lets every click through to them.
class MapLinks : public QWidget {
    Q_OBJECT

public:
    explicit MapLinks(QWidget* parent);

    // The links to draw; with a level chosen (1-9), only that level's, else (0) all.
    void setLinks(std::vector<TunnelLink> links, int level);
    void setGeometryOfMap(const MapGeometry& geometry);
    const std::vector<TunnelLink>& shownLinks() const { return shown_; }

    // Draws `links` over a map laid out as `geometry`, in the painter's pixels: the window and the saved
    // picture draw them alike. Only those that cross `area` are drawn, all where it is null.
    static void paintLinks(QPainter& painter, const MapGeometry& geometry,
                           const std::vector<TunnelLink>& links, const QRect& area = QRect());

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<TunnelLink> shown_;
    MapGeometry geometry_{4};
};

}  // namespace varnel
