/*
 * Builds two review images from an ArtworkSet. contactSheet paints every picture with its name
 * onto a fixed 2400-pixel-tall canvas through SheetWriter, then crops the canvas to the height
 * that was used. composedRoomSheet composes four rooms and lays them out two by two with captions,
 * sizing every cell from the first panel.
 */
#include "artwork/generator/sheets.h"

#include "romdata/column_codes.h"

#include <QFont>
#include <QPainter>

namespace varnel::artwork {

namespace {

constexpr int kMargin = 20;
constexpr int kLabel = 16;
const QColor kSheetBackground(46, 46, 52);
const QColor kText(230, 230, 236);

// The size is set in pixels rather than points, so label size follows the sheet's pixels rather
// than the screen.
QFont sheetFont(int pixelSize, bool bold = false) {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Holds a QPainter open on the sheet for as long as the writer lives, so the sheet must outlive
// it, and the pen colour is set once for all text.
class SheetWriter {
public:
    explicit SheetWriter(QImage& sheet) : painter_(&sheet) { painter_.setPen(kText); }

    void heading(int x, int y, const QString& text) {
        painter_.setFont(sheetFont(15, true));
        // drawText places the baseline, so adding 15 keeps a 15 px heading inside y..y+15.
        painter_.drawText(QPoint(x, y + 15), text);
    }
    // A picture with its name underneath; returns the height used.
    int labelled(int x, int y, const QImage& picture, const QString& name, int pixelSize = 11) {
        painter_.drawImage(QPoint(x, y), picture);
        painter_.setFont(sheetFont(pixelSize));
        // The label baseline sits 13 px below the picture. The 16 px returned for the label leaves
        // room for descenders.
        painter_.drawText(QPoint(x, y + picture.height() + kLabel - 3), name);
        return picture.height() + kLabel;
    }

private:
    QPainter painter_;
};

QString doorName(Side side, DoorKind kind) {
    return QString::fromStdString(doorFileName(side, kind));
}

}  // namespace

namespace {

// Draws the sheet and returns the height it used.
int drawContactSheet(QImage& sheet, const ArtworkSet& art) {
    constexpr int kColumnCell = 50;
    constexpr int kPerRow = 20;
    // The 223 px column height, plus 16 px for the label and a 6 px gap, gives 245 px per row.
    constexpr int kColumnRowHeight = 223 + kLabel + 6;
    SheetWriter out(sheet);
    int y = kMargin;
    out.heading(kMargin, y, "Column pictures, in picker order (20 to a page)");
    y += 26;
    for (std::size_t i = 0; i < art.columns.size(); ++i) {
        const auto& [code, picture] = art.columns[i];
        // Twenty pictures per row, each 50 px apart; for example, i = 23 lands at x = 20 + 3 * 50
        // = 170 in row 1.
        const int x = kMargin + static_cast<int>(i % kPerRow) * kColumnCell;
        const int row = static_cast<int>(i / kPerRow);
        out.labelled(x, y + row * kColumnRowHeight, picture, QString::fromStdString(*columnPictureName(code)),
                     10);
    }
    // y advances by exactly four rows, whatever the number of columns.
    y += 4 * kColumnRowHeight + 8;

    out.heading(kMargin, y, "Walls");
    y += 26;
    // North and south are stacked on the left, while west and east stand side by side to their
    // right, both starting at wallsTop.
    const int wallsTop = y;
    y += out.labelled(kMargin, y, art.walls.at(Side::North), "wall_north.png") + 6;
    y += out.labelled(kMargin, y, art.walls.at(Side::South), "wall_south.png");
    out.labelled(kMargin + 560, wallsTop, art.walls.at(Side::West), "wall_west.png");
    out.labelled(kMargin + 720, wallsTop, art.walls.at(Side::East), "wall_east.png");
    // y is reset from wallsTop to a fixed 351 px plus the label and a gap, rather than from the
    // stacked height.
    y = wallsTop + 351 + kLabel + 12;

    out.heading(kMargin, y, "Doors");
    y += 26;
    constexpr int kDoorCell = 205;
    for (const Side side : kSides) {
        int rowHeight = 0;
        // rowHeight ends up as the height returned for the last door kind in the row.
        for (std::size_t k = 0; k < kDoorKinds.size(); ++k) {
            const QImage& picture = art.doors.at({side, kDoorKinds[k]});
            rowHeight = out.labelled(kMargin + static_cast<int>(k) * kDoorCell, y, picture,
                                     doorName(side, kDoorKinds[k]));
        }
        y += rowHeight + 8;
    }

    out.heading(kMargin, y, "Full rooms");
    y += 26;
    out.labelled(kMargin, y, art.tunnel, "tunnel.png");
    // The two full rooms sit side by side, 533 = 513 + kMargin apart, and y advances by the
    // stash's height only.
    y += out.labelled(kMargin + 533, y, art.itemStash, "item_stash.png");
    return y + kMargin;
}

}  // namespace

QImage contactSheet(const ArtworkSet& art) {
    // The canvas is 1086 px wide with a fixed height; anything drawn past 2400 px is lost before
    // the crop.
    QImage sheet(2 * kMargin + 1046, 2400, QImage::Format_RGB32);
    sheet.fill(kSheetBackground);
    const int height = drawContactSheet(sheet, art);
    return sheet.copy(0, 0, sheet.width(), height);
}

QImage composedRoomSheet(const ArtworkSet& art) {
    struct Panel {
        QImage client;
        QString caption;
    };
    const Panel panels[] = {
        {composeRoom(art, {0x00, 0x10, 0x00, 0x06, 0x00, 0x21, 0x21, 0x00, 0x06, 0x00, 0x10, 0x00},
                     {DoorKind::Opened, DoorKind::Shutters, DoorKind::Locked, DoorKind::Bombable}),
         "North opened, south shutters, west bombable, east locked"},
        {composeRoom(art, {0x80, 0x84, 0x65, 0x65, 0x92, 0x00, 0x00, 0x92, 0x65, 0x65, 0x84, 0x80},
                     {DoorKind::FakeWall, DoorKind::Locked, std::nullopt, DoorKind::Opened}),
         "North fake wall, south locked, west opened, east plain wall"},
        {composeFullRoom(art, art.tunnel), "Tunnel layout"},
        {composeFullRoom(art, art.itemStash), "Item stash layout"},
    };
    // Every panel is placed on the first panel's size, plus 24 px for its caption.
    const int panelWidth = panels[0].client.width();
    const int panelHeight = panels[0].client.height() + 24;
    QImage sheet(2 * panelWidth + 3 * kMargin, 2 * panelHeight + 3 * kMargin, QImage::Format_RGB32);
    sheet.fill(kSheetBackground);
    QPainter painter(&sheet);
    painter.setPen(kText);
    painter.setFont(sheetFont(13));
    for (int i = 0; i < 4; ++i) {
        // Two panels per row: i % 2 picks the column and i / 2 the row, so i = 3 lands bottom
        // right.
        const int x = kMargin + (i % 2) * (panelWidth + kMargin);
        const int y = kMargin + (i / 2) * (panelHeight + kMargin);
        painter.drawImage(QPoint(x, y), panels[i].client);
        painter.drawText(QPoint(x, y + panels[i].client.height() + 17), panels[i].caption);
    }
    return sheet;
}

}  // namespace varnel::artwork
