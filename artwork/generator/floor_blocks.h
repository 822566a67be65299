#pragma once

#include "artwork/column_design.h"

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <array>
#include <cstdint>

namespace varnel::artwork {

// Paints one 31 x 31 block with its top-left corner at `origin`.
void paintFloorBlock(QPainter& painter, QPoint origin, FloorKind kind);

// The 31 x 223 picture of a column code.
QImage paintColumn(std::uint8_t code);

}  // namespace varnel::artwork
