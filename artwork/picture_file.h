#pragma once

#include <QByteArray>
#include <QImage>

// The form the editor's pictures are carried in: a header and the rows of pixels as a QImage holds them, so
// that loading one is a copy rather than a decode. The generator writes it (artwork/generator/), the editor
// reads it from its resources (artwork.h). Decoding the same pictures as PNG and JPEG cost more than opening
// the dungeon map does without them.
namespace varnel::artwork {

// "VPIC", then the width, the height and the QImage::Format, each four bytes, least significant first; then
// the rows, four bytes a pixel and no padding. Only QImage::Format_RGB32 (opaque pictures) and
// QImage::Format_ARGB32_Premultiplied (pictures with see-through parts) are written, the two a raster pixmap
// holds without converting.
inline constexpr qsizetype kPictureHeaderSize = 16;
inline constexpr int kLargestPictureEdge = 4096;

// `image` in that form: QImage::Format_ARGB32_Premultiplied where a pixel lets what lies beneath show
// through, else QImage::Format_RGB32.
QByteArray encodePicture(const QImage& image);

// The picture `bytes` hold, sharing them (they must outlive the image and every image made from it without a
// copy); a null image when they are not a whole picture of that form.
QImage decodePicture(const uchar* bytes, qsizetype size);

}  // namespace varnel::artwork
