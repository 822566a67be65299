/*
 * Paints the door pictures onto a copy of the room image. Each kind is one drawing in door
 * coordinates, 95 wide and 47 deep. paintDoor moves that drawing to the middle of a wall and turns
 * it onto the side. The opened, locked and shutters kinds share the stone frame; locked and
 * shutters also fill the arched opening. The bombable and fake-wall kinds draw straight onto the
 * plain wall. Every drawing stays between x 13 and 82, inside the plain rim at both ends.
 */
#include "artwork/generator/doors.h"

#include "artwork/generator/paint_helpers.h"
#include "artwork/generator/palette.h"
#include "artwork/generator/walls.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace varnel::artwork {

namespace p = palette;

namespace {

// In door coordinates: x along the wall (0-94), y from the door's outer end (0) to the floor (47).
constexpr double kBottom = kDoorDepth;

// QColor::fromRgb(QRgb) ignores the alpha byte, so every colour passed through here comes out
// opaque.
QColor c(QRgb rgb) {
    return QColor::fromRgb(rgb);
}

// The path runs up the left side from the floor to the spring line at top + rise/2. It then
// follows a half ellipse over the top to the right side and closes along the floor. For the
// opening (25, 70, 13): width 45, rise 24.75, sides from y 47 up to 25.375, apex at 13.
QPainterPath archPath(double left, double right, double top) {
    const double width = right - left;
    const double rise = width * 0.55;
    QPainterPath path;
    path.moveTo(left, kBottom);
    path.lineTo(left, top + rise / 2.0);
    path.arcTo(QRectF(left, top, width, rise), 180.0, -180.0);
    path.lineTo(right, kBottom);
    path.closeSubpath();
    return path;
}

QPainterPath openingPath() {
    return archPath(25.0, 70.0, 13.0);
}

// The outer arch spans 13–82 with its apex at 3. A light inner line, shade lines across both jambs
// and a keystone are drawn on top of it. Half-pixel coordinates put the 1-pixel lines on pixel
// centres.
void paintFrame(QPainter& painter) {
    const QPainterPath frame = archPath(13.0, 82.0, 3.0);
    painter.setPen(QPen(c(p::kLine), 1.0));
    painter.setBrush(c(p::kFrame));
    painter.drawPath(frame);
    painter.setPen(QPen(c(p::kFrameLight), 2.0));
    painter.drawPath(archPath(15.5, 79.5, 5.5));
    painter.setPen(QPen(c(p::kFrameShade), 1.0));
    for (const double y : {27.5, 38.5}) {
        painter.drawLine(QPointF(14.0, y), QPointF(24.0, y));
        painter.drawLine(QPointF(71.0, y), QPointF(81.0, y));
    }
    painter.setPen(QPen(c(p::kLine), 1.0));
    painter.setBrush(c(p::kFrameLight));
    painter.drawPolygon(QPolygonF{{42.0, 3.5}, {53.0, 3.5}, {51.0, 13.5}, {44.0, 13.5}});  // keystone
}

void paintPassage(QPainter& painter) {
    // The gradient runs from the far colour at the apex (y 13) to the near colour at the floor.
    // The two lines lean inward from the opening's foot, from x 28 and 67 to x 39 and 56 at y 24.
    QLinearGradient depth(0.0, 13.0, 0.0, kBottom);
    depth.setColorAt(0.0, c(p::kPassageFar));
    depth.setColorAt(1.0, c(p::kPassageNear));
    painter.setPen(Qt::NoPen);
    painter.setBrush(depth);
    painter.drawPath(openingPath());
    painter.setPen(QPen(c(shifted(p::kPassageNear, 22)), 1.0));
    painter.drawLine(QPointF(28.0, kBottom), QPointF(39.0, 24.0));
    painter.drawLine(QPointF(67.0, kBottom), QPointF(56.0, 24.0));
}

void paintOpened(QPainter& painter) {
    paintFrame(painter);
    paintPassage(painter);
}

void paintLocked(QPainter& painter) {
    paintFrame(painter);
    painter.save();
    // The clip gives the rectangular planks and bands the arch's shape; the filled rectangle is
    // exactly the opening's bounding box. After restore, the lock plate and the opening's outline
    // are drawn unclipped, the outline last so it sits over the plank edges.
    painter.setClipPath(openingPath());
    painter.fillRect(QRectF(25.0, 13.0, 45.0, 34.0), c(p::kWood));
    painter.setPen(QPen(c(p::kWoodGrain), 1.0));
    for (const double x : {31.5, 38.5, 45.5, 49.5, 56.5, 63.5}) {
        painter.drawLine(QPointF(x, 13.0), QPointF(x, kBottom));
    }
    for (const double y : {19.0, 38.0}) {
        painter.fillRect(QRectF(25.0, y, 45.0, 3.0), c(p::kIron));
        for (const double x : {28.0, 66.0}) {
            painter.fillRect(QRectF(x, y + 1.0, 1.0, 1.0), c(p::kBarLight));
        }
    }
    painter.restore();
    painter.setPen(QPen(c(p::kGoldShade), 1.0));
    painter.setBrush(c(p::kGold));
    painter.drawRoundedRect(QRectF(40.5, 24.5, 14.0, 13.0), 2.0, 2.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c(p::kLine));
    painter.drawEllipse(QPointF(47.5, 29.0), 2.3, 2.3);
    painter.drawPolygon(QPolygonF{{46.3, 30.0}, {48.7, 30.0}, {49.6, 35.0}, {45.4, 35.0}});
    painter.setPen(QPen(c(p::kLine), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(openingPath());
}

void paintShutters(QPainter& painter) {
    paintFrame(painter);
    // The passage is painted first so it shows between the bars. Each bar is 4 wide, with a light
    // left column and a shaded right one, and two crossbars cross them inside the same clip.
    paintPassage(painter);
    painter.save();
    painter.setClipPath(openingPath());
    for (const double x : {29.0, 37.0, 45.5, 54.0, 62.0}) {
        painter.fillRect(QRectF(x, 13.0, 4.0, 34.0), c(p::kBar));
        painter.fillRect(QRectF(x, 13.0, 1.0, 34.0), c(p::kBarLight));
        painter.fillRect(QRectF(x + 3.0, 13.0, 1.0, 34.0), c(p::kBarShade));
    }
    for (const double y : {22.0, 37.0}) {
        painter.fillRect(QRectF(25.0, y, 45.0, 3.0), c(p::kBarShade));
        painter.fillRect(QRectF(25.0, y, 45.0, 1.0), c(p::kBar));
    }
    painter.restore();
}

// A wall weakened by a blast: soot, a broken patch, jagged branching cracks and rubble at its foot.
void paintBombable(QPainter& painter) {
    const QPointF centre(47.5, 28.0);
    QRadialGradient soot(centre, 30.0);
    soot.setColorAt(0.0, QColor(0, 0, 0, 150));
    soot.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(soot);
    painter.drawEllipse(centre, 34.0, 26.0);

    // The first five cracks start at corners of the hole drawn below. The last four branch from
    // points on the first four, such as (35, 15). Each crack needs at least two points for the
    // loop below.
    const std::initializer_list<std::initializer_list<QPointF>> cracks = {
        {{41.0, 24.0}, {37.0, 22.0}, {35.0, 15.0}, {30.0, 12.0}, {27.0, 5.0}},
        {{54.0, 23.0}, {57.0, 17.0}, {63.0, 15.0}, {65.0, 8.0}},
        {{41.0, 31.0}, {33.0, 30.0}, {28.0, 34.0}, {20.0, 33.0}},
        {{55.0, 32.0}, {62.0, 30.0}, {67.0, 35.0}, {75.0, 34.0}},
        {{46.0, 35.0}, {44.0, 40.0}, {47.0, 46.0}},
        {{35.0, 15.0}, {40.0, 10.0}},
        {{63.0, 15.0}, {70.0, 19.0}},
        {{28.0, 34.0}, {27.0, 41.0}},
        {{67.0, 35.0}, {66.0, 42.0}},
    };
    for (const auto& crack : cracks) {
        QPainterPath path(*crack.begin());
        for (auto it = crack.begin() + 1; it != crack.end(); ++it) {
            path.lineTo(*it);
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(c(p::kCrackLight), 1.0));
        // A light copy offset by 0.8 lies under a thicker dark line, so each crack reads as a
        // groove with a lit edge.
        painter.drawPath(path.translated(0.8, 0.8));
        painter.setPen(QPen(c(p::kLine), 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    // The broken patch where the cracks meet, its lit lower edge showing its depth.
    const QPolygonF hole{{41.0, 24.0}, {47.0, 20.0}, {54.0, 23.0}, {55.0, 32.0}, {46.0, 35.0}, {41.0, 31.0}};
    painter.setPen(QPen(c(p::kLine), 1.2));
    painter.setBrush(c(0xff10131c));
    // The hole is drawn after the cracks, covering the ends where they meet it.
    painter.drawPolygon(hole);
    painter.setPen(QPen(c(p::kCrackLight), 1.0));
    painter.drawPolyline(QPolygonF{{54.5, 31.5}, {46.0, 34.5}, {41.5, 31.0}});
    painter.setPen(Qt::NoPen);
    painter.setBrush(c(p::kFrame));
    for (const QRectF& chip : {QRectF(31.0, 43.0, 4.0, 3.0), QRectF(38.0, 44.0, 3.0, 2.0),
                               QRectF(56.0, 43.0, 5.0, 3.0), QRectF(63.0, 45.0, 3.0, 2.0)}) {
        painter.drawRect(chip);
    }
}

// An ordinary wall that gives itself away only on a close look: the faint outline of a doorway.
void paintFakeWall(QPainter& painter) {
    QPen hint(c(p::kHint), 1.0, Qt::CustomDashLine);
    hint.setDashPattern({3.0, 2.0});
    painter.setPen(hint);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(openingPath());
    painter.setPen(QPen(c(p::kWallShade), 1.0));
    painter.drawPolyline(QPolygonF{{47.5, 14.0}, {46.0, 19.0}, {49.0, 23.0}, {47.0, 28.0}});
}

}  // namespace

QImage paintDoor(const QImage& room, Side side, DoorKind kind) {
    QImage result = room.copy();
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    // Integer halving centres the door: on a wall 255 long, alongWall = 127 − 47 = 80, so door x
    // 0–94 covers 80–174. intoWall puts the door's y 47, its floor end, on the wall's inner edge.
    const int alongWall = wallLength(side) / 2 - kDoorWidth / 2;
    const int intoWall = kWallDepth - kDoorDepth;
    // The translation is applied first, carrying door coordinates into the wall's own frame; the
    // side's transform then maps that frame into the client.
    painter.setTransform(QTransform::fromTranslate(alongWall, intoWall) * sideTransform(side));
    // The clip is set while the transform is active, so it is the 95×47 door area on whichever
    // side is drawn.
    painter.setClipRect(QRect(0, 0, kDoorWidth, kDoorDepth));
    switch (kind) {
        case DoorKind::Opened:
            paintOpened(painter);
            break;
        case DoorKind::FakeWall:
            paintFakeWall(painter);
            break;
        case DoorKind::Bombable:
            paintBombable(painter);
            break;
        case DoorKind::Locked:
            paintLocked(painter);
            break;
        case DoorKind::Shutters:
            paintShutters(painter);
            break;
    }
    return result;
}

}  // namespace varnel::artwork
