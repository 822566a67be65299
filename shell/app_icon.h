#pragma once

#include <QIcon>
#include <QPixmap>

namespace varnel {

// The editor's icon, drawn by the editor itself: a dungeon doorway in a stone wall. `size` is in the
// pixmap's logical pixels; it is drawn with `ratio` device pixels to each.
QPixmap applicationPixmap(int size = 32, qreal ratio = 1.0);
QIcon applicationIcon();

}  // namespace varnel
