/*
 * Lets the user pick one side's door from six exclusive radio options, with a "Play Sound" check
 * that clicking "Fake Wall" enables and clicking any other option except "Opened Door" disables.
 * choose() clears every option, checks and focuses the one for the side's current door, and runs
 * the dialog modally. It then returns what confirm() stored in chosen_ when "OK" was pressed.
 * reject() closes the dialog only after letClose().
 */
#include "roomeditor/door_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <string>

namespace varnel {

namespace {

// Builds one door option captioned by doorKindCaption(kind), placed at `at` with the shared 121 x
// 25 size.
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

    openedOption_ = makeOption(this, "D_O", DoorKind::Opened, {32, 24});
    wallOption_ = new QRadioButton("Wall", this);
    wallOption_->setObjectName("DW");
    wallOption_->setGeometry(32, 64, 121, 25);
    fakeWallOption_ = makeOption(this, "DF", DoorKind::FakeWall, {32, 104});
    SoundCheck = new QCheckBox("Play Sound", this);
    SoundCheck->setObjectName("SoundCheck");
    SoundCheck->setGeometry(40, 152, 113, 25);
    bombableOption_ = makeOption(this, "DB", DoorKind::Bombable, {176, 24});
    lockedOption_ = makeOption(this, "DL", DoorKind::Locked, {176, 64});
    shuttersOption_ = makeOption(this, "DS", DoorKind::Shutters, {176, 104});
    okButton = new QPushButton("OK", this);
    okButton->setObjectName("okButton");
    okButton->setGeometry(184, 152, 57, 25);
    okButton->setDefault(true);

    // Putting all six options in one group makes checking one uncheck the others.
    options_ = new QButtonGroup(this);
    for (QRadioButton* option :
         {openedOption_, wallOption_, fakeWallOption_, bombableOption_, lockedOption_, shuttersOption_}) {
        options_->addButton(option);
    }
    // "Opened Door" only selects itself: "Play Sound" stays as it is.
    connect(fakeWallOption_, &QRadioButton::clicked, this, &DoorDialog::enableSound);
    for (QRadioButton* other : {wallOption_, bombableOption_, lockedOption_, shuttersOption_}) {
        connect(other, &QRadioButton::clicked, this, &DoorDialog::disableSound);
    }
    connect(okButton, &QPushButton::clicked, this, &DoorDialog::confirm);
    QWidget* const order[] = {openedOption_,   wallOption_,   fakeWallOption_, SoundCheck,
                              bombableOption_, lockedOption_, shuttersOption_, okButton};
    // Links each widget to the next, so the eight widgets get seven links and Tab follows the two
    // columns top to bottom.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

QString DoorDialog::optionCaption(DoorType type) {
    const std::optional<DoorKind> kind = doorKindOf(type);
    // doorKindOf gives no kind for a plain wall, which has no caption of its own, so "Wall" is
    // written here.
    return kind ? QString::fromUtf8(std::string(doorKindCaption(*kind)).c_str()) : QStringLiteral("Wall");
}

void DoorDialog::clearOptions() {
    // An exclusive group refuses to uncheck its last checked button, so exclusivity is lifted
    // while all are cleared and restored afterwards.
    options_->setExclusive(false);
    for (QAbstractButton* option : options_->buttons()) {
        option->setChecked(false);
    }
    options_->setExclusive(true);
    // The check starts disabled and unchecked; only a fake wall turns it on again in choose().
    SoundCheck->setEnabled(false);
    SoundCheck->setChecked(false);
}

void DoorDialog::setSoundEnabled(bool enabled) {
    SoundCheck->setEnabled(enabled);
}

QRadioButton* DoorDialog::option(std::optional<DoorKind> kind) const {
    if (!kind) {
        return wallOption_;
    }
    switch (*kind) {
        case DoorKind::Opened:
            return openedOption_;
        case DoorKind::FakeWall:
            return fakeWallOption_;
        case DoorKind::Bombable:
            return bombableOption_;
        case DoorKind::Locked:
            return lockedOption_;
        case DoorKind::Shutters:
            return shuttersOption_;
    }
    // Reached only by a kind value that none of the cases above names.
    return openedOption_;
}

std::optional<DoorType> DoorDialog::choose(Side side, DoorType current) {
    clearOptions();
    const std::optional<DoorKind> kind = doorKindOf(current);
    // A missing kind selects the "Wall" option.
    option(kind)->setChecked(true);
    // The keys start on the side's door, as it is: the arrow keys choose from there, Enter keeps it.
    option(kind)->setFocus(Qt::OtherFocusReason);
    if (kind == DoorKind::FakeWall) {
        // As the side stands now, so that "OK" without a change keeps it.
        SoundCheck->setEnabled(true);
        SoundCheck->setChecked(current == DoorType::FakeWallSound);
    }
    setWindowTitle("Select Door");
    setAccessibleDescription(QString::fromUtf8(std::string(sideCaption(side)).c_str()) + " side");
    // Cleared so that a dialog closed without "OK" returns nothing.
    chosen_.reset();
    exec();
    return chosen_;
}

void DoorDialog::reject() {
    // Before letClose() every non-"OK" exit is ignored, and exec() keeps running.
    if (closable_) {
        QDialog::reject();
    }
}

void DoorDialog::confirm() {
    chosen_.reset();
    if (openedOption_->isChecked()) {
        chosen_ = DoorType::Opened;
    } else if (wallOption_->isChecked()) {
        chosen_ = DoorType::Wall;
    } else if (fakeWallOption_->isChecked()) {
        // Only a fully unchecked box gives the silent fake wall; any other state counts as sound.
        chosen_ =
            SoundCheck->checkState() == Qt::Unchecked ? DoorType::FakeWallSilent : DoorType::FakeWallSound;
    } else if (bombableOption_->isChecked()) {
        chosen_ = DoorType::Bombable;
    } else if (lockedOption_->isChecked()) {
        chosen_ = DoorType::Locked;
    } else if (shuttersOption_->isChecked()) {
        chosen_ = DoorType::Shutters;
    }
    // Ends exec() in choose(); with no option checked, chosen_ stays empty and choose() returns
    // nothing.
    accept();
}

}  // namespace varnel
