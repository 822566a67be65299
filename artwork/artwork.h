#pragma once

#include "artwork/artwork_names.h"

#include <QPixmap>
#include <QString>

#include <cstdint>

// The wall, door and full-room pictures the editor carries, compiled into the program as resources. The
// column pictures are shown through ColumnPictureLibrary (artwork/column_picture_library.h).
//
// They fit the room editor's boxes when each box shows its picture one pixel in from its top-left corner,
// clipped to the box less a one-pixel rim: a QLabel with contents margins of 1 (or a one-pixel frame) and
// alignment Qt::AlignLeft | Qt::AlignTop, without a background of its own. On a black room background the
// rims become the grid lines the pictures are drawn against; a door box's rim shows the wall beneath it, and
// below the shorter full-room pictures the south wall shows as their foundation.
namespace varnel::artwork {

// ":/artwork/" followed by a file name of artwork_names.h.
QString resourcePath(const std::string& fileName);

// The picture at a resource path of the artwork (artwork/picture_file.h), shared with every other caller that
// asks for it while Qt's pixmap cache keeps it; a null pixmap where there is none.
QPixmap picture(const QString& resourcePath);

QPixmap wallPicture(Side side);
QPixmap doorPicture(Side side, DoorKind kind);
QPixmap tunnelPicture();
QPixmap itemStashPicture();

// Where the picture of a column code lies, or an empty string for a code without a picture.
QString columnPicturePath(std::uint8_t code);

}  // namespace varnel::artwork
