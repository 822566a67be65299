// The dungeon map as a picture: drawn at one pixel per room pixel and written as a PNG.

#include "document/image_document.h"
#include "document/path_text.h"
#include "dungeonmap/dungeon_map.h"
#include "dungeonmap/map_links.h"
#include "dungeonmap/map_room_button.h"
#include "romdata/output_file.h"
#include "widgets/messages.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <span>

namespace varnel {

QImage DungeonMap::mapImage() const {
    // The picture is drawn at the last zoom step, where a room has its own size, whatever zoom the
    // screen shows.
    const MapGeometry full(kZooms.back());
    QImage image(full.mapSize(), QImage::Format_RGB32);
    image.fill(kMapGround);
    QPainter painter(&image);
    for (int room = 0; room < kRoomsPerSet; ++room) {
        // Each room button paints itself into its full-size place, so the picture shows the rooms,
        // marks and frames as they are on screen.
        roomButton(room)->paintInto(painter, full.roomPlace(room));
    }
    // Tunnel lines are drawn over the rooms, and only the lines the canvas currently shows.
    MapLinks::paintLinks(painter, full, canvas_->links()->shownLinks());
    return image;
}

QByteArray DungeonMap::mapPng() const {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter encoder(&buffer, "png");
    // A failed encode gives an empty array, which writeMapPng takes as its sign to report the
    // failure and write nothing.
    return encoder.write(mapImage()) ? png : QByteArray();
}

bool DungeonMap::writeMapImage(const QString& path) {
    // Made whole in memory first: the writer then puts it in place whole or not at all, and never over the
    // image it was drawn from.
    return writeMapPng(path, mapPng());
}

bool DungeonMap::writeMapPng(const QString& path, const QByteArray& png) {
    if (png.isEmpty()) {
        messages_.show(this, "The map image could not be made as a PNG. Nothing was written.");
        return false;
    }
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(png.constData()),
                                              static_cast<std::size_t>(png.size()));
    const std::filesystem::path target = toPath(path);
    return messages_.attempt(this, [&] {
        // The document's image path is passed as a file the writer must not overwrite; the last
        // argument names the file in the writer's messages.
        writeOutputFile(target, bytes, {document_.path()},
                        "The map image " + QDir::toNativeSeparators(path).toStdString());
    });
}

// "varnel-demo-map-1st-quest-dungeons-1-6.png" beside the image: which image and which set it shows.
QString DungeonMap::suggestedImagePath() const {
    const std::filesystem::path image = document_.path();
    // The set's caption is lower-cased with blanks turned to hyphens, so "1st Quest Dungeons 1-6"
    // becomes "1st-quest-dungeons-1-6".
    QString set = QString::fromStdString(roomSetCaption(document_.activeSet())).toLower();
    set.replace(' ', '-');
    // An image path without a stem or folder gets "dungeon" and the current folder instead.
    const QString stem = image.has_stem() ? pathText(image.stem()) : QStringLiteral("dungeon");
    const QString name = stem + "-map-" + set + ".png";
    const std::filesystem::path folder =
        image.has_parent_path() ? image.parent_path() : std::filesystem::path(".");
    return pathText(folder / toPath(name));
}

void DungeonMap::saveMapImage() {
    QFileDialog dialog(this, "Save Map Image");
    dialog.setObjectName("SaveMapImageDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({"PNG images (*.png)"});
    dialog.setDefaultSuffix("png");
    const QString suggested = suggestedImagePath();
    // The suggestion is split into the dialog's starting folder and its preselected file name.
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    // A cancelled dialog, or one accepted with no file, writes nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    writeMapImage(dialog.selectedFiles().front());
}

}  // namespace varnel
