#pragma once

#include <QWidget>

#include <filesystem>

class QLineEdit;
class QPushButton;

namespace varnel {

class Application;

// Holds the path of the image every access reads and whether an image has been opened. The user never sees
// this window; its controls stay disabled.
class OpenROM : public QWidget {
    Q_OBJECT

public:
    OpenROM(Application& app, QWidget* parent);

    QString romLocation() const;
    // The same path as the file system sees it.
    std::filesystem::path romPath() const;
    void setRomLocation(const QString& path);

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
    bool romOpen_ = false;
};

// A Qt file name as the file system sees it.
std::filesystem::path toPath(const QString& name);
// The way back, for messages that name a file.
QString pathText(const std::filesystem::path& path);

}  // namespace varnel
