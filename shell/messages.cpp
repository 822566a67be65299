/*
 * Hands the text to an installed recorder if there is one, and otherwise shows it in a modal box.
 */
#include "shell/messages.h"

#include <QMessageBox>

namespace varnel {

void Messages::show(QWidget* parent, const QString& text) const {
    if (recorder_) {
        recorder_(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kMessageTitle), text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace varnel
