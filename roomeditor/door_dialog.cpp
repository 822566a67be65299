#include "roomeditor/door_dialog.h"

#include "romdata/room_record.h"
#include "shell/application.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>
#include <string>

namespace varnel {

namespace {

QRadioButton* makeOption(QWidget* parent, const char* name, DoorKind kind, QPoint at) {
    auto* option = new QRadioButton(QString::fromUtf8(std::string(doorKindCaption(kind)).c_str()), parent);
    option->setObjectName(name);
    option->setGeometry(QRect(at, QSize(121, 25)));
    return option;
}

std::optional<Side> sideOfLetter(const QString& letter) {
    for (const Side side : kSides) {
        if (letter == QString(QChar(sideLetter(side)))) {
            return side;
        }
    }
    return std::nullopt;
}

}  // namespace

DoorDialog::DoorDialog(Application& app, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
    setObjectName("DoorSelect");
    setWindowTitle("Select Door");
    setModal(true);
    setFixedSize(308, 202);

    D_O = makeOption(this, "D_O", DoorKind::Opened, {32, 24});
    DW = new QRadioButton("Wall", this);
    DW->setObjectName("DW");
    DW->setGeometry(32, 64, 121, 25);
    DF = makeOption(this, "DF", DoorKind::FakeWall, {32, 104});
    SoundCheck = new QCheckBox("Play Sound", this);
    SoundCheck->setObjectName("SoundCheck");
    SoundCheck->setGeometry(40, 152, 113, 25);
    DB = makeOption(this, "DB", DoorKind::Bombable, {176, 24});
    DL = makeOption(this, "DL", DoorKind::Locked, {176, 64});
    DS = makeOption(this, "DS", DoorKind::Shutters, {176, 104});
    okButton = new QPushButton("OK", this);
    okButton->setObjectName("okButton");
    okButton->setGeometry(184, 152, 57, 25);
    okButton->setDefault(true);

    options_ = new QButtonGroup(this);
    for (QRadioButton* option : {D_O, DW, DF, DB, DL, DS}) {
        options_->addButton(option);
    }
    connect(D_O, &QRadioButton::clicked, this, &DoorDialog::D_O_Click);
    connect(DW, &QRadioButton::clicked, this, &DoorDialog::DW_Click);
    connect(DF, &QRadioButton::clicked, this, &DoorDialog::DF_Click);
    connect(DB, &QRadioButton::clicked, this, &DoorDialog::DB_Click);
    connect(DL, &QRadioButton::clicked, this, &DoorDialog::DL_Click);
    connect(DS, &QRadioButton::clicked, this, &DoorDialog::DS_Click);
    connect(okButton, &QPushButton::clicked, this, &DoorDialog::okButton_Click);
    QWidget* const order[] = {D_O, DW, DF, SoundCheck, DB, DL, DS, okButton};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void DoorDialog::setDoor(std::uint8_t s0, std::uint8_t s1, std::uint8_t s2, std::uint8_t s3) {
    doorValues_[0] = s0;
    doorValues_[1] = s1;
    doorValues_[2] = s2;
    doorValues_[3] = s3;
}

void DoorDialog::setDir(const QString& direction) {
    doorDirection_ = direction;
}

std::uint8_t DoorDialog::getDoor(std::int16_t slot) const {
    if (slot < 0 || slot >= static_cast<std::int16_t>(doorValues_.size())) {
        throw std::out_of_range("The door dialog has no door slot " + std::to_string(slot) + ".");
    }
    return doorValues_[static_cast<std::size_t>(slot)];
}

void DoorDialog::clearOptions() {
    options_->setExclusive(false);
    for (QAbstractButton* option : options_->buttons()) {
        option->setChecked(false);
    }
    options_->setExclusive(true);
    SoundCheck->setEnabled(false);
    SoundCheck->setChecked(false);
}

QRadioButton* DoorDialog::option(std::optional<DoorKind> kind) const {
    if (!kind) {
        return DW;
    }
    switch (*kind) {
        case DoorKind::Opened:
            return D_O;
        case DoorKind::FakeWall:
            return DF;
        case DoorKind::Bombable:
            return DB;
        case DoorKind::Locked:
            return DL;
        case DoorKind::Shutters:
            return DS;
    }
    return D_O;
}

void DoorDialog::reject() {
    if (app_.exiting()) {
        QDialog::reject();
    }
}

// "Play Sound" belongs to the fake wall only; it keeps its state for when "Fake Wall" is chosen again.
void DoorDialog::DW_Click() {
    SoundCheck->setEnabled(false);
}

void DoorDialog::DF_Click() {
    SoundCheck->setEnabled(true);
}

void DoorDialog::okButton_Click() {
    std::optional<DoorType> chosen;
    if (D_O->isChecked()) {
        chosen = DoorType::Opened;
    } else if (DW->isChecked()) {
        chosen = DoorType::Wall;
    } else if (DF->isChecked()) {
        chosen =
            SoundCheck->checkState() == Qt::Unchecked ? DoorType::FakeWallSilent : DoorType::FakeWallSound;
    } else if (DB->isChecked()) {
        chosen = DoorType::Bombable;
    } else if (DL->isChecked()) {
        chosen = DoorType::Locked;
    } else if (DS->isChecked()) {
        chosen = DoorType::Shutters;
    }
    const std::optional<Side> side = sideOfLetter(doorDirection_);
    if (chosen && side) {
        doorValues_[sideIndex(*side)] = doorValue(*chosen, *side);
        emit doorChosen(*side);
    }
    accept();
}

}  // namespace varnel
