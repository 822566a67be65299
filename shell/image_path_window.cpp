/*
 * Shows the document's image path in a line edit that, like its button, stays disabled. The text
 * is refreshed from pathText of the document's path each time the document reports an opened
 * image, and romLocation reads it back from the field.
 */
#include "shell/image_path_window.h"

#include "document/image_document.h"
#include "document/path_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace varnel {

ImagePathWindow::ImagePathWindow(ImageDocument& document, QWidget* parent)
    : QWidget(parent, Qt::Window), document_(document) {
    setObjectName("OpenROM");
    setWindowTitle("ROM destination");

    RomLocation = new QLineEdit(this);
    RomLocation->setObjectName("RomLocation");
    RomLocation->setAccessibleName("ROM location");
    openButton = new QPushButton("Open!", this);
    openButton->setObjectName("openButton");

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(RomLocation, 1);
    layout->addWidget(openButton);

    RomLocation->setEnabled(false);
    openButton->setEnabled(false);
    connect(&document_, &ImageDocument::imageOpened, this, &ImagePathWindow::showPath);
    // Fills the field now rather than waiting for the first imageOpened signal.
    showPath();
}

QString ImagePathWindow::defaultLocation() {
    // A file named varnel.nes beside the editor's executable, whatever the working directory is.
    return QDir(QCoreApplication::applicationDirPath()).filePath("varnel.nes");
}

QString ImagePathWindow::romLocation() const {
    return RomLocation->text();
}

void ImagePathWindow::showPath() {
    RomLocation->setText(pathText(document_.path()));
}

}  // namespace varnel
