#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

#include <cstdint>

namespace varnel::artwork {

// A rectangle with light on its top and left edges and shade on its bottom and right: a block standing up
// from the surface, lit from the top left.
void bevelRect(QPainter& painter, const QRect& rect, QRgb face, QRgb light, QRgb shade, int width);

// Deterministic noise for texture: the same inputs give the same pixels on every build.
std::uint32_t hashNoise(std::uint32_t a, std::uint32_t b, std::uint32_t c = 0);

// `colour` lightened (amount > 0) or darkened (amount < 0) by that many steps of 0-255 on each channel.
QRgb shifted(QRgb colour, int amount);

}  // namespace varnel::artwork
