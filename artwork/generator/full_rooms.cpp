/*
 * Paints the two full-room side views onto 513 x 319 RGB32 images laid out on a 32-pixel grid of
 * cells. Each public function draws in layers: the brick back wall first, then the stone shell,
 * the ladders and any extra stones or props, so each later layer covers the earlier ones.
 * paintShell leaves a ceiling gap for each column it is given, and each caller puts a ladder in
 * every column it passes as an opening. All helpers share one painter, so pen, brush and render
 * hints set by one helper carry into the next.
 */
#include "artwork/generator/full_rooms.h"

#include "artwork/generator/paint_helpers.h"
#include "artwork/generator/palette.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace varnel::artwork {

namespace p = palette;

namespace {

// The width is 16 cells plus one pixel, and the height ends on the last pixel row of row 9's
// stones (288 + 31 = 319).
constexpr QSize kSize{513, 319};
constexpr int kCell = 32;
constexpr int kCells = 16;
constexpr int kRows = 10;
constexpr int kFloorRow = 8;

QColor c(QRgb rgb) {
    return QColor::fromRgb(rgb);
}

// Returns a 31 x 31 square and leaves the cell's last row and column for the grout line; for
// example, cell(3, 8) spans x 96..126 and y 256..286.
QRect cell(int column, int row) {
    return QRect(column * kCell, row * kCell, kCell - 1, kCell - 1);
}

void paintBackWall(QPainter& painter) {
    painter.fillRect(QRect(QPoint(0, 0), kSize), c(p::kUnderground));
    painter.setPen(QPen(c(p::kUndergroundBrick), 1.0));
    // Courses are half a cell (16 px) tall, and bricks are a cell long. Every odd course is
    // shifted by half a brick; for example, y = 16 is course 1, so its joints start at x = 16.
    for (int y = 0; y < kSize.height(); y += kCell / 2) {
        painter.drawLine(0, y, kSize.width(), y);
        const int offset = (y / (kCell / 2)) % 2 == 0 ? 0 : kCell / 2;
        for (int x = offset; x < kSize.width(); x += kCell) {
            painter.drawLine(x, y, x, y + kCell / 2);
        }
    }
}

void paintStone(QPainter& painter, int column, int row) {
    const QRect r = cell(column, row);
    // Filling one pixel past the stone puts black grout on its right and bottom edges over the
    // back wall, before the bevel covers the 31 x 31 face.
    painter.fillRect(r.adjusted(0, 0, 1, 1), c(p::kLine));
    bevelRect(painter, r, p::kWallCourse[1], p::kWallLight, p::kWallShade, 3);
    // A 9-pixel inset leaves a 13 x 13 centre panel, lightened by 8 steps.
    painter.fillRect(r.adjusted(9, 9, -9, -9), c(shifted(p::kWallCourse[1], 8)));
}

// The room's shell: side walls, a ceiling with an opening above each ladder, and a floor two blocks deep.
void paintShell(QPainter& painter, std::initializer_list<int> openings) {
    // Side walls two blocks thick, above the room's corner pillars.
    for (int row = 0; row < kRows; ++row) {
        // Columns 0, 1, 14 and 15 in every row, floor rows included, so the loop below only needs
        // columns 2 through 13.
        for (const int column : {0, 1, kCells - 2, kCells - 1}) {
            paintStone(painter, column, row);
        }
    }
    for (int column = 2; column < kCells - 2; ++column) {
        // Row 0 is the ceiling. A column listed in openings gets no ceiling stone, which leaves
        // the shaft its ladder climbs through.
        if (std::find(openings.begin(), openings.end(), column) == openings.end()) {
            paintStone(painter, column, 0);
        }
        paintStone(painter, column, kFloorRow);
        paintStone(painter, column, kFloorRow + 1);
    }
}

void paintLadder(QPainter& painter, int column, int bottomRow) {
    const int left = column * kCell;
    const int bottom = bottomRow * kCell;
    // The gradient spans three cells from the top, going from alpha 90 to 0, so light from the
    // opening fades out 96 px down.
    QLinearGradient light(0.0, 0.0, 0.0, kCell * 3.0);
    light.setColorAt(0.0, QColor(120, 130, 160, 90));
    light.setColorAt(1.0, QColor(120, 130, 160, 0));
    painter.fillRect(QRect(left, 0, kCell - 1, kCell * 3), light);
    // Rungs every 8 px starting at y = 4, stopping short of bottom; with bottomRow 8 the last one
    // is at y = 252.
    for (int y = 4; y < bottom; y += 8) {
        painter.fillRect(QRect(left + 6, y, 19, 2), c(p::kWood));
        painter.fillRect(QRect(left + 6, y + 2, 19, 1), c(p::kWoodGrain));
    }
    // The rails are drawn after the rungs so they cover the rung ends. Each rail is 3 px wide,
    // with a lighter left pixel and a grain-coloured right pixel.
    for (const int x : {left + 4, left + 24}) {
        painter.fillRect(QRect(x, 0, 3, bottom), c(p::kWood));
        painter.fillRect(QRect(x, 0, 1, bottom), c(shifted(p::kWood, 40)));
        painter.fillRect(QRect(x + 2, 0, 1, bottom), c(p::kWoodGrain));
    }
}

void paintChest(QPainter& painter, const QRect& r) {
    // Antialiasing plus half-pixel offsets put the 1-pixel outlines on pixel centres. It is
    // switched back off at the end, so later drawing on this painter stays pixel-exact.
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(r.left() + 3.5, r.top() + 13.5, 24.0, 17.0);
    painter.setPen(QPen(c(p::kWoodGrain), 1.0));
    painter.setBrush(c(p::kWood));
    painter.drawRect(body);
    // The lid starts 6 px above the body and is 8 px tall, so it overlaps the body by 2 px.
    painter.drawRoundedRect(QRectF(body.left(), body.top() - 6.0, body.width(), 8.0), 3.0, 3.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c(p::kGold));
    painter.drawRect(QRectF(body.left(), body.top() + 1.0, body.width(), 2.0));
    painter.drawRect(QRectF(body.center().x() - 2.5, body.top() - 1.0, 5.0, 7.0));
    painter.setBrush(c(p::kLine));
    painter.drawRect(QRectF(body.center().x() - 0.5, body.top() + 2.0, 1.0, 2.5));
    painter.setPen(QPen(c(p::kGold), 1.0));
    // Two small gold crosses with 2.5 px arms, near the cell's top-left and top-right corners.
    for (const QPointF& spark :
         {QPointF(r.left() + 4.0, r.top() + 3.0), QPointF(r.right() - 3.0, r.top() + 6.0)}) {
        painter.drawLine(spark - QPointF(2.5, 0.0), spark + QPointF(2.5, 0.0));
        painter.drawLine(spark - QPointF(0.0, 2.5), spark + QPointF(0.0, 2.5));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

QImage paintTunnel() {
    QImage image(kSize, QImage::Format_RGB32);
    QPainter painter(&image);
    paintBackWall(painter);
    // Openings at columns 3 and 12 match the two ladders below, which both reach down to the floor
    // at row 8.
    paintShell(painter, {3, 12});
    paintLadder(painter, 3, kFloorRow);
    paintLadder(painter, 12, kFloorRow);
    // A low ledge in the middle of the passage, so it reads as a way along rather than a pit.
    for (const int column : {6, 7, 8, 9}) {
        // Row 7 sits directly on the floor row, so the ledge is one block high.
        paintStone(painter, column, kFloorRow - 1);
    }
    return image;
}

QImage paintItemStash() {
    QImage image(kSize, QImage::Format_RGB32);
    QPainter painter(&image);
    paintBackWall(painter);
    constexpr int kChamberLeft = 7;
    // Colours the chamber's interior (columns 7 to 13, rows 3 to 5) before the shell, so the
    // stones drawn next cover its edges.
    painter.fillRect(QRect(kChamberLeft * kCell, 3 * kCell, (kCells - 2 - kChamberLeft) * kCell, 3 * kCell),
                     c(p::kChamber));
    paintShell(painter, {3});
    paintLadder(painter, 3, kFloorRow);
    // Row 2 is the chamber's ceiling. Rows 6 and 7 raise its floor two blocks above the passage
    // floor at row 8.
    for (int column = kChamberLeft; column < kCells - 2; ++column) {
        paintStone(painter, column, 2);
        paintStone(painter, column, 6);
        paintStone(painter, column, 7);
    }
    paintStone(painter, kChamberLeft - 1, 7);  // a step up to the chamber
    // Cell (10, 5) lies just above the row 6 stones, so the chest rests on the chamber floor.
    paintChest(painter, cell(10, 5));
    return image;
}

}  // namespace varnel::artwork
