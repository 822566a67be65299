#pragma once

#include <QIcon>
#include <QPixmap>

namespace varnel {

// The editor's icon, drawn by the editor itself: a dungeon doorway in a stone wall.
QPixmap applicationPixmap(int size = 32);
QIcon applicationIcon();

}  // namespace varnel
