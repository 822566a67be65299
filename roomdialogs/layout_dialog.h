#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace varnel {

class Application;
class PictureBox;

// "Select Room...": the modal dialog in which the user chooses the interior of the room on screen in the room
// editor, one of the 42 layouts (previewed as its twelve columns inside the room's walls) or the tunnel or
// the item stash (previewed as their full-room picture). The windows call a layout a "Room". It writes
// nothing to the image: "Select" hands the layout number to the room editor's changeLayout.
class LayoutDialog : public QDialog {
    Q_OBJECT

public:
    LayoutDialog(Application& app, QWidget* parent);

    // The opening layout number becomes the box's text, which a refused entry is replaced by; that layout is
    // read and previewed. A layout that cannot be read throws ImageError.
    void init();
    // "<<" and ">>" enabled, except "<<" at "00" and ">>" at "29".
    void shortcuts();
    // Draws the twelve codes the shared layout reader read last into the preview columns.
    void drawPreview();

    // How the room editor prepares the dialog before showing it. Normal mode shows the room's layout, or
    // "00" for a number that names no layout; it reads the image and throws ImageError if it cannot. Special
    // mode (the tunnel 0x3E or the item stash 0x3F) shows the full-room picture and opens on "00".
    void enterNormalMode(std::uint8_t layoutNumber);
    void enterSpecialMode(std::uint8_t layoutNumber);

    const QString& openingLayout() const { return openingLayout_; }

private slots:
    void NormalOption_Click();
    void TunnelOption_Click();
    void ItemStashOption_Click();
    void goButton_Click();
    void PreviousRoom_Click();
    void NextRoom_Click();
    void okButton_Click();
    void Cancel_Button_Click();
    void RoomNumber_Edited();

private:
    void buildControls();
    QWidget* buildPreview();
    void chooseNormal();
    void chooseSpecial(QRadioButton* option, const PictureBox* roomPicture);
    void preview();
    void step(int by);
    // "This is not a valid Room Number": the box gets the opening layout number back and the focus.
    void refuseNumber();
    void readLayout(const QString& text);
    bool normalMode() const;

    Application& app_;
    QString openingLayout_ = "00";

    QRadioButton* NormalOption = nullptr;
    QRadioButton* TunnelOption = nullptr;
    QRadioButton* ItemStashOption = nullptr;
    QLabel* Label1 = nullptr;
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
