#include "roomdialogs/layout_dialog.h"

#include "artwork/artwork.h"
#include "artwork/room_geometry.h"
#include "columns/column_picture_library.h"
#include "romdata/codecs.h"
#include "romdata/layout_table.h"
#include "roomeditor/picture_box.h"
#include "roomeditor/room_editor.h"
#include "shell/application.h"
#include "shell/image_path_window.h"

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
    return place.box.translated(-geometry::fullRoomBox().box.topLeft());
}

PictureBox* makePicture(QWidget* parent, const geometry::PictureBox& place) {
    auto* box = new PictureBox(parent);
    box->setGeometry(inPreview(place));
    return box;
}

}  // namespace

LayoutDialog::LayoutDialog(Application& app, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      app_(app) {
    setObjectName("RoomSelect");
    setWindowTitle("Select Room...");
    setModal(true);
    buildControls();
    connect(NormalOption, &QRadioButton::clicked, this, &LayoutDialog::NormalOption_Click);
    connect(TunnelOption, &QRadioButton::clicked, this, &LayoutDialog::TunnelOption_Click);
    connect(ItemStashOption, &QRadioButton::clicked, this, &LayoutDialog::ItemStashOption_Click);
    connect(goButton, &QPushButton::clicked, this, &LayoutDialog::goButton_Click);
    connect(PreviousRoom, &QPushButton::clicked, this, &LayoutDialog::PreviousRoom_Click);
    connect(NextRoom, &QPushButton::clicked, this, &LayoutDialog::NextRoom_Click);
    connect(okButton, &QPushButton::clicked, this, &LayoutDialog::okButton_Click);
    connect(Cancel_Button, &QPushButton::clicked, this, &LayoutDialog::Cancel_Button_Click);
    connect(RoomNumber, &QLineEdit::textEdited, this, &LayoutDialog::RoomNumber_Edited);
}

void LayoutDialog::buildControls() {
    NormalOption = makeOption(this, "Normal", "NormalOption");
    TunnelOption = makeOption(this, "Tunnel", "TunnelOption");
    ItemStashOption = makeOption(this, "Item Stash", "ItemStashOption");
    auto* options = new QButtonGroup(this);
    for (QRadioButton* option : {NormalOption, TunnelOption, ItemStashOption}) {
        options->addButton(option);
    }
    NormalOption->setChecked(true);

    RoomNumber = new QLineEdit("00", this);
    RoomNumber->setObjectName("RoomNumber");
    RoomNumber->setMaxLength(2);
    RoomNumber->setFixedWidth(RoomNumber->fontMetrics().horizontalAdvance("WWW") + 12);
    Label1 = new QLabel("Room Number (00 - 29):", this);
    Label1->setObjectName("Label1");
    Label1->setBuddy(RoomNumber);
    PreviousRoom = makeButton(this, "<<", "PreviousRoom");
    NextRoom = makeButton(this, ">>", "NextRoom");
    goButton = makeButton(this, "Preview", "goButton");
    okButton = makeButton(this, "Select", "okButton");
    okButton->setDefault(true);
    Cancel_Button = makeButton(this, "Cancel", "Cancel_Button");
    for (QPushButton* arrow : {PreviousRoom, NextRoom}) {
        arrow->setFixedWidth(arrow->fontMetrics().horizontalAdvance(arrow->text()) + 28);
    }

    auto* modes = new QHBoxLayout;
    modes->addWidget(NormalOption);
    modes->addWidget(TunnelOption);
    modes->addWidget(ItemStashOption);
    modes->addStretch(1);
    auto* number = new QHBoxLayout;
    number->addWidget(Label1);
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
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(modes);
    layout->addLayout(number);
    layout->addWidget(buildPreview());
    layout->addLayout(choice);

    QWidget* const order[] = {NormalOption, TunnelOption, ItemStashOption, RoomNumber,   PreviousRoom,
                              NextRoom,     goButton,     okButton,        Cancel_Button};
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
    room->setPalette(colours);

    const auto wall = [room](Side side) {
        makePicture(room, geometry::wallBox(side))->setPixmap(artwork::wallPicture(side));
    };
    wall(Side::North);
    wall(Side::South);
    const ColumnPictureLibrary& pictures = app_.columnPictures();
    for (int i = 0; i < static_cast<int>(Picture.size()); ++i) {
        PictureBox* box = makePicture(room, geometry::columnBox(i));
        box->setObjectName(QString("Picture%1").arg(i + 1));
        box->setAccessibleName(QString("Preview column %1").arg(i + 1));
        pictures.setColumnPicture(box, 0x00);
        Picture[static_cast<std::size_t>(i)] = box;
    }
    wall(Side::West);
    wall(Side::East);
    FullPic = makePicture(room, geometry::fullRoomBox());
    FullPic->setObjectName("FullPic");
    FullPic->setAccessibleName("Full room preview");
    FullPic->hide();
    return room;
}

void LayoutDialog::init() {
    const QString text = RoomNumber->text();
    readLayout(text);
    openingLayout_ = text;
    drawPreview();
}

void LayoutDialog::shortcuts() {
    PreviousRoom->setEnabled(true);
    NextRoom->setEnabled(true);
    if (RoomNumber->text() == "00") {
        PreviousRoom->setEnabled(false);
    } else if (RoomNumber->text() == "29") {
        NextRoom->setEnabled(false);
    }
}

void LayoutDialog::drawPreview() {
    const ColumnPictureLibrary& pictures = app_.columnPictures();
    const LayoutReader& reader = app_.constants().layouts;
    for (std::size_t i = 0; i < Picture.size(); ++i) {
        pictures.setColumnPicture(Picture[i], reader.getLayoutColumn(static_cast<std::int16_t>(i)));
    }
}

void LayoutDialog::enterNormalMode(std::uint8_t layoutNumber) {
    // A number that names no layout would be refused by the preview before the dialog is even shown.
    RoomNumber->setText(QString::fromStdString(byteToHex(layoutNumber < kLayoutCount ? layoutNumber : 0)));
    FullPic->hide();
    NormalOption->setChecked(true);
    chooseNormal();
    shortcuts();
    init();
}

void LayoutDialog::enterSpecialMode(std::uint8_t layoutNumber) {
    RoomNumber->setText("00");
    // A number refused later in this opening goes back to the number shown now, not to one of an opening
    // before.
    openingLayout_ = RoomNumber->text();
    if (layoutNumber == kItemStashLayout) {
        ItemStashOption->setChecked(true);
        chooseSpecial(ItemStashOption, app_.roomEditor().itemStashPicture());
    } else {
        TunnelOption->setChecked(true);
        chooseSpecial(TunnelOption, app_.roomEditor().tunnelPicture());
    }
}

void LayoutDialog::chooseNormal() {
    goButton->setEnabled(true);
    shortcuts();
    preview();
}

void LayoutDialog::chooseSpecial(QRadioButton* option, const PictureBox* roomPicture) {
    option->setChecked(true);
    goButton->setEnabled(false);
    PreviousRoom->setEnabled(false);
    NextRoom->setEnabled(false);
    FullPic->setPixmap(roomPicture->pixmap());
    FullPic->show();
}

bool LayoutDialog::normalMode() const {
    return NormalOption->isChecked();
}

void LayoutDialog::readLayout(const QString& text) {
    app_.constants().layouts.readLayout(app_.romHolder().romPath(), text.toStdString());
}

}  // namespace varnel
