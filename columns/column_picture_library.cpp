#include "columns/column_picture_library.h"

#include "artwork/artwork.h"
#include "columns/column_codes.h"

#include <QLabel>

#include <stdexcept>

namespace varnel {

ColumnPictureLibrary::ColumnPictureLibrary() {
    for (const std::uint8_t code : kPickerOrder) {
        const QString path = artwork::columnPicturePath(code);
        QPixmap& picture = pictures_[code];
        if (!picture.load(path)) {
            throw std::runtime_error("The column picture " + path.toStdString() +
                                     " cannot be loaded: is Qt's JPEG image plugin installed?");
        }
    }
}

void ColumnPictureLibrary::setColumnPicture(QLabel* target, std::uint8_t code) const {
    const QPixmap& picture = pictures_[code];
    if (target == nullptr || picture.isNull()) {
        return;
    }
    target->setScaledContents(false);
    target->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    target->setPixmap(picture);
}

QPixmap ColumnPictureLibrary::picture(std::uint8_t code) const {
    return pictures_[code];
}

}  // namespace varnel
