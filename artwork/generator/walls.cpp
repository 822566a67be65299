#include "artwork/generator/walls.h"

#include "artwork/generator/paint_helpers.h"
#include "artwork/generator/palette.h"

#include <QPainter>

namespace varnel::artwork {

namespace p = palette;

namespace {

constexpr int kCourseDepth = 16;
constexpr int kBrickLength = 32;
constexpr int kPillarSize = 64;

QColor c(QRgb rgb) {
    return QColor::fromRgb(rgb);
}

// One wall between the corner pillars, in its own frame: four courses of bricks, each course offset by half a
// brick, lit from the room's outer edge.
void paintWallBricks(QPainter& painter, Side side) {
    const int length = wallLength(side);
    for (int course = 0; course < 4; ++course) {
        const int top = course * kCourseDepth + 1;
        const int offset = course % 2 == 0 ? 0 : kBrickLength / 2;
        for (int start = kPillarSize - offset; start < length - kPillarSize; start += kBrickLength) {
            const int left = std::max(start + 1, kPillarSize + 1);
            const int right = std::min(start + kBrickLength - 1, length - kPillarSize - 1);
            const auto seed = hashNoise(static_cast<std::uint32_t>(course), static_cast<std::uint32_t>(start),
                                        static_cast<std::uint32_t>(side));
            const QRgb face = shifted(p::kWallCourse[course], static_cast<int>(seed % 9U) - 4);
            const QRect brick(left, top, right - left + 1, kCourseDepth - 1);
            painter.fillRect(brick, c(face));
            painter.fillRect(QRect(brick.left(), brick.top(), brick.width(), 1), c(shifted(face, 28)));
            painter.fillRect(QRect(brick.left(), brick.bottom(), brick.width(), 1), c(shifted(face, -26)));
            for (int i = 0; i < 3; ++i) {
                const auto h = hashNoise(seed, static_cast<std::uint32_t>(i));
                const int x =
                    brick.left() + 2 + static_cast<int>(h % static_cast<unsigned>(brick.width() - 4));
                const int y = brick.top() + 2 + static_cast<int>((h >> 8U) % 11U);
                painter.fillRect(x, y, 2, 1, c(shifted(face, -18)));
            }
        }
    }
}

// Concentric insets only, so the pillar still reads as a block where a full-room picture covers half of it.
void paintPillar(QPainter& painter, const QRect& rect) {
    bevelRect(painter, rect, p::kPillar, p::kPillarLight, p::kPillarShade, 4);
    bevelRect(painter, rect.adjusted(11, 11, -11, -11), shifted(p::kPillar, -12), p::kPillarShade,
              p::kPillarLight, 2);
    bevelRect(painter, rect.adjusted(21, 21, -21, -21), shifted(p::kPillar, 6), p::kPillarLight,
              p::kPillarShade, 1);
}

}  // namespace

int wallLength(Side side) {
    return side == Side::North || side == Side::South ? 512 : 352;
}

QTransform sideTransform(Side side) {
    // Whole-pixel quarter turns: local pixel (u, v) lands on exactly one client pixel.
    switch (side) {
        case Side::North:
            return QTransform(1, 0, 0, 1, 64, 56);
        case Side::South:
            return QTransform(-1, 0, 0, -1, 577, 409);
        case Side::West:
            return QTransform(0, -1, 1, 0, 64, 409);
        case Side::East:
            return QTransform(0, 1, -1, 0, 577, 56);
    }
    return {};
}

QImage paintRoomFrame() {
    QImage room(geometry::kClientSize, QImage::Format_RGB32);
    room.fill(p::kLine);
    QPainter painter(&room);
    for (const Side side : kSides) {
        painter.setTransform(sideTransform(side));
        paintWallBricks(painter, side);
    }
    painter.resetTransform();
    for (const QPoint corner : {QPoint(65, 57), QPoint(513, 57), QPoint(65, 345), QPoint(513, 345)}) {
        paintPillar(painter, QRect(corner, QSize(kPillarSize - 1, kPillarSize - 1)));
    }
    // The south wall picture is a row shorter than its box: the room's outer edge there is two lines thick.
    painter.fillRect(QRect(64, 407, 513, 2), c(p::kLine));
    return room;
}

QImage cutPicture(const QImage& room, const geometry::PictureBox& box) {
    return room.copy(box.pictureRect());
}

}  // namespace varnel::artwork
