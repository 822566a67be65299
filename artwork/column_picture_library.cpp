#include "artwork/column_picture_library.h"

#include "artwork/artwork.h"
#include "artwork/column_design.h"
#include "romdata/column_codes.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QtMath>

#include <stdexcept>

namespace varnel {

namespace {

// The size of every column picture the artwork holds.
constexpr int kColumnPictureWidth = 31;
constexpr int kColumnPictureHeight = 223;

// A column-sized picture that is plainly not floor: a user who sees it knows the byte names no picture rather
// than suspecting a drawing fault. Its label is text, drawn for the sharpest screen there is, so that it is
// not an enlarged blur on a scaled one.
QPixmap hatchedColumn() {
    const qreal ratio = qGuiApp->devicePixelRatio();
    QPixmap drawn(qCeil(kColumnPictureWidth * ratio), qCeil(kColumnPictureHeight * ratio));
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(QColor(48, 48, 48));
    QPainter painter(&drawn);
    painter.fillRect(QRect(0, 0, kColumnPictureWidth, kColumnPictureHeight),
                     QBrush(QColor(200, 60, 60), Qt::BDiagPattern));
    return drawn;
}

QFont labelFont() {
    QFont font;
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}

}  // namespace

ColumnPictureLibrary::ColumnPictureLibrary() {
    for (const std::uint8_t code : kPickerOrder) {
        const QString path = artwork::columnPicturePath(code);
        QPixmap& picture = pictures_[code];
        picture = artwork::picture(path);
        if (picture.isNull()) {
            throw std::runtime_error("The column picture " + path.toStdString() +
                                     " cannot be loaded: the editor was built without it.");
        }
    }
}

void ColumnPictureLibrary::setColumnPicture(QLabel* target, std::uint8_t code) const {
    if (target == nullptr) {
        return;
    }
    const QPixmap& picture = pictures_[code];
    const QPixmap& shown = picture.isNull() ? placeholder(code) : picture;
    // What a screen reader says of the box: the code, and what its picture shows.
    const QString hex = QString::asprintf("%02X", unsigned{code});
    const QString description =
        picture.isNull()
            ? "Column code " + hex + ", which has no picture"
            : "Column code " + hex + ": " + QString::fromStdString(artwork::columnDescription(code));
    if (target->accessibleDescription() != description) {
        target->setAccessibleDescription(description);
    }
    // Windows draw from the document on every change of a record: a box that shows the picture already is
    // not painted again.
    if (target->pixmap().cacheKey() == shown.cacheKey()) {
        return;
    }
    target->setScaledContents(false);
    target->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    target->setPixmap(shown);
}

QPixmap ColumnPictureLibrary::placeholder(std::uint8_t code) const {
    QPixmap& drawn = placeholders_[code];
    if (drawn.isNull()) {
        // The same size as a real column, so the room around it keeps its shape.
        drawn = hatchedColumn();
        QPainter painter(&drawn);
        const QRect label(0, kColumnPictureHeight / 2 - 12, kColumnPictureWidth, 24);
        painter.fillRect(label, Qt::black);
        painter.setPen(Qt::white);
        painter.setFont(labelFont());
        painter.drawText(label, Qt::AlignCenter, QString::asprintf("%02X", unsigned{code}));
    }
    return drawn;
}

QPixmap ColumnPictureLibrary::noLayoutPlaceholder() const {
    if (noLayout_.isNull()) {
        noLayout_ = hatchedColumn();
        QPainter painter(&noLayout_);
        const QRect band(kColumnPictureWidth / 2 - 9, 24, 18, kColumnPictureHeight - 48);
        painter.fillRect(band, Qt::black);
        painter.setPen(Qt::white);
        painter.setFont(labelFont());
        // Written bottom to top, the way a narrow upright label reads.
        painter.translate(band.center());
        painter.rotate(-90);
        painter.drawText(QRect(-band.height() / 2, -band.width() / 2, band.height(), band.width()),
                         Qt::AlignCenter, QStringLiteral("no layout"));
    }
    return noLayout_;
}

QPixmap ColumnPictureLibrary::picture(std::uint8_t code) const {
    return pictures_[code];
}

}  // namespace varnel
