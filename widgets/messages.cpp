#include "widgets/messages.h"

#include <QMessageBox>

#include <exception>

namespace varnel {

void Messages::show(QWidget* parent, const QString& text) const {
    if (recorder_) {
        recorder_(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kMessageTitle), text, QMessageBox::Ok,
                    parent != nullptr ? parent : mainWindow_.data());
    box.exec();
}

bool Messages::attempt(QWidget* parent, const std::function<void()>& command) const {
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        // ImageError, and the std::invalid_argument / std::out_of_range of the codecs and the document: their
        // texts are written to be shown as they are.
        show(parent, QString::fromUtf8(error.what()));
    } catch (...) {
        show(parent, QStringLiteral("The command could not be completed."));
    }
    return false;
}

}  // namespace varnel
