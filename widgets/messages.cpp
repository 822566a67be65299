/*
 * Carries out each way of telling or asking the user, checking the test hooks before any box is
 * built. ask tries the answerer first, then the recorder, which makes the answer false; show tries
 * only the recorder. attempt sends whatever is thrown through show, so a recorder also receives
 * failure texts.
 */
#include "widgets/messages.h"

#include <QMessageBox>
#include <QPushButton>

#include <exception>

namespace varnel {

void Messages::show(QWidget* parent, const QString& text) const {
    if (recorder_) {
        recorder_(text);
        return;
    }
    // When the main window was never set or is gone, the pointer reads null and the box has no
    // parent.
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kMessageTitle), text, QMessageBox::Ok,
                    parent != nullptr ? parent : mainWindow_.data());
    box.exec();
}

bool Messages::ask(QWidget* parent, const QString& question, const QString& action) const {
    if (answerer_) {
        return answerer_(question);
    }
    if (recorder_) {
        recorder_(question);
        return false;
    }
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kMessageTitle), question, QMessageBox::NoButton,
                    parent != nullptr ? parent : mainWindow_.data());
    QPushButton* yes = box.addButton(action, QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(yes);
    box.exec();
    // Cancel or any other way out of the box gives false.
    return box.clickedButton() == yes;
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
        // A throw of no std::exception carries no text, so a fixed one stands in.
        show(parent, QStringLiteral("The command could not be completed."));
    }
    return false;
}

}  // namespace varnel
