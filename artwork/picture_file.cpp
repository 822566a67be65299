/*
 * Stores a picture in a raw form that loads without decoding: a 16-byte header (a 4-byte tag, then
 * width, height and QImage format as little-endian 32-bit words) followed by unpadded rows of
 * 4-byte pixels. encodePicture picks RGB32, or premultiplied ARGB32 when any pixel is see-through.
 * decodePicture checks every header field and the exact size before wrapping the bytes.
 */
#include "artwork/picture_file.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace varnel::artwork {

namespace {

constexpr std::array<char, 4> kMagic = {'V', 'P', 'I', 'C'};

// Writes the low byte first, so the file is little-endian on any host.
void putWord(QByteArray& bytes, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.append(static_cast<char>((word >> shift) & 0xFFU));
    }
}

std::uint32_t wordAt(const uchar* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

// Only the two formats that encodePicture writes are accepted.
bool carried(std::uint32_t format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

// Whether any pixel lets what lies beneath show through: a format with an alpha channel does not say so.
bool seeThrough(const QImage& image) {
    if (!image.hasAlphaChannel()) {
        return false;
    }
    // Converting to unpremultiplied ARGB32 lets each pixel's alpha be read directly.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        if (std::any_of(row, row + argb.width(), [](QRgb pixel) { return qAlpha(pixel) != 255; })) {
            return true;
        }
    }
    return false;
}

}  // namespace

QByteArray encodePicture(const QImage& image) {
    const QImage pixels =
        image.convertToFormat(seeThrough(image) ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // Four bytes per pixel. Copying exactly rowBytes from each scan line keeps any line padding
    // out of the file.
    const auto rowBytes = static_cast<qsizetype>(pixels.width()) * 4;
    QByteArray bytes;
    bytes.reserve(kPictureHeaderSize + rowBytes * pixels.height());
    bytes.append(kMagic.data(), static_cast<qsizetype>(kMagic.size()));
    putWord(bytes, static_cast<std::uint32_t>(pixels.width()));
    putWord(bytes, static_cast<std::uint32_t>(pixels.height()));
    putWord(bytes, static_cast<std::uint32_t>(pixels.format()));
    for (int y = 0; y < pixels.height(); ++y) {
        bytes.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes);
    }
    return bytes;
}

QImage decodePicture(const uchar* bytes, qsizetype size) {
    if (bytes == nullptr || size < kPictureHeaderSize ||
        !std::equal(kMagic.begin(), kMagic.end(), reinterpret_cast<const char*>(bytes))) {
        return {};
    }
    const std::uint32_t width = wordAt(bytes + 4);
    const std::uint32_t height = wordAt(bytes + 8);
    const std::uint32_t format = wordAt(bytes + 12);
    // The edge limit keeps the int casts and the size product in range. The size must match
    // exactly; for example, 31 x 223 needs the header plus 27652 bytes.
    if (width == 0 || height == 0 || width > kLargestPictureEdge || height > kLargestPictureEdge ||
        !carried(format) || size != kPictureHeaderSize + qsizetype{width} * qsizetype{height} * 4) {
        return {};
    }
    // This QImage constructor refers to the caller's buffer without copying it, so the bytes must
    // stay valid for as long as the image is used.
    return QImage(bytes + kPictureHeaderSize, static_cast<int>(width), static_cast<int>(height),
                  static_cast<qsizetype>(width) * 4, static_cast<QImage::Format>(format));
}

}  // namespace varnel::artwork
