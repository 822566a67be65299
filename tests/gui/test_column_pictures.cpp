#include "artwork/artwork.h"
#include "artwork/column_picture_library.h"
#include "artwork/room_geometry.h"
#include "romdata/column_codes.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace varnel {
namespace {

using artwork::DoorKind;

std::string hex(std::uint8_t code) {
    return QString::number(code, 16).rightJustified(2, '0').toUpper().toStdString();
}

QImage asImage(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// A picture where the room editor shows it: one pixel in from its box's corner, clipped to the box less its
// one-pixel rim.
struct Placed {
    geometry::PictureBox place;
    QImage picture;

    QRect visible() const { return QRect(place.pictureOrigin(), picture.size()) & place.inner(); }
    QRgb at(QPoint client) const { return picture.pixel(client - place.pictureOrigin()); }
};

Placed wall(Side side) {
    return {geometry::wallBox(side), asImage(artwork::wallPicture(side))};
}

Placed door(Side side, DoorKind kind) {
    return {geometry::doorBox(side), asImage(artwork::doorPicture(side, kind))};
}

int differingPixels(const QImage& a, const QImage& b, int threshold) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) >
                threshold) {
                ++count;
            }
        }
    }
    return count;
}

TEST(Artwork, EveryPictureHasItsExactSize) {
    struct Case {
        std::string name;
        QPixmap picture;
        QSize size;
    };
    std::vector<Case> cases = {
        {"wall north", artwork::wallPicture(Side::North), {514, 63}},
        {"wall south", artwork::wallPicture(Side::South), {513, 62}},
        {"wall west", artwork::wallPicture(Side::West), {64, 351}},
        {"wall east", artwork::wallPicture(Side::East), {63, 351}},
        {"tunnel", artwork::tunnelPicture(), {513, 319}},
        {"item stash", artwork::itemStashPicture(), {513, 319}},
    };
    for (const Side side : kSides) {
        const bool across = side == Side::North || side == Side::South;
        for (const DoorKind kind : artwork::kDoorKinds) {
            cases.push_back({artwork::doorFileName(side, kind), artwork::doorPicture(side, kind),
                             across ? QSize(100, 48) : QSize(48, 100)});
        }
    }
    const ColumnPictureLibrary library;
    for (const std::uint8_t code : kPickerOrder) {
        cases.push_back({"column " + hex(code), library.picture(code), {31, 223}});
    }
    for (const Case& c : cases) {
        EXPECT_FALSE(c.picture.isNull()) << c.name;
        EXPECT_EQ(c.picture.size(), c.size) << c.name;
    }
}

// Differing by JPEG noise is not enough: two columns must differ in whole blocks to be told apart.
TEST(Artwork, ColumnPicturesArePairwiseDifferent) {
    const ColumnPictureLibrary library;
    std::vector<QImage> images;
    for (const std::uint8_t code : kPickerOrder) {
        images.push_back(asImage(library.picture(code)));
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        for (std::size_t j = i + 1; j < images.size(); ++j) {
            EXPECT_GT(differingPixels(images[i], images[j], 60), 200)
                << hex(kPickerOrder[i]) << " and " << hex(kPickerOrder[j]);
        }
    }
}

TEST(Artwork, DoorKindsDifferOnEverySide) {
    for (const Side side : kSides) {
        for (std::size_t i = 0; i < artwork::kDoorKinds.size(); ++i) {
            const QImage a = door(side, artwork::kDoorKinds[i]).picture;
            for (std::size_t j = i + 1; j < artwork::kDoorKinds.size(); ++j) {
                EXPECT_GT(differingPixels(a, door(side, artwork::kDoorKinds[j]).picture, 30), 20)
                    << artwork::doorFileName(side, artwork::kDoorKinds[i]) << " and kind " << j;
            }
        }
    }
}

// Where the room editor lays one wall over another, both show the same pixels: the corners join seamlessly.
TEST(Artwork, WallsAgreeWhereTheyOverlap) {
    for (const Side across : {Side::North, Side::South}) {
        for (const Side upright : {Side::West, Side::East}) {
            const Placed a = wall(across);
            const Placed b = wall(upright);
            const QRect shared = a.visible() & b.visible();
            ASSERT_FALSE(shared.isEmpty());
            int mismatches = 0;
            for (int y = shared.top(); y <= shared.bottom(); ++y) {
                for (int x = shared.left(); x <= shared.right(); ++x) {
                    mismatches += a.at({x, y}) != b.at({x, y}) ? 1 : 0;
                }
            }
            EXPECT_EQ(mismatches, 0) << static_cast<int>(across) << " over " << static_cast<int>(upright);
        }
    }
}

// Along the wall, the first and last four visible pixels of every door picture are the wall it covers, so a
// door shows no seam whichever of the room editor's box widths it is drawn in.
TEST(Artwork, DoorsContinueTheWallAtTheirEnds) {
    for (const Side side : kSides) {
        const Placed beneath = wall(side);
        const bool across = side == Side::North || side == Side::South;
        for (const DoorKind kind : artwork::kDoorKinds) {
            const Placed d = door(side, kind);
            const QRect v = d.visible();
            const QRect ends[] = {
                across ? QRect(v.left(), v.top(), 4, v.height()) : QRect(v.left(), v.top(), v.width(), 4),
                across ? QRect(v.right() - 3, v.top(), 4, v.height())
                       : QRect(v.left(), v.bottom() - 3, v.width(), 4)};
            int mismatches = 0;
            for (const QRect& end : ends) {
                for (int y = end.top(); y <= end.bottom(); ++y) {
                    for (int x = end.left(); x <= end.right(); ++x) {
                        mismatches += d.at({x, y}) != beneath.at({x, y}) ? 1 : 0;
                    }
                }
            }
            EXPECT_EQ(mismatches, 0) << artwork::doorFileName(side, kind);
        }
    }
}

class ColumnPictureLibraryTest : public ::testing::Test {
protected:
    ColumnPictureLibraryTest() {
        target.setFrameShape(QFrame::Box);
        target.setLineWidth(1);
        target.setFixedSize(33, 225);
    }

    const ColumnPictureLibrary library;
    QLabel target;
};

// A code names the picture "Image" + its two digits, whatever its place in the picker.
TEST_F(ColumnPictureLibraryTest, CodeShowsItsOwnPictureUnscaledFromTheInnerCorner) {
    for (const std::uint8_t code : std::initializer_list<std::uint8_t>{0x00, 0x98, 0x50, 0x26, 0x88}) {
        SCOPED_TRACE(hex(code));
        library.setColumnPicture(&target, code);
        EXPECT_EQ(target.pixmap().cacheKey(), library.picture(code).cacheKey());  // shared, not copied
        const QImage expected = asImage(
            artwork::picture(":/artwork/columns/Image" + QString::fromStdString(hex(code)) + ".pixels"));
        ASSERT_FALSE(expected.isNull());
        const QImage shown = asImage(target.grab());
        EXPECT_EQ(shown.copy(1, 1, 31, 223), expected);
    }
}

// A code without a picture must not leave the picture of the code shown before: the box shows the code
// itself.
TEST_F(ColumnPictureLibraryTest, CodeWithoutPictureShowsItsPlaceholder) {
    for (const std::uint8_t code :
         std::initializer_list<std::uint8_t>{0x08, 0x27, 0x37, 0x89, 0x99, 0xA0, 0xFF}) {
        SCOPED_TRACE(hex(code));
        library.setColumnPicture(&target, 0x12);
        library.setColumnPicture(&target, code);
        EXPECT_TRUE(library.picture(code).isNull());
        const QPixmap shown = target.pixmap();
        EXPECT_EQ(shown.size(), QSize(31, 223));
        EXPECT_EQ(shown.cacheKey(), library.placeholder(code).cacheKey());  // drawn once, then shared
        EXPECT_NE(asImage(shown), asImage(library.picture(0x12)));
    }
    // Each code has its own placeholder, so two unknown codes side by side can be told apart.
    EXPECT_NE(asImage(library.placeholder(0x08)), asImage(library.placeholder(0xFF)));
}

TEST_F(ColumnPictureLibraryTest, NoTargetIsIgnoredAndTheLibraryStaysUsable) {
    library.setColumnPicture(nullptr, 0x00);
    library.setColumnPicture(nullptr, 0xA0);
    library.setColumnPicture(&target, 0x00);
    EXPECT_EQ(target.pixmap().cacheKey(), library.picture(0x00).cacheKey());
}

}  // namespace
}  // namespace varnel
