// Draws every picture the editor carries and writes them, with a contact sheet and composed rooms to look at.
// Usage: make_artwork <picture folder> <sheet folder>

#include "artwork/artwork_names.h"
#include "artwork/generator/artwork_set.h"
#include "artwork/generator/doors.h"
#include "artwork/generator/floor_blocks.h"
#include "artwork/generator/full_rooms.h"
#include "artwork/generator/sheets.h"
#include "artwork/generator/walls.h"
#include "artwork/picture_file.h"
#include "artwork/room_geometry.h"
#include "romdata/column_codes.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace varnel::artwork {
namespace {

// High enough that the one-pixel grout lines between blocks stay crisp.
constexpr int kJpegQuality = 96;

// A picture the editor carries, in the form it loads without decoding (artwork/picture_file.h).
void save(const QImage& image, const QDir& dir, const std::string& name) {
    const QByteArray bytes = encodePicture(image);
    QFile file(dir.filePath(QString::fromStdString(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("Cannot write " + file.fileName().toStdString());
    }
}

// A sheet to look at.
void saveSheet(const QImage& image, const QDir& dir, const char* name) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (!image.save(path, "PNG")) {
        throw std::runtime_error("Cannot write " + path.toStdString());
    }
}

// The column pictures keep the look they have always had, that of a JPEG round trip, so that no picture a
// user knows changes: they are written as that round trip gives them back. The picture written is returned.
QImage saveColumn(const QImage& image, const QDir& dir, const std::string& name) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", kJpegQuality)) {
        throw std::runtime_error("Cannot encode " + name + " as JPEG");
    }
    const QImage softened = QImage::fromData(bytes, "JPEG").convertToFormat(QImage::Format_RGB32);
    save(softened, dir, name);
    return softened;
}

ArtworkSet writePictures(const QDir& dir) {
    ArtworkSet art;
    art.roomFrame = paintRoomFrame();
    for (const Side side : kSides) {
        art.walls[side] = cutPicture(art.roomFrame, geometry::wallBox(side));
        save(art.walls[side], dir, wallFileName(side));
        for (const DoorKind kind : kDoorKinds) {
            const QImage door = cutPicture(paintDoor(art.roomFrame, side, kind), geometry::doorBox(side));
            art.doors[{side, kind}] = door;
            save(door, dir, doorFileName(side, kind));
        }
    }
    for (const std::uint8_t code : kPickerOrder) {
        art.columns.emplace_back(
            code, saveColumn(paintColumn(code), dir, columnFileName(*columnPictureName(code))));
    }
    art.tunnel = paintTunnel();
    save(art.tunnel, dir, std::string(kTunnelFileName));
    art.itemStash = paintItemStash();
    save(art.itemStash, dir, std::string(kItemStashFileName));
    return art;
}

int run(const QString& pictureDir, const QString& sheetDir) {
    QDir pictures(pictureDir);
    QDir sheets(sheetDir);
    if (!pictures.mkpath("columns") || !sheets.mkpath(".")) {
        throw std::runtime_error("Cannot create " + pictureDir.toStdString() + " or " +
                                 sheetDir.toStdString());
    }
    const ArtworkSet art = writePictures(pictures);
    saveSheet(contactSheet(art), sheets, "contact_sheet.png");
    saveSheet(composedRoomSheet(art), sheets, "composed_room.png");
    if (const int mismatches = wallMismatches(art); mismatches != 0) {
        std::fprintf(stderr, "make_artwork: the composed walls differ from the room in %d pixels\n",
                     mismatches);
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace varnel::artwork

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);  // fonts for the sheets' labels
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_artwork <picture folder> <sheet folder>\n");
        return 2;
    }
    try {
        return varnel::artwork::run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_artwork: %s\n", error.what());
        return 1;
    }
}
