#pragma once

#include <QString>
#include <QWidget>

namespace varnel {

// Gives a window its caption with the desktop's mark of a record that differs from the file: "*" after the
// caption while `modified`. The mark is part of the title itself rather than Qt's "[*]" placeholder, because
// a frame in the workspace drops the placeholder from the name a screen reader says: written out, the frame,
// the title bar and a top-level window all say the same. Windows call it on every change of their record, so
// it changes nothing that is as it should be.
inline void showCaption(QWidget& window, const QString& caption, bool modified) {
    const QString title = modified ? caption + "*" : caption;
    if (window.windowTitle() != title) {
        window.setWindowTitle(title);
    }
}

// Whether showCaption marked the window modified.
inline bool captionShowsModified(const QWidget& window) {
    return window.windowTitle().endsWith('*');
}

}  // namespace varnel
