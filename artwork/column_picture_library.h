#pragma once

#include <QPixmap>

#include <array>
#include <cstdint>

class QLabel;

namespace varnel {

// The 80 column pictures, loaded once by the one library the application owns and shared by every window that
// shows columns.
class ColumnPictureLibrary {
public:
    // Throws std::runtime_error naming the picture when one cannot be loaded, which means a broken build.
    ColumnPictureLibrary();
    ColumnPictureLibrary(const ColumnPictureLibrary&) = delete;
    ColumnPictureLibrary& operator=(const ColumnPictureLibrary&) = delete;

    // Shows the picture of `code` in `target`, unscaled from the top-left corner of its inner area; the
    // target shares the library's picture. A code without a picture shows placeholder(code), so a box never
    // keeps the picture another room or window left in it.
    void setColumnPicture(QLabel* target, std::uint8_t code) const;

    // The shared picture of `code`, or a null pixmap for a code without one.
    QPixmap picture(std::uint8_t code) const;

    // What a box shows for a code without a picture: the code in hexadecimal on a hatched ground, the size of
    // a column picture. Drawn on first use and shared afterwards.
    QPixmap placeholder(std::uint8_t code) const;

    // What a box shows for a room whose layout number names no layout, so that it has no column codes at all:
    // the same hatched ground, with "no layout" written down the column. Drawn on first use and shared.
    QPixmap noLayoutPlaceholder() const;

private:
    std::array<QPixmap, 256> pictures_;              // by code; null where a code has no picture
    mutable std::array<QPixmap, 256> placeholders_;  // by code; drawn when first asked for
    mutable QPixmap noLayout_;
};

}  // namespace varnel
