#include "artwork/artwork.h"

#include "artwork/picture_file.h"
#include "romdata/column_codes.h"

#include <QPixmapCache>
#include <QResource>

namespace varnel::artwork {

QString resourcePath(const std::string& fileName) {
    return QStringLiteral(":/artwork/") + QString::fromStdString(fileName);
}

QPixmap picture(const QString& resourcePath) {
    QPixmap shared;
    if (QPixmapCache::find(resourcePath, &shared)) {
        return shared;
    }
    const QResource resource(resourcePath);
    if (!resource.isValid()) {
        return {};
    }
    // The resources are stored uncompressed (artwork/CMakeLists.txt), so the pixels are read where the
    // program holds them; a compressed one is unpacked first.
    if (resource.compressionAlgorithm() == QResource::NoCompression) {
        // The program's own bytes, there as long as it runs.
        shared = QPixmap::fromImage(decodePicture(resource.data(), resource.size()));
    } else {
        const QByteArray unpacked = resource.uncompressedData();
        // A copy of its own: the unpacked bytes go with this call.
        shared = QPixmap::fromImage(
            decodePicture(reinterpret_cast<const uchar*>(unpacked.constData()), unpacked.size()).copy());
    }
    if (shared.isNull()) {
        return {};
    }
    QPixmapCache::insert(resourcePath, shared);
    return shared;
}

QPixmap wallPicture(Side side) {
    return picture(resourcePath(wallFileName(side)));
}

QPixmap doorPicture(Side side, DoorKind kind) {
    return picture(resourcePath(doorFileName(side, kind)));
}

QPixmap tunnelPicture() {
    return picture(resourcePath(std::string(kTunnelFileName)));
}

QPixmap itemStashPicture() {
    return picture(resourcePath(std::string(kItemStashFileName)));
}

QString columnPicturePath(std::uint8_t code) {
    const auto name = columnPictureName(code);
    return name ? resourcePath(columnFileName(*name)) : QString();
}

}  // namespace varnel::artwork
