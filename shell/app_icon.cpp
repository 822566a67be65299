#include "shell/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace varnel {

QPixmap applicationPixmap(int size, qreal ratio) {
    const int pixels = qCeil(size * ratio);
    QPixmap pixmap(pixels, pixels);
    // The painter then draws in the icon's own units, at the device's resolution.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    // The wall, with a line of mortar every quarter.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(112, 104, 96));
    painter.drawRoundedRect(QRectF(0, 0, s, s), s / 8, s / 8);
    painter.setPen(QPen(QColor(72, 66, 60), s / 32));
    for (int row = 1; row < 4; ++row) {
        painter.drawLine(QPointF(0, s * row / 4), QPointF(s, s * row / 4));
    }

    // The doorway: an arch open to the dark, with a green glow where the room lies.
    QPainterPath arch;
    arch.moveTo(s * 0.28, s);
    arch.lineTo(s * 0.28, s * 0.45);
    arch.arcTo(QRectF(s * 0.28, s * 0.22, s * 0.44, s * 0.46), 180, -180);
    arch.lineTo(s * 0.72, s);
    arch.closeSubpath();
    painter.setPen(QPen(QColor(40, 36, 32), s / 24));
    painter.setBrush(QColor(16, 16, 24));
    painter.drawPath(arch);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 200, 0));
    painter.drawEllipse(QRectF(s * 0.42, s * 0.7, s * 0.16, s * 0.16));
    return pixmap;
}

QIcon applicationIcon() {
    QIcon icon;
    // Sizes for menus, title bars and task bars on screens scaled up to twice.
    for (int size : {16, 24, 32, 48, 64, 128}) {
        icon.addPixmap(applicationPixmap(size));
    }
    return icon;
}

}  // namespace varnel
