#include "artwork/artwork.h"

#include "romdata/column_codes.h"

namespace varnel::artwork {

QString resourcePath(const std::string& fileName) {
    return QStringLiteral(":/artwork/") + QString::fromStdString(fileName);
}

QPixmap wallPicture(Side side) {
    return QPixmap(resourcePath(wallFileName(side)));
}

QPixmap doorPicture(Side side, DoorKind kind) {
    return QPixmap(resourcePath(doorFileName(side, kind)));
}

QPixmap tunnelPicture() {
    return QPixmap(resourcePath(std::string(kTunnelFileName)));
}

QPixmap itemStashPicture() {
    return QPixmap(resourcePath(std::string(kItemStashFileName)));
}

QString columnPicturePath(std::uint8_t code) {
    const auto name = columnPictureName(code);
    return name ? resourcePath(columnFileName(*name)) : QString();
}

}  // namespace varnel::artwork
