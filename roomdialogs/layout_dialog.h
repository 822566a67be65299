#pragma once

#include "romdata/layout_table.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace varnel {

class ColumnPictureLibrary;
class ImageDocument;
class Messages;
class PictureBox;

// "Select Room...": the modal dialog in which the user chooses the interior of the room open in the room
// editor, one of the 42 layouts (previewed as its twelve columns inside the room's walls, read from the
// image) or the tunnel or the item stash (previewed as their full-room picture). The windows call a layout a
// "Room". "Select" gives the open room the layout, as one edit of the document.
class LayoutDialog : public QDialog {
    Q_OBJECT

public:
    LayoutDialog(ImageDocument& document, const Messages& messages, const ColumnPictureLibrary& pictures,
                 QWidget* parent);

    // Prepares the dialog as a click on the room's columns opens it: on the room's layout, or on "00" for a
    // number that names no layout, previewed. Reads the image and throws ImageError if it cannot.
    void enterNormalMode(std::uint8_t layoutNumber);
    // As a click on the tunnel (0x3E) or item-stash (0x3F) picture opens it: that picture, and the layout
    // the room had last since it was opened, or "00" for a room that had none.
    void enterSpecialMode(std::uint8_t layoutNumber);

    // The number a refused entry goes back to: the one the dialog opened on.
    const QString& openingLayout() const { return openingLayout_; }

private slots:
    void chooseNormal();
    void chooseTunnel();
    void chooseItemStash();
    void previewTypedLayout();
    void stepBack();
    void stepForward();
    void selectLayout();
    void cancel();
    void followTypedNumber();

private:
    void buildControls();
    QWidget* buildPreview();
    void showNormal();
    void showSpecial(QRadioButton* option, const QPixmap& roomPicture);
    // "<<" and ">>" enabled, except "<<" at "00" and ">>" at "29".
    void enableSteps();
    void preview();
    void step(int by);
    void drawPreview(const LayoutColumns& codes);
    // "This is not a valid Room Number": the box gets the opening layout number back and the focus.
    void refuseNumber();
    bool normalMode() const;

    ImageDocument& document_;
    const Messages& messages_;
    const ColumnPictureLibrary& pictures_;
    QString openingLayout_ = "00";

    QRadioButton* NormalOption = nullptr;
    QRadioButton* TunnelOption = nullptr;
    QRadioButton* ItemStashOption = nullptr;
    QLabel* numberLabel_ = nullptr;
    QLineEdit* RoomNumber = nullptr;
    QPushButton* PreviousRoom = nullptr;
    QPushButton* NextRoom = nullptr;
    QPushButton* goButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* Cancel_Button = nullptr;
    std::array<PictureBox*, 12> Picture{};  // Picture1 to Picture12
    PictureBox* FullPic = nullptr;
};

}  // namespace varnel
