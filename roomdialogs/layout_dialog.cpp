/*
 * Builds the modal dialog for choosing a room's layout. A normal layout is chosen by number and
 * previewed as its column pictures between the room's walls. A tunnel or an item stash is shown as
 * one full-room picture instead. The document supplies the layout columns through readLayout and
 * the open room through openRoom, and the picture library draws the columns. enterNormalMode or
 * enterSpecialMode sets the controls for the room being edited and records in openingLayout_ the
 * number shown at that opening.
 */
#include "roomdialogs/layout_dialog.h"

#include "artwork/artwork.h"
#include "artwork/column_picture_library.h"
#include "artwork/room_geometry.h"
#include "document/image_document.h"
#include "romdata/codecs.h"
#include "widgets/messages.h"
#include "widgets/picture_box.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace varnel {

namespace {

QPushButton* makeButton(QWidget* parent, const char* caption, const char* name) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    // Not auto-default, so pressing Enter while any of these buttons has focus still goes to
    // Select, which is made the default button.
    button->setAutoDefault(false);
    return button;
}

QRadioButton* makeOption(QWidget* parent, const char* caption, const char* name) {
    auto* option = new QRadioButton(QString::fromUtf8(caption), parent);
    option->setObjectName(name);
    return option;
}

// The preview is the room as the room editor draws it, without its doors: a box at the room editor's place
// less the room's top-left corner.
QRect inPreview(const geometry::PictureBox& place) {
    // The preview widget's origin is the full room's top-left corner, so every box is shifted by
    // it: a box starting at that corner lands at (0, 0).
    return place.box.translated(-geometry::fullRoomBox().box.topLeft());
}

PictureBox* makePicture(QWidget* parent, const geometry::PictureBox& place) {
    auto* box = new PictureBox(parent);
    box->setGeometry(inPreview(place));
    return box;
}

}  // namespace

LayoutDialog::LayoutDialog(ImageDocument& document, const Messages& messages,
                           const ColumnPictureLibrary& pictures, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      document_(document),
      messages_(messages),
      pictures_(pictures) {
    setObjectName("RoomSelect");
    setWindowTitle("Select Room...");
    setModal(true);
    // Built before connecting, since the connections read the control pointers that buildControls
    // sets.
    buildControls();
    connect(NormalOption, &QRadioButton::clicked, this, &LayoutDialog::chooseNormal);
    connect(TunnelOption, &QRadioButton::clicked, this, &LayoutDialog::chooseTunnel);
    connect(ItemStashOption, &QRadioButton::clicked, this, &LayoutDialog::chooseItemStash);
    connect(goButton, &QPushButton::clicked, this, &LayoutDialog::previewTypedLayout);
    connect(PreviousRoom, &QPushButton::clicked, this, &LayoutDialog::stepBack);
    connect(NextRoom, &QPushButton::clicked, this, &LayoutDialog::stepForward);
    connect(okButton, &QPushButton::clicked, this, &LayoutDialog::selectLayout);
    connect(Cancel_Button, &QPushButton::clicked, this, &LayoutDialog::cancel);
    // textEdited fires on the user's typing but not on setText, so the numbers set by
    // enterNormalMode and enterSpecialMode do not reach followTypedNumber.
    connect(RoomNumber, &QLineEdit::textEdited, this, &LayoutDialog::followTypedNumber);
}

void LayoutDialog::buildControls() {
    NormalOption = makeOption(this, "Normal", "NormalOption");
    TunnelOption = makeOption(this, "Tunnel", "TunnelOption");
    ItemStashOption = makeOption(this, "Item Stash", "ItemStashOption");
    auto* options = new QButtonGroup(this);
    // One group makes the three options exclusive of each other.
    for (QRadioButton* option : {NormalOption, TunnelOption, ItemStashOption}) {
        options->addButton(option);
    }
    NormalOption->setChecked(true);

    RoomNumber = new QLineEdit("00", this);
    RoomNumber->setObjectName("RoomNumber");
    RoomNumber->setMaxLength(2);
    // Room for two hex digits: a three-character width plus a margin.
    RoomNumber->setFixedWidth(RoomNumber->fontMetrics().horizontalAdvance("WWW") + 12);
    numberLabel_ = new QLabel("Room Number (00 - 29):", this);
    numberLabel_->setObjectName("Label1");
    numberLabel_->setBuddy(RoomNumber);
    PreviousRoom = makeButton(this, "<<", "PreviousRoom");
    NextRoom = makeButton(this, ">>", "NextRoom");
    goButton = makeButton(this, "Preview", "goButton");
    okButton = makeButton(this, "Select", "okButton");
    okButton->setDefault(true);
    Cancel_Button = makeButton(this, "Cancel", "Cancel_Button");
    for (QPushButton* arrow : {PreviousRoom, NextRoom}) {
        // Each arrow is sized to its own text plus a margin instead of the style's default button
        // width.
        arrow->setFixedWidth(arrow->fontMetrics().horizontalAdvance(arrow->text()) + 28);
    }

    auto* modes = new QHBoxLayout;
    modes->addWidget(NormalOption);
    modes->addWidget(TunnelOption);
    modes->addWidget(ItemStashOption);
    modes->addStretch(1);
    auto* number = new QHBoxLayout;
    number->addWidget(numberLabel_);
    number->addWidget(RoomNumber);
    number->addSpacing(8);
    number->addWidget(PreviousRoom);
    number->addWidget(NextRoom);
    number->addWidget(goButton);
    number->addStretch(1);
    auto* choice = new QHBoxLayout;
    choice->addStretch(1);
    choice->addWidget(okButton);
    choice->addWidget(Cancel_Button);

    auto* layout = new QVBoxLayout(this);
    // The dialog takes the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(modes);
    layout->addLayout(number);
    layout->addWidget(buildPreview());
    layout->addLayout(choice);

    QWidget* const order[] = {NormalOption, TunnelOption, ItemStashOption, RoomNumber,   PreviousRoom,
                              NextRoom,     goButton,     okButton,        Cancel_Button};
    // Links each control to the next in the array's order, so Tab runs from the options through
    // the number controls to Select and Cancel.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

// Lowest first, as the room editor stacks them: the north and south walls, the columns, the west and east
// walls, and the full-room picture over everything.
QWidget* LayoutDialog::buildPreview() {
    auto* room = new QWidget(this);
    room->setObjectName("Preview");
    room->setFixedSize(geometry::fullRoomBox().box.size());
    room->setAutoFillBackground(true);
    QPalette colours = room->palette();
    colours.setColor(QPalette::Window, Qt::black);
    // The black background shows wherever no picture covers the room.
    room->setPalette(colours);

    // Qt draws later child widgets over earlier ones, so the order in which walls, columns and
    // FullPic are created is the order in which they stack.
    const auto wall = [room](Side side) {
        PictureBox* box = makePicture(room, geometry::wallBox(side));
        box->setPixmap(artwork::wallPicture(side));
        const std::string_view caption = sideCaption(side);
        box->setAccessibleName(
            "Preview " + QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())).toLower() +
            " wall");
    };
    wall(Side::North);
    wall(Side::South);
    for (int i = 0; i < static_cast<int>(Picture.size()); ++i) {
        PictureBox* box = makePicture(room, geometry::columnBox(i));
        box->setObjectName(QString("Picture%1").arg(i + 1));
        box->setAccessibleName(QString("Preview column %1").arg(i + 1));
        // Each column starts on code 0x00 until drawPreview sets the layout's own codes.
        pictures_.setColumnPicture(box, 0x00);
        Picture[static_cast<std::size_t>(i)] = box;
    }
    wall(Side::West);
    wall(Side::East);
    // Created last so that, when shown for a tunnel or an item stash, it covers the walls and
    // columns; it stays hidden for normal layouts.
    FullPic = makePicture(room, geometry::fullRoomBox());
    FullPic->setObjectName("FullPic");
    FullPic->setAccessibleName("Full room preview");
    FullPic->hide();
    return room;
}

void LayoutDialog::enableSteps() {
    PreviousRoom->setEnabled(true);
    NextRoom->setEnabled(true);
    // This compares the text, so << goes inactive only at exactly "00" and >> only at exactly
    // "29"; any other text leaves both active.
    if (RoomNumber->text() == "00") {
        PreviousRoom->setEnabled(false);
    } else if (RoomNumber->text() == "29") {
        NextRoom->setEnabled(false);
    }
}

void LayoutDialog::drawPreview(const LayoutColumns& codes) {
    for (std::size_t i = 0; i < Picture.size(); ++i) {
        pictures_.setColumnPicture(Picture[i], codes[i]);
    }
}

void LayoutDialog::enterNormalMode(std::uint8_t layoutNumber) {
    // A number that names no layout would be refused by the preview before the dialog is even shown.
    const QString number = QString::fromStdString(byteToHex(layoutNumber < kLayoutCount ? layoutNumber : 0));
    const LayoutColumns codes = document_.readLayout(layoutNumber < kLayoutCount ? layoutNumber : 0);
    RoomNumber->setText(number);
    // Remembered as the number shown at this opening.
    openingLayout_ = number;
    FullPic->hide();
    NormalOption->setChecked(true);
    goButton->setEnabled(true);
    enableSteps();
    drawPreview(codes);
}

void LayoutDialog::enterSpecialMode(std::uint8_t layoutNumber) {
    // A room that had columns since it was opened is offered them back, should the user choose "Normal".
    const auto& open = document_.openRoom();
    // Falls back to 0 when no room is open or the open room has no columns layout.
    const std::uint8_t had = open && open->columnsLayout ? *open->columnsLayout : 0;
    RoomNumber->setText(QString::fromStdString(byteToHex(had)));
    // A number refused later in this opening goes back to the number shown now, not to one of an opening
    // before.
    openingLayout_ = RoomNumber->text();
    // Any special layout other than kItemStashLayout is shown as a tunnel.
    if (layoutNumber == kItemStashLayout) {
        showSpecial(ItemStashOption, artwork::itemStashPicture());
    } else {
        showSpecial(TunnelOption, artwork::tunnelPicture());
    }
}

void LayoutDialog::showNormal() {
    goButton->setEnabled(true);
    enableSteps();
    preview();
}

void LayoutDialog::showSpecial(QRadioButton* option, const QPixmap& roomPicture) {
    option->setChecked(true);
    // A special layout has no number to step through or preview, so these controls go inactive
    // while FullPic covers the columns.
    goButton->setEnabled(false);
    PreviousRoom->setEnabled(false);
    NextRoom->setEnabled(false);
    FullPic->setPixmap(roomPicture);
    FullPic->show();
}

bool LayoutDialog::normalMode() const {
    return NormalOption->isChecked();
}

}  // namespace varnel
