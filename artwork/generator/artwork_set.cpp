/*
 * Rebuilds the room editor's client area from an ArtworkSet, so the generated pictures can be
 * compared with the room they were cut from. drawInBox places one picture in one box, and
 * drawWalls stacks the walls and optional columns in the editor's order. composeRoom,
 * composeFullRoom and wallMismatches each start from the same black image and call drawWalls
 * before adding their own layer, if any.
 */
#include "artwork/generator/artwork_set.h"

#include "artwork/room_geometry.h"

#include <QPainter>

#include <algorithm>
#include <stdexcept>

namespace varnel::artwork {

namespace {

void drawInBox(QPainter& painter, const geometry::PictureBox& box, const QImage& picture) {
    // The picture is clipped to the box's inner area, which hides the one-pixel rim. Clipping is
    // switched off afterwards, so the painter is left unclipped for whatever the caller draws
    // next.
    painter.setClipRect(box.inner());
    painter.drawImage(box.pictureOrigin(), picture);
    painter.setClipping(false);
}

QImage emptyClient() {
    QImage image(geometry::kClientSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// Lowest first, as the room editor stacks them: the north and south walls lie under the columns, which lie
// under the west and east walls.
void drawWalls(QPainter& painter, const ArtworkSet& art, const std::array<std::uint8_t, 12>* layout) {
    drawInBox(painter, geometry::wallBox(Side::North), art.walls.at(Side::North));
    drawInBox(painter, geometry::wallBox(Side::South), art.walls.at(Side::South));
    if (layout != nullptr) {
        for (int i = 0; i < 12; ++i) {
            // column() throws std::invalid_argument for a code the set has no picture of, so a
            // layout may use only codes present in art.columns.
            drawInBox(painter, geometry::columnBox(i), art.column((*layout)[static_cast<std::size_t>(i)]));
        }
    }
    drawInBox(painter, geometry::wallBox(Side::East), art.walls.at(Side::East));
    drawInBox(painter, geometry::wallBox(Side::West), art.walls.at(Side::West));
}

}  // namespace

// This is a linear search in picker order; if a code appears twice, the first entry wins.
const QImage& ArtworkSet::column(std::uint8_t code) const {
    const auto it = std::find_if(columns.begin(), columns.end(),
                                 [code](const auto& entry) { return entry.first == code; });
    if (it == columns.end()) {
        throw std::invalid_argument("no column picture for this code");
    }
    return it->second;
}

QImage composeRoom(const ArtworkSet& art, const std::array<std::uint8_t, 12>& layout,
                   const RoomDoors& doors) {
    QImage client = emptyClient();
    QPainter painter(&client);
    drawWalls(painter, art, &layout);
    // Doors are drawn after every wall and column, so they lie on top of them. An empty entry
    // leaves the plain wall. doors.at throws std::out_of_range if the set lacks that side and
    // kind.
    for (std::size_t i = 0; i < kSides.size(); ++i) {
        if (doors[i]) {
            drawInBox(painter, geometry::doorBox(kSides[i]), art.doors.at({kSides[i], *doors[i]}));
        }
    }
    return client;
}

QImage composeFullRoom(const ArtworkSet& art, const QImage& fullRoom) {
    QImage client = emptyClient();
    QPainter painter(&client);
    drawWalls(painter, art, nullptr);
    drawInBox(painter, geometry::fullRoomBox(), fullRoom);
    return client;
}

int wallMismatches(const ArtworkSet& art) {
    QImage client = emptyClient();
    {
        QPainter painter(&client);
        drawWalls(painter, art, nullptr);
    }
    int mismatches = 0;
    // Every pixel of the client is compared, including those no wall box covers, which stay black.
    for (int y = 0; y < client.height(); ++y) {
        for (int x = 0; x < client.width(); ++x) {
            if (client.pixel(x, y) != art.roomFrame.pixel(x, y)) {
                ++mismatches;
            }
        }
    }
    return mismatches;
}

}  // namespace varnel::artwork
