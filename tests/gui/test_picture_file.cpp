// The form the editor carries its pictures in: what the generator writes comes back pixel for pixel, with
// its transparency, and bytes that are not a whole picture give no picture rather than a wrong one.

#include "artwork/artwork.h"
#include "artwork/picture_file.h"

#include <QColor>

#include <gtest/gtest.h>

#include <functional>

namespace varnel::artwork {
namespace {

// A picture whose every pixel differs from its neighbours, with see-through pixels where `alpha` asks.
QImage pattern(int width, int height, bool alpha) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixelColor(
                x, y, QColor(x * 7 % 256, y * 13 % 256, (x + y) % 256, alpha && (x + y) % 3 == 0 ? 0 : 255));
        }
    }
    return image;
}

TEST(PictureFile, WhatIsWrittenComesBackPixelForPixel) {
    struct Case {
        const char* name;
        QImage image;
        QImage::Format carried;
    };
    const Case cases[] = {
        {"opaque", pattern(31, 223, false), QImage::Format_RGB32},
        {"see-through", pattern(53, 61, true), QImage::Format_ARGB32_Premultiplied},
        {"one pixel", pattern(1, 1, false), QImage::Format_RGB32},
        {"from another format", pattern(5, 3, false).convertToFormat(QImage::Format_RGB888),
         QImage::Format_RGB32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = encodePicture(c.image);
        EXPECT_EQ(bytes.size(), kPictureHeaderSize + qsizetype{c.image.width()} * c.image.height() * 4);
        const QImage back = decodePicture(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.format(), c.carried);
        EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  c.image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

TEST(PictureFile, BytesThatAreNoWholePictureGiveNone) {
    const QByteArray good = encodePicture(pattern(4, 3, true));
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
    };
    const Case cases[] = {
        {"empty", [](QByteArray& b) { b.clear(); }},
        {"header cut short", [](QByteArray& b) { b.truncate(kPictureHeaderSize - 1); }},
        {"another magic", [](QByteArray& b) { b[0] = 'X'; }},
        {"a pixel missing", [](QByteArray& b) { b.chop(4); }},
        {"a byte too many", [](QByteArray& b) { b.append('\0'); }},
        {"no width", [](QByteArray& b) { b[4] = 0; }},
        {"wider than any picture", [](QByteArray& b) { b[6] = 1; }},
        {"a format not carried", [](QByteArray& b) { b[12] = static_cast<char>(QImage::Format_RGB888); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = good;
        c.damage(bytes);
        EXPECT_TRUE(decodePicture(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size()).isNull());
    }
    EXPECT_FALSE(decodePicture(reinterpret_cast<const uchar*>(good.constData()), good.size()).isNull());
}

// Every picture the editor loads is there in that form, and loading one twice shares it.
TEST(PictureFile, TheEditorsPicturesLoadAndAreShared) {
    EXPECT_TRUE(picture(resourcePath("no such picture.pixels")).isNull());
    const QPixmap wall = wallPicture(Side::North);
    ASSERT_FALSE(wall.isNull());
    EXPECT_EQ(wallPicture(Side::North).cacheKey(), wall.cacheKey());
    for (const DoorKind kind : kDoorKinds) {
        EXPECT_FALSE(doorPicture(Side::West, kind).isNull());
    }
    EXPECT_EQ(picture(columnPicturePath(0x12)).size(), QSize(31, 223));
}

}  // namespace
}  // namespace varnel::artwork
