/*
 * Builds a fixed-size modal dialog that shows the column editor's warning as read-only text, above
 * a default OK button that accepts it.
 */
#include "shell/warnings_window.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace varnel {

WarningsWindow::WarningsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("WarningForm");
    setWindowTitle("Warnings:");
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(340, 277);

    Warnings = new QPlainTextEdit(this);
    Warnings->setObjectName("Warnings");
    Warnings->setAccessibleName("Warnings");
    Warnings->setReadOnly(true);
    // Qt keeps a text as paragraphs, so the line ends show as line breaks.
    Warnings->setPlainText(QString::fromUtf8(kWarningText));
    // The text box and the button sit at absolute positions chosen for the 340 by 277 size fixed
    // above.
    Warnings->setGeometry(40, 24, 257, 177);

    okButton = new QPushButton("Ok", this);
    okButton->setObjectName("okButton");
    okButton->setDefault(true);
    okButton->setGeometry(128, 224, 81, 33);
    connect(okButton, &QPushButton::clicked, this, &WarningsWindow::accept);
}

}  // namespace varnel
