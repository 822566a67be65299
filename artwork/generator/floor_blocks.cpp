/*
 * Paints the column pictures. paintColumn fills the picture with the line colour and asks
 * columnDesign for seven block kinds, top to bottom. It paints one 31×31 block per row at
 * kBlockPitch intervals, and any rows between blocks keep the line colour. paintFloorBlock
 * dispatches on the kind, and each painter works inside its block's rectangle. Noise comes from
 * hashNoise, keyed on the position within the block and a per-kind seed, so every block of a kind
 * looks the same wherever it lies.
 */
#include "artwork/generator/floor_blocks.h"

#include "artwork/generator/paint_helpers.h"
#include "artwork/generator/palette.h"
#include "artwork/room_geometry.h"

#include <QPainterPath>

namespace varnel::artwork {

namespace p = palette;

namespace {

constexpr int kBlock = 31;

QColor c(QRgb rgb) {
    return QColor::fromRgb(rgb);
}

// The inset square is 21×21. One-pixel light edges run along the top and left, and shade along the
// bottom and right; r.bottom() and r.right() are the block's last row and column, 30 past its
// corner.
void paintFloor(QPainter& painter, const QRect& r) {
    painter.fillRect(r, c(p::kFloor));
    painter.fillRect(r.adjusted(5, 5, -5, -5), c(p::kFloorInset));
    painter.fillRect(QRect(r.left(), r.top(), kBlock, 1), c(p::kFloorLight));
    painter.fillRect(QRect(r.left(), r.top(), 1, kBlock), c(p::kFloorLight));
    painter.fillRect(QRect(r.left() + 1, r.bottom(), kBlock - 1, 1), c(p::kFloorShade));
    painter.fillRect(QRect(r.right(), r.top() + 1, 1, kBlock - 1), c(p::kFloorShade));
    for (int y = 2; y < kBlock - 2; ++y) {
        for (int x = 2; x < kBlock - 2; ++x) {
            // Over the inner 27×27 pixels, a hash of 0 gives a shade speck and 1 a light one, so
            // roughly 2 pixels in 41 are speckled.
            const auto h = hashNoise(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 1) % 41U;
            if (h < 2) {
                painter.fillRect(r.left() + x, r.top() + y, 1, 1,
                                 c(h == 0 ? p::kFloorShade : p::kFloorLight));
            }
        }
    }
}

void paintRaisedBlock(QPainter& painter, const QRect& r) {
    bevelRect(painter, r, p::kBlock, p::kBlockLight, p::kBlockShade, 4);
    // The raised top is the inner 15×15 square, 8 pixels in from each side.
    painter.fillRect(r.adjusted(8, 8, -8, -8), c(shifted(p::kBlock, 10)));
}

void paintStatue(QPainter& painter, const QRect& r) {
    paintFloor(painter, r);
    painter.save();
    // Translating lets the statue be drawn in block-local coordinates. The save/restore pair
    // undoes the translation and antialiasing before the next block. Shapes go from the back to
    // the front: shadow, plinth, body, head, highlight, eyes.
    painter.translate(r.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c(p::kFloorShade));
    painter.drawEllipse(QRectF(8.5, 20.0, 19.0, 8.0));  // its shadow on the floor
    bevelRect(painter, QRect(5, 21, 21, 7), p::kStatue, p::kStatueLight, p::kStatueShade, 1);
    QPainterPath body;
    body.moveTo(8.0, 22.0);
    body.cubicTo(6.0, 14.0, 9.0, 10.0, 15.5, 10.0);
    body.cubicTo(22.0, 10.0, 25.0, 14.0, 23.0, 22.0);
    body.closeSubpath();
    painter.setPen(QPen(c(p::kStatueShade), 1.0));
    painter.setBrush(c(p::kStatue));
    painter.drawPath(body);
    QPainterPath head;
    head.moveTo(9.0, 3.0);
    head.lineTo(12.5, 6.0);
    head.lineTo(18.5, 6.0);
    head.lineTo(22.0, 3.0);
    head.lineTo(22.0, 11.0);
    head.quadTo(15.5, 16.0, 9.0, 11.0);
    head.closeSubpath();
    painter.drawPath(head);
    painter.setPen(QPen(c(p::kStatueLight), 1.0));
    painter.drawLine(QPointF(10.0, 19.0), QPointF(11.0, 14.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(c(p::kStatueEye));
    painter.drawRect(QRectF(12.0, 8.0, 2.0, 2.0));
    painter.drawRect(QRectF(17.0, 8.0, 2.0, 2.0));
    painter.restore();
}

void paintWater(QPainter& painter, const QRect& r) {
    painter.fillRect(r, c(p::kWaterDeep));
    painter.fillRect(r.adjusted(1, 1, -1, -1), c(p::kWater));
    painter.save();
    painter.translate(r.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(c(p::kWave), 1.4));
    painter.setBrush(Qt::NoBrush);
    for (int row = 0; row < 3; ++row) {
        // Waves are 8 wide, spaced 14 apart, and kept only while they end by x 30. Rows 0 and 2
        // start at 2 and get waves at 2 and 16. Row 1 starts at 9 and gets only one, since a
        // second at 23 would end at 31.
        const double y = 7.5 + 9.0 * row;
        const double shift = row % 2 == 0 ? 2.0 : 9.0;
        for (double x = shift; x + 8.0 <= 30.0; x += 14.0) {
            QPainterPath wave;
            wave.moveTo(x, y);
            wave.quadTo(x + 2.0, y - 2.5, x + 4.0, y);
            wave.quadTo(x + 6.0, y + 2.5, x + 8.0, y);
            painter.drawPath(wave);
        }
    }
    painter.restore();
}

void paintSand(QPainter& painter, const QRect& r) {
    painter.fillRect(r, c(p::kSand));
    for (int y = 0; y < kBlock; ++y) {
        for (int x = 0; x < kBlock; ++x) {
            // Seed 2 keeps the sand's pattern apart from the floor's. A hash of 0 gives a dark
            // grain and 1 a light one, about 2 pixels in 13.
            const auto h = hashNoise(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 2) % 13U;
            if (h == 0) {
                painter.fillRect(r.left() + x, r.top() + y, 1, 1, c(p::kSandDark));
            } else if (h == 1) {
                painter.fillRect(r.left() + x, r.top() + y, 1, 1, c(p::kSandLight));
            }
        }
    }
    painter.save();
    painter.translate(r.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(c(p::kSandDark), 1.0));
    for (const double y : {10.5, 21.5}) {
        QPainterPath ripple;
        ripple.moveTo(3.0, y);
        ripple.cubicTo(10.0, y - 3.0, 20.0, y + 3.0, 28.0, y);
        painter.drawPath(ripple);
    }
    painter.restore();
}

// Steps going down towards the bottom of the block, each darker than the one above.
void paintStairs(QPainter& painter, const QRect& r) {
    bevelRect(painter, r, p::kFloorShade, p::kFloorLight, p::kIron, 2);
    constexpr int kSteps = 5;
    for (int i = 0; i < kSteps; ++i) {
        // Five 5-pixel steps cover rows 3–27, 3 pixels in from each side, leaving the bevel
        // showing around them. Each face is 30 darker than the one above, from a shift of 0 down
        // to −120, with a lighter top line and a darker bottom line.
        const QRect step(r.left() + 3, r.top() + 3 + 5 * i, kBlock - 6, 5);
        const QRgb face = shifted(p::kFloorLight, -30 * i);
        painter.fillRect(step, c(face));
        painter.fillRect(QRect(step.left(), step.top(), step.width(), 1), c(shifted(face, 40)));
        painter.fillRect(QRect(step.left(), step.bottom(), step.width(), 1), c(shifted(face, -45)));
    }
}

void paintDark(QPainter& painter, const QRect& r) {
    painter.fillRect(r, c(p::kDark));
    const QRect edge = r.adjusted(3, 3, -3, -3);
    painter.setPen(QPen(c(p::kDarkEdge), 1.0));
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel pen outlines a QRect one pixel wider and taller than the rect itself. Shrinking it
    // by one makes the outline cover exactly the 25×25 inset square.
    painter.drawRect(edge.adjusted(0, 0, -1, -1));
}

}  // namespace

void paintFloorBlock(QPainter& painter, QPoint origin, FloorKind kind) {
    const QRect r(origin, QSize(kBlock, kBlock));
    // A kind not listed here paints nothing, leaving the column's line-colour fill.
    switch (kind) {
        case FloorKind::Floor:
            paintFloor(painter, r);
            break;
        case FloorKind::Block:
            paintRaisedBlock(painter, r);
            break;
        case FloorKind::Statue:
            paintStatue(painter, r);
            break;
        case FloorKind::Water:
            paintWater(painter, r);
            break;
        case FloorKind::Sand:
            paintSand(painter, r);
            break;
        case FloorKind::Stairs:
            paintStairs(painter, r);
            break;
        case FloorKind::Dark:
            paintDark(painter, r);
            break;
    }
}

QImage paintColumn(std::uint8_t code) {
    QImage image(geometry::kColumnSize, QImage::Format_RGB32);
    // The line colour fills the picture first, so any pixel no block covers keeps it.
    image.fill(p::kLine);
    QPainter painter(&image);
    const auto rows = columnDesign(code);
    for (int row = 0; row < geometry::kBlocksPerColumn; ++row) {
        paintFloorBlock(painter, QPoint(0, geometry::kBlockPitch * row), rows[static_cast<std::size_t>(row)]);
    }
    return image;
}

}  // namespace varnel::artwork
