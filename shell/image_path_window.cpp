#include "shell/image_path_window.h"

#include "romdata/image_messages.h"
#include "roommap/room_grid.h"
#include "shell/application.h"
#include "shell/main_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace varnel {

std::filesystem::path toPath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString pathText(const std::filesystem::path& path) {
    return QString::fromStdString(image_messages::displayPath(path));
}

ImagePathWindow::ImagePathWindow(Application& app, QWidget* parent) : QWidget(parent, Qt::Window), app_(app) {
    setObjectName("OpenROM");
    setWindowTitle("ROM destination");

    romPath_ = toPath(defaultLocation());
    RomLocation = new QLineEdit(defaultLocation(), this);
    RomLocation->setObjectName("RomLocation");
    RomLocation->setAccessibleName("ROM location");
    openButton = new QPushButton("Open!", this);
    openButton->setObjectName("openButton");

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(RomLocation, 1);
    layout->addWidget(openButton);

    romOpen_ = false;
    RomLocation->setEnabled(false);
    openButton->setEnabled(false);
}

QString ImagePathWindow::defaultLocation() {
    return QDir(QCoreApplication::applicationDirPath()).filePath("varnel.nes");
}

QString ImagePathWindow::romLocation() const {
    return RomLocation->text();
}

void ImagePathWindow::setRomLocation(const std::filesystem::path& path) {
    romPath_ = path;
    RomLocation->setText(pathText(path));
}

void ImagePathWindow::openButton_Click() {
    romOpen_ = true;
    app_.mainWindow().Enables();
    hide();
    RoomGrid& grid = app_.roomGrid();
    grid.loadRoomSet(grid.cache().roomSet());
    app_.imageOpened();
}

}  // namespace varnel
