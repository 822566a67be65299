#pragma once

// What a window drawn at a device pixel ratio must look like, read from its grab: every picture at its place
// scaled by the ratio, each device pixel the colour of the picture's pixel under it (no blend of two), the
// room cells one flat colour, and the pictures the editor draws itself carrying detail at the device's
// resolution.

#include "widgets/room_cell.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace varnel::test {

inline std::string nameOf(const QWidget& widget) {
    const QString name = widget.objectName();
    return (name.isEmpty() ? QString(widget.metaObject()->className()) : name).toStdString();
}

inline std::string colourText(QRgb colour) {
    return QColor(colour).name().toStdString();
}

// Where a label's picture lies in the window's logical pixels, and the part of it the label shows, as a
// QLabel or a PictureBox places it: by the label's alignment within its contents, clipped to them.
struct PicturePlace {
    QPointF origin;
    QRectF shown;
};

inline PicturePlace placeOf(const QLabel& label, const QWidget& window) {
    const QPixmap picture = label.pixmap();
    const QSize size = (QSizeF(picture.size()) / picture.devicePixelRatio()).toSize();
    const int margin = label.margin();
    const QRect contents = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    const QRect aligned = QStyle::alignedRect(label.layoutDirection(), label.alignment(), size, contents);
    const QPoint offset = label.mapTo(&window, QPoint(0, 0));
    return {QPointF(aligned.topLeft() + offset), QRectF(aligned.intersected(contents).translated(offset))};
}

// The device pixels whose centres lie inside `area` (logical), less one at each edge, where a picture's edge
// may meet its neighbour's at a fraction of a device pixel.
inline QRect innerDevicePixels(const QRectF& area, qreal ratio) {
    const int left = static_cast<int>(std::ceil(area.left() * ratio - 0.5)) + 1;
    const int top = static_cast<int>(std::ceil(area.top() * ratio - 0.5)) + 1;
    const int right = static_cast<int>(std::floor(area.right() * ratio - 0.5)) - 1;
    const int bottom = static_cast<int>(std::floor(area.bottom() * ratio - 0.5)) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Whether `widget` is the topmost control over the whole of device pixel x, y of the window: the room
// editor's door pictures lie over its walls, its walls over the ends of its columns.
inline bool topmostOver(const QWidget& window, const QWidget& widget, qreal ratio, int x, int y) {
    for (const QPointF corner :
         {QPointF(x, y), QPointF(x + 1, y), QPointF(x, y + 1), QPointF(x + 1, y + 1)}) {
        // A corner on the far side belongs to the next logical pixel: step back into this one.
        const QPointF logical =
            corner / ratio - QPointF(corner.x() > x ? 1e-6 : 0, corner.y() > y ? 1e-6 : 0);
        const QPoint inside(static_cast<int>(std::floor(logical.x())),
                            static_cast<int>(std::floor(logical.y())));
        if (window.childAt(inside) != &widget) {
            return false;
        }
    }
    return true;
}

// Every device pixel of the shown part of the picture is the colour of an opaque picture pixel at the place
// its centre maps to, or of one next to it (where Qt rounds a centre that falls on a pixel edge the other
// way); a blend of neighbours, a smoothed scaling or a picture out of place fails. Pixels over or next to
// transparent parts of the picture show what lies beneath and are left out. Besides, a few picture pixels are
// looked up exactly where the ratio puts them.
inline ::testing::AssertionResult pictureIsCrispInPlace(const QImage& shot, qreal ratio, const QLabel& label,
                                                        const QWidget& window) {
    const QImage source = label.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal sourceRatio = label.pixmap().devicePixelRatio();
    const PicturePlace place = placeOf(label, window);
    const auto sourcePixel = [&](qreal logicalX, qreal logicalY) {
        return QPoint(static_cast<int>(std::floor((logicalX - place.origin.x()) * sourceRatio)),
                      static_cast<int>(std::floor((logicalY - place.origin.y()) * sourceRatio)));
    };
    const auto opaque = [&](QPoint p) { return source.valid(p) && qAlpha(source.pixel(p)) == 255; };
    const auto opaqueAround = [&](QPoint p) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint near = p + QPoint(dx, dy);
                if (source.valid(near) && !opaque(near)) {
                    return false;
                }
            }
        }
        return opaque(p);
    };

    const auto ownPixel = [&](int x, int y) { return topmostOver(window, label, ratio, x, y); };
    const QRect device = innerDevicePixels(place.shown, ratio).intersected(shot.rect());
    int own = 0;
    int checked = 0;
    int wrong = 0;
    std::string first;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            if (!ownPixel(x, y)) {
                continue;
            }
            ++own;
            const QPoint under = sourcePixel((x + 0.5) / ratio, (y + 0.5) / ratio);
            if (!opaqueAround(under)) {
                continue;
            }
            ++checked;
            const QRgb seen = shot.pixel(x, y) | 0xFF000000u;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const QPoint near = under + QPoint(dx, dy);
                    found = opaque(near) && source.pixel(near) == seen;
                }
            }
            if (!found && wrong++ == 0) {
                first = "device pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                        colourText(seen) + " where the picture's pixel " + std::to_string(under.x()) + "," +
                        std::to_string(under.y()) + " is " + colourText(source.pixel(under));
            }
        }
    }
    if (own > 0 && checked == 0) {
        return ::testing::AssertionFailure() << nameOf(label) << ": no opaque pixel of its picture is shown";
    }
    if (wrong > 0) {
        return ::testing::AssertionFailure()
               << nameOf(label) << ": " << wrong << " of " << checked
               << " device pixels are no colour of the picture there; first: " << first;
    }
    // A centre maps back into its own picture pixel only where the picture has no more pixels than the
    // device. A picture whose corner falls on half a device pixel may be put either side of it.
    const auto halfway = [ratio](qreal logical) {
        const qreal scaled = logical * ratio;
        return std::abs(scaled - std::floor(scaled) - 0.5) < 1e-6 ? -1 : 0;
    };
    const QPoint earlier(halfway(place.origin.x()), halfway(place.origin.y()));
    if (sourceRatio <= ratio) {
        for (const qreal fx : {0.2, 0.5, 0.8}) {
            for (const qreal fy : {0.2, 0.5, 0.8}) {
                const QPoint p(static_cast<int>(fx * source.width()), static_cast<int>(fy * source.height()));
                const QPointF logical = place.origin + (QPointF(p) + QPointF(0.5, 0.5)) / sourceRatio;
                // Where a centre lands on the edge between two device pixels, the later one, as Qt rounds.
                const QPoint at(static_cast<int>(std::floor(logical.x() * ratio + 1e-6)),
                                static_cast<int>(std::floor(logical.y() * ratio + 1e-6)));
                if (!opaque(p) || !innerDevicePixels(place.shown, ratio).contains(at) ||
                    !ownPixel(at.x(), at.y())) {
                    continue;
                }
                const QPoint other = at + earlier;
                if ((shot.pixel(at) | 0xFF000000u) != source.pixel(p) &&
                    (shot.pixel(other) | 0xFF000000u) != source.pixel(p)) {
                    return ::testing::AssertionFailure()
                           << nameOf(label) << ": the picture's pixel " << p.x() << "," << p.y() << " ("
                           << colourText(source.pixel(p)) << ") should be at device pixel " << at.x() << ","
                           << at.y() << ", which is " << colourText(shot.pixel(at));
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A picture the editor draws itself (text, curves) is drawn for the device. One drawn for ratio 1 and
// enlarged shows each of its pixels as a block of equal device pixels (2 x 2 at ratio 2; 1 or 2 wide and high
// at 1.5); one drawn for the device has blocks of more than one colour. Where the picture's corner falls
// between device pixels, Qt may start it on either, so the blocks are tried from both.
inline ::testing::AssertionResult drawnAtDeviceResolution(const QImage& shot, qreal ratio,
                                                          const QLabel& label, const QWidget& window) {
    const PicturePlace place = placeOf(label, window);
    const QRect device = innerDevicePixels(place.shown, ratio).intersected(shot.rect());
    const auto enlargedFrom = [&](QPoint start) {
        // The first colour seen in each block, by the picture pixel an enlargement from `start` would show.
        QHash<QPoint, QRgb> blocks;
        for (int y = device.top(); y <= device.bottom(); ++y) {
            for (int x = device.left(); x <= device.right(); ++x) {
                if (!topmostOver(window, label, ratio, x, y)) {
                    continue;
                }
                const QPoint block(static_cast<int>(std::floor((x - start.x() + 0.5) / ratio)),
                                   static_cast<int>(std::floor((y - start.y() + 0.5) / ratio)));
                const auto seen = blocks.constFind(block);
                if (seen == blocks.constEnd()) {
                    blocks.insert(block, shot.pixel(x, y));
                } else if (*seen != shot.pixel(x, y)) {
                    return false;
                }
            }
        }
        return true;
    };
    const QPointF corner = place.origin * ratio;
    for (const qreal x : {std::floor(corner.x()), std::ceil(corner.x())}) {
        for (const qreal y : {std::floor(corner.y()), std::ceil(corner.y())}) {
            if (enlargedFrom(QPoint(static_cast<int>(x), static_cast<int>(y)))) {
                return ::testing::AssertionFailure()
                       << nameOf(label)
                       << " shows each of its pixels as a block of equal device pixels: it was drawn for "
                          "ratio 1 and enlarged";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A room cell is one flat colour inside its frame, the colour it says it shows.
inline ::testing::AssertionResult cellIsFlat(const QImage& shot, qreal ratio, const RoomCell& cell,
                                             const QWidget& window) {
    const QRectF inside =
        QRectF(cell.contentsRect().adjusted(1, 1, -1, -1)).translated(cell.mapTo(&window, QPoint(0, 0)));
    const QRect device = innerDevicePixels(inside, ratio).intersected(shot.rect());
    if (device.isEmpty()) {
        return ::testing::AssertionFailure() << nameOf(cell) << " shows no inside";
    }
    const QRgb expected = cell.color().rgb();
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            if ((shot.pixel(x, y) | 0xFF000000u) != expected) {
                return ::testing::AssertionFailure()
                       << nameOf(cell) << ": device pixel " << x << "," << y << " is "
                       << colourText(shot.pixel(x, y)) << ", not " << colourText(expected);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace varnel::test
