#pragma once

#include <QWidget>

#include <filesystem>

class QLineEdit;
class QPushButton;

namespace varnel {

class Application;

// Holds the path of the image every access reads and whether an image has been opened. The user never sees
// this window; its controls stay disabled.
class ImagePathWindow : public QWidget {
    Q_OBJECT

public:
    ImagePathWindow(Application& app, QWidget* parent);

    // The image's path as the user reads it.
    QString romLocation() const;
    // The image's path as the file system names it.
    const std::filesystem::path& romPath() const { return romPath_; }
    void setRomLocation(const std::filesystem::path& path);

    bool isRomOpen() const { return romOpen_; }

    // The path before the user has opened an image.
    static QString defaultLocation();

public slots:
    // Makes the path in RomLocation the open image: unlocks the menus and loads the active room set.
    void openButton_Click();

private:
    Application& app_;
    QLineEdit* RomLocation = nullptr;
    QPushButton* openButton = nullptr;
    std::filesystem::path romPath_;
    bool romOpen_ = false;
};

// A Qt file name as the file system sees it.
std::filesystem::path toPath(const QString& name);
// The way back, for messages that name a file: the name as text, with any byte that is not UTF-8 shown as
// \xFF, so that it still names this file and no other.
QString pathText(const std::filesystem::path& path);

}  // namespace varnel
