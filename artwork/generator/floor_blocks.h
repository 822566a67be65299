#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <array>
#include <cstdint>

namespace varnel::artwork {

// The vocabulary of the room interior: every column is seven blocks of these kinds.
enum class FloorKind { Floor, Block, Statue, Water, Sand, Stairs, Dark };

// Paints one 31 x 31 block with its top-left corner at `origin`.
void paintFloorBlock(QPainter& painter, QPoint origin, FloorKind kind);

// The seven blocks of a column code, top to bottom. Each group pairs a ground with one feature, and the index
// within the group picks the rows that carry the feature; code 00, the column every box shows before a layout
// is drawn, is plain floor.
std::array<FloorKind, 7> columnDesign(std::uint8_t code);

// The 31 x 223 picture of a column code.
QImage paintColumn(std::uint8_t code);

}  // namespace varnel::artwork
