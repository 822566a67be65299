/*
 * Draws the tunnel links as a transparent layer over the map's rooms. setLinks filters the list to
 * the chosen level, setGeometryOfMap sizes the layer to the whole map, and paintEvent passes both
 * to the static paintLinks, which the saved picture also calls with no area so that every link is
 * drawn.
 */
#include "dungeonmap/map_links.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace varnel {

MapLinks::MapLinks(QWidget* parent) : QWidget(parent) {
    setObjectName("MapLinks");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void MapLinks::setLinks(std::vector<TunnelLink> links, int level) {
    if (level != 0) {
        // With level 3 chosen, links of every other level are erased; level 0 keeps them all.
        std::erase_if(links, [level](const TunnelLink& link) { return link.level != level; });
    }
    // Compared after filtering, so a call whose result is unchanged causes no repaint.
    if (links != shown_) {
        shown_ = std::move(links);
        update();
    }
}

void MapLinks::setGeometryOfMap(const MapGeometry& geometry) {
    geometry_ = geometry;
    setGeometry(QRect(QPoint(0, 0), geometry.mapSize()));
    update();
}

void MapLinks::paintLinks(QPainter& painter, const MapGeometry& geometry,
                          const std::vector<TunnelLink>& links, const QRect& area) {
    if (links.empty()) {
        return;
    }
    const int height = geometry.roomSize().height();
    // Scaled by room height: a room 56 pixels high gives a 4-pixel line and a dot of radius about
    // 6.2.
    const qreal width = std::max(2.0, height / 14.0);
    const qreal dot = std::max(3.0, height / 9.0);
    // The dot, the line and its 2-pixel dark edge overhang each end by up to this much, so the box
    // tested against the area is widened by it.
    const qreal reach = dot + width + 2;
    bool begun = false;
    for (const TunnelLink& link : links) {
        const QPointF from = QRectF(geometry.roomPlace(link.from)).center();
        const QPointF to = QRectF(geometry.roomPlace(link.to)).center();
        // A room drawn again repaints the lines over it only: the others are not stroked at all.
        if (area.isValid() &&
            !QRectF(from, to).normalized().adjusted(-reach, -reach, reach, reach).intersects(QRectF(area))) {
            continue;
        }
        if (!begun) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            begun = true;
        }
        // A dark edge under the colour keeps the line apart from rooms and outlines of the same colour.
        painter.setPen(QPen(QColor(0, 0, 0, 200), width + 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(from, to);
        painter.setPen(QPen(levelColour(link.level), width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(from, to);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(levelColour(link.level));
        painter.drawEllipse(from, dot, dot);
        painter.drawEllipse(to, dot, dot);
    }
    if (begun) {
        painter.restore();
    }
}

void MapLinks::paintEvent(QPaintEvent* event) {
    if (shown_.empty()) {
        return;
    }
    QPainter painter(this);
    paintLinks(painter, geometry_, shown_, event->rect());
}

}  // namespace varnel
