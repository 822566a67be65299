#include "roomeditor/door_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <string>

namespace varnel {

namespace {

QRadioButton* makeOption(QWidget* parent, const char* name, DoorKind kind, QPoint at) {
    auto* option = new QRadioButton(QString::fromUtf8(std::string(doorKindCaption(kind)).c_str()), parent);
    option->setObjectName(name);
    option->setGeometry(QRect(at, QSize(121, 25)));
    return option;
}

}  // namespace

DoorDialog::DoorDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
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
    // "Opened Door" only selects itself: "Play Sound" stays as it is.
    connect(DF, &QRadioButton::clicked, this, &DoorDialog::enableSound);
    for (QRadioButton* other : {DW, DB, DL, DS}) {
        connect(other, &QRadioButton::clicked, this, &DoorDialog::disableSound);
    }
    connect(okButton, &QPushButton::clicked, this, &DoorDialog::confirm);
    QWidget* const order[] = {D_O, DW, DF, SoundCheck, DB, DL, DS, okButton};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

QString DoorDialog::optionCaption(DoorType type) {
    const std::optional<DoorKind> kind = doorKindOf(type);
    return kind ? QString::fromUtf8(std::string(doorKindCaption(*kind)).c_str()) : QStringLiteral("Wall");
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

void DoorDialog::setSoundEnabled(bool enabled) {
    SoundCheck->setEnabled(enabled);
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

std::optional<DoorType> DoorDialog::choose(Side side, DoorType current) {
    clearOptions();
    const std::optional<DoorKind> kind = doorKindOf(current);
    option(kind)->setChecked(true);
    if (kind == DoorKind::FakeWall) {
        // As the side stands now, so that "OK" without a change keeps it.
        SoundCheck->setEnabled(true);
        SoundCheck->setChecked(current == DoorType::FakeWallSound);
    }
    setWindowTitle("Select Door");
    setAccessibleDescription(QString::fromUtf8(std::string(sideCaption(side)).c_str()) + " side");
    chosen_.reset();
    exec();
    return chosen_;
}

void DoorDialog::reject() {
    if (closable_) {
        QDialog::reject();
    }
}

void DoorDialog::confirm() {
    chosen_.reset();
    if (D_O->isChecked()) {
        chosen_ = DoorType::Opened;
    } else if (DW->isChecked()) {
        chosen_ = DoorType::Wall;
    } else if (DF->isChecked()) {
        chosen_ =
            SoundCheck->checkState() == Qt::Unchecked ? DoorType::FakeWallSilent : DoorType::FakeWallSound;
    } else if (DB->isChecked()) {
        chosen_ = DoorType::Bombable;
    } else if (DL->isChecked()) {
        chosen_ = DoorType::Locked;
    } else if (DS->isChecked()) {
        chosen_ = DoorType::Shutters;
    }
    accept();
}

}  // namespace varnel
