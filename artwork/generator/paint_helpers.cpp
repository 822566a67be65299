/*
 * Small pixel-level helpers shared by the painters: a bevelled block, a deterministic integer hash
 * used as texture noise, and a per-channel colour shift.
 */
#include "artwork/generator/paint_helpers.h"

#include <algorithm>

namespace varnel::artwork {

void bevelRect(QPainter& painter, const QRect& rect, QRgb face, QRgb light, QRgb shade, int width) {
    painter.fillRect(rect, QColor::fromRgb(face));
    // Each pass insets by one pixel and draws one ring. The light top row stops one pixel short,
    // so the top-right corner is shade, and the shade bottom row starts one pixel in, so the
    // bottom-left corner stays light.
    for (int i = 0; i < width; ++i) {
        const QRect r = rect.adjusted(i, i, -i, -i);
        painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), QColor::fromRgb(light));
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), QColor::fromRgb(light));
        painter.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 1, 1), QColor::fromRgb(shade));
        painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), QColor::fromRgb(shade));
    }
}

std::uint32_t hashNoise(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Unsigned arithmetic wraps, so overflow here is defined. The shift-xor and multiply rounds
    // that follow spread every input bit across the whole word.
    std::uint32_t h = a * 0x9E3779B1U ^ (b + 0x7F4A7C15U) * 0x85EBCA77U ^ (c + 0x165667B1U) * 0xC2B2AE3DU;
    h ^= h >> 15;
    h *= 0x2C1B3C6DU;
    h ^= h >> 12;
    h *= 0x297A2D39U;
    h ^= h >> 15;
    return h;
}

QRgb shifted(QRgb colour, int amount) {
    // Each channel is clamped, so 250 + 28 gives 255. qRgb always sets alpha to 255.
    const auto channel = [amount](int value) { return std::clamp(value + amount, 0, 255); };
    return qRgb(channel(qRed(colour)), channel(qGreen(colour)), channel(qBlue(colour)));
}

}  // namespace varnel::artwork
