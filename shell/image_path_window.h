#pragma once

#include <QWidget>

#include <filesystem>

class QLineEdit;
class QPushButton;

namespace varnel {

class ImageDocument;

// "ROM destination": shows the path of the document's image. The user never sees this window; its controls
// stay disabled, and it holds nothing of its own.
class ImagePathWindow : public QWidget {
    Q_OBJECT

public:
    ImagePathWindow(ImageDocument& document, QWidget* parent);

    // The image's path as the user reads it.
    QString romLocation() const;

    // The path before the user has opened an image.
    static QString defaultLocation();

private slots:
    void showPath();

private:
    ImageDocument& document_;
    QLineEdit* RomLocation = nullptr;
    QPushButton* openButton = nullptr;
};

// A Qt file name as the file system sees it.
std::filesystem::path toPath(const QString& name);
// The way back, for messages that name a file: the name as text, with any byte that is not UTF-8 shown as
// \xFF, so that it still names this file and no other.
QString pathText(const std::filesystem::path& path);

}  // namespace varnel
