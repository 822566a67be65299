#include "columns/column_picture_library.h"

#include "artwork/artwork.h"
#include "columns/column_codes.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPainter>

#include <stdexcept>

namespace varnel {

namespace {

// The size of every column picture the artwork holds.
constexpr int kColumnPictureWidth = 31;
constexpr int kColumnPictureHeight = 223;

}  // namespace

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
    if (target == nullptr) {
        return;
    }
    const QPixmap& picture = pictures_[code];
    target->setScaledContents(false);
    target->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    target->setPixmap(picture.isNull() ? placeholder(code) : picture);
}

QPixmap ColumnPictureLibrary::placeholder(std::uint8_t code) const {
    QPixmap& drawn = placeholders_[code];
    if (drawn.isNull()) {
        // The same size as a real column, so the room around it keeps its shape, but plainly not floor:
        // a user who sees it knows the byte names no picture rather than suspecting a drawing fault.
        drawn = QPixmap(kColumnPictureWidth, kColumnPictureHeight);
        drawn.fill(QColor(48, 48, 48));
        QPainter painter(&drawn);
        painter.fillRect(drawn.rect(), QBrush(QColor(200, 60, 60), Qt::BDiagPattern));
        const QRect label(0, kColumnPictureHeight / 2 - 12, kColumnPictureWidth, 24);
        painter.fillRect(label, Qt::black);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(12);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(label, Qt::AlignCenter, QString::asprintf("%02X", unsigned{code}));
    }
    return drawn;
}

QPixmap ColumnPictureLibrary::picture(std::uint8_t code) const {
    return pictures_[code];
}

}  // namespace varnel
