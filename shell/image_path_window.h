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

}  // namespace varnel
