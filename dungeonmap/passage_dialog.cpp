/*
 * Asks for one door kind for both sides of a passage. The constructor puts six radio options in
 * one exclusive button group, with a "Play Sound" box that only the fake wall option enables, and
 * OK and Cancel buttons. choose() describes the passage and its doors, captions each option,
 * preselects the first kind passageOffer gives and runs the dialog modally. confirm() turns the
 * checked option, with the sound box for the fake wall, back into a DoorType in chosen_, which
 * choose() returns. option() maps each DoorType onto its button, folding both fake walls and both
 * locked kinds onto one option each.
 */
#include "dungeonmap/passage_dialog.h"

#include "artwork/door_kinds.h"
#include "romdata/codecs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

namespace varnel {

namespace {

QString text(std::string_view view) {
    // A string_view need not end in a null byte; passing the size makes fromUtf8 read only the
    // view's bytes.
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

// The door dialog's caption of the option that gives a door type.
QString caption(DoorType type) {
    const std::optional<DoorKind> kind = doorKindOf(type);
    // A type with no door kind is captioned as a wall.
    return kind ? text(doorKindCaption(*kind)) : QStringLiteral("Wall");
}

QString sideText(Side side, std::uint8_t room) {
    return text(sideName(side)) + " side of " + QString::fromStdString(byteToHex(room));
}

QRadioButton* makeOption(QWidget* parent, const char* name) {
    auto* option = new QRadioButton(parent);
    option->setObjectName(name);
    return option;
}

}  // namespace

PassageDialog::PassageDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("PassageSelect");
    setModal(true);
    sides_ = new QLabel(this);
    sides_->setObjectName("PassageSides");
    opened_ = makeOption(this, "D_O");
    wall_ = makeOption(this, "DW");
    fakeWall_ = makeOption(this, "DF");
    sound_ = new QCheckBox("Play Sound", this);
    sound_->setObjectName("SoundCheck");
    bombable_ = makeOption(this, "DB");
    locked_ = makeOption(this, "DL");
    shutters_ = makeOption(this, "DS");
    // A QButtonGroup is exclusive by default, so exactly one of the six options stays checked once
    // one is set.
    options_ = new QButtonGroup(this);
    for (QRadioButton* option : {opened_, wall_, fakeWall_, bombable_, locked_, shutters_}) {
        options_->addButton(option);
    }
    // As in the door dialog: "Play Sound" belongs to the fake wall and keeps its state for when it comes
    // back.
    connect(fakeWall_, &QRadioButton::clicked, sound_, [this] { sound_->setEnabled(true); });
    for (QRadioButton* other : {wall_, bombable_, locked_, shutters_}) {
        connect(other, &QRadioButton::clicked, sound_, [this] { sound_->setEnabled(false); });
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    // OK goes through confirm() so that the choice is recorded before accept(); Cancel leaves
    // chosen_ empty.
    connect(buttons, &QDialogButtonBox::accepted, this, &PassageDialog::confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &PassageDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(opened_, 0, 0);
    grid->addWidget(wall_, 1, 0);
    grid->addWidget(fakeWall_, 2, 0);
    grid->addWidget(sound_, 3, 0);
    grid->addWidget(bombable_, 0, 1);
    grid->addWidget(locked_, 1, 1);
    grid->addWidget(shutters_, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sides_);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

QRadioButton* PassageDialog::option(DoorType type) const {
    // A type that doorChoiceOf folds onto Wall falls out of the switch to the wall option.
    switch (doorChoiceOf(type)) {
        case DoorType::Opened:
            return opened_;
        case DoorType::FakeWallSound:
        case DoorType::FakeWallSilent:
            return fakeWall_;
        case DoorType::Bombable:
            return bombable_;
        case DoorType::Locked:
        case DoorType::LockedSecond:
            return locked_;
        case DoorType::Shutters:
            return shutters_;
        case DoorType::Wall:
            break;
    }
    return wall_;
}

std::optional<DoorType> PassageDialog::choose(const Passage& passage, const PassageDoors& doors) {
    const QString name = QString::fromStdString(passageName(passage));
    setWindowTitle(name);
    const std::uint8_t far = farRoom(passage);
    const Side farSide = oppositeSide(passage.side);
    const PassageOffer offer = passageOffer(doors.near, doors.far);
    QString said = name + ": the " + sideText(passage.side, passage.room) + " is " + caption(doors.near) +
                   ", the " + sideText(farSide, far) + " " + caption(doors.far) + ".";
    if (offer.oneWay) {
        said += " It leads one way only.";
    }
    sides_->setText(said + "\nChoose the kind for both sides.");

    // Each option as the door dialog captions it, the sides that have its kind now beside it.
    for (QAbstractButton* button : options_->buttons()) {
        // The static_cast holds because only QRadioButtons were added to the group.
        auto* each = static_cast<QRadioButton*>(button);
        QString shown;
        // The caption comes from the first type in kDoorChoices that maps to this button, so each
        // of the two fake wall kinds and each of the two locked kinds yields one caption.
        for (const DoorType type : kDoorChoices) {
            if (option(type) == each) {
                shown = caption(type);
                break;
            }
        }
        // Marks compare buttons, not types: a near FakeWallSound and a far FakeWallSilent both
        // land on the fake wall and read "(both sides)".
        const bool nearHas = option(doors.near) == each;
        const bool farHas = option(doors.far) == each;
        if (nearHas && farHas) {
            shown += " (both sides)";
        } else if (nearHas) {
            shown += " (" + sideText(passage.side, passage.room) + ")";
        } else if (farHas) {
            shown += " (" + sideText(farSide, far) + ")";
        }
        each->setText(shown);
    }
    // front() requires passageOffer to return at least one kind; that kind is the one preselected.
    const DoorType first = offer.kinds.front();
    option(first)->setChecked(true);
    const bool fake = option(first) == fakeWall_;
    sound_->setEnabled(fake);
    // The sound box is enabled and checked only for a preselected fake wall, checked when that
    // fake wall is FakeWallSound; for any other kind it is cleared.
    sound_->setChecked(fake ? first == DoorType::FakeWallSound : false);
    // Cleared so that Cancel or Escape returns nothing, even after an earlier opening ended with
    // OK.
    chosen_.reset();
    // Shown first, so that the focus starts on the kind chosen rather than where it was left last time.
    show();
    option(first)->setFocus(Qt::OtherFocusReason);
    // exec() blocks until confirm() accepts or the dialog is rejected.
    exec();
    return chosen_;
}

void PassageDialog::confirm() {
    chosen_.reset();
    if (opened_->isChecked()) {
        chosen_ = DoorType::Opened;
    } else if (wall_->isChecked()) {
        chosen_ = DoorType::Wall;
    } else if (fakeWall_->isChecked()) {
        // The box's checked state chooses between the two fake wall kinds.
        chosen_ = sound_->isChecked() ? DoorType::FakeWallSound : DoorType::FakeWallSilent;
    } else if (bombable_->isChecked()) {
        chosen_ = DoorType::Bombable;
    } else if (locked_->isChecked()) {
        chosen_ = DoorType::Locked;
    } else if (shutters_->isChecked()) {
        chosen_ = DoorType::Shutters;
    }
    accept();
}

}  // namespace varnel
