#pragma once

#include <QString>
#include <QWidget>

namespace varnel {

// Gives a window its caption with the desktop's mark of a record that differs from the file: "*" where the
// caption's "[*]" stands, while `modified`. Windows call it on every change of their record, so it changes
// nothing that is as it should be: telling a window its modified state again repaints its frame.
inline void showCaption(QWidget& window, const QString& caption, bool modified) {
    const QString title = caption + "[*]";
    if (window.windowTitle() != title) {
        window.setWindowTitle(title);
    }
    if (window.isWindowModified() != modified) {
        window.setWindowModified(modified);
    }
}

}  // namespace varnel
