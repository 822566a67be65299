#pragma once

#include "artwork/artwork_names.h"
#include "romdata/layout_table.h"
#include "romdata/room_set_cache.h"

#include <QPixmap>
#include <QRect>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>

class QPainter;

namespace varnel {

class ColumnPictureLibrary;

// What a room shows, picture by picture: the pictures of its twelve columns (none drawn where null), the door
// on each side (none: the plain wall), a full-room picture over everything for the tunnel and the item stash,
// and a shade over the whole room when it is dark.
struct RoomLook {
    enum class FullRoom { None, Tunnel, ItemStash };

    std::array<QPixmap, kColumnsPerLayout> columns;
    std::array<std::optional<artwork::DoorKind>, 4> doors;  // by sideIndex
    FullRoom fullRoom = FullRoom::None;
    bool dark = false;
};

// The look of a room from its record and its layout's codes, with the columns as the room editor shows them:
// the library's picture, the placeholder of a code without one, and the no-layout placeholder in every column
// of a layout number that names none. The dark flag shades it.
RoomLook roomLookOf(const RoomRecord& record, const LayoutColumns& codes,
                    const ColumnPictureLibrary& pictures);

// Draws rooms as the room editor lays them out, at any size: the walls, the columns, the doors and the
// full-room pictures stacked as the editor stacks its boxes, each clipped the way its box clips it, so that
// at full size a room is the editor's own picture pixel for pixel. Smaller, each picture is scaled once per
// size and kept, and every edge falls on a whole pixel, so the room stays crisp and quick to draw again;
// doors too small to read as pictures become symbols of one colour per kind.
class RoomPainter {
public:
    // A room in room pixels: the area of the room editor from the outer edge of one wall to the other's.
    static constexpr int kWidth = 513;
    static constexpr int kHeight = 353;
    // Below this many pixels across, a door is drawn as its kind's symbol.
    static constexpr int kSmallestDoorPicture = 40;

    RoomPainter();

    // Draws `look` into `target`, in the painter's pixels, stretched to fill it. The painter's clip is left
    // as it was.
    void paint(QPainter& painter, const QRect& target, const RoomLook& look) const;

    // The colour of a door kind's symbol: told apart at a glance, and from the wall around it.
    static QColor symbolColour(artwork::DoorKind kind);

private:
    void drawPiece(QPainter& painter, const QRect& target, const QRect& box, const QPixmap& picture) const;
    void drawDoorSymbol(QPainter& painter, const QRect& target, Side side, artwork::DoorKind kind) const;

    std::array<QPixmap, 4> walls_;
    std::array<std::array<QPixmap, 5>, 4> doors_;
    QPixmap tunnel_;
    QPixmap itemStash_;
    // Scaled pictures by picture, part of it shown and size drawn.
    using ScaledKey = std::tuple<qint64, int, int, int, int, int, int>;
    mutable std::map<ScaledKey, QPixmap> scaled_;
};

}  // namespace varnel
