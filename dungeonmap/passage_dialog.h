#pragma once

#include "romdata/check/passage_pairing.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;

namespace varnel {

// The door choice for a passage of the dungeon map: the door dialog's options, "Play Sound" with the fake
// wall, for the kind both sides of the passage get. It names the passage and both sides as they stand; where
// they differ, both sides' kinds are marked, the one the pairing rule puts first chosen. Unlike the door
// dialog it can be cancelled: nothing is being edited while it asks.
class PassageDialog : public QDialog {
    Q_OBJECT

public:
    explicit PassageDialog(QWidget* parent);

    // Shows the dialog modally and returns the kind chosen with "OK"; nothing on "Cancel" or Escape.
    std::optional<DoorType> choose(const Passage& passage, const PassageDoors& doors);

    QRadioButton* option(DoorType type) const;
    QCheckBox* soundCheck() const { return sound_; }
    QLabel* sides() const { return sides_; }

private:
    void confirm();

    QLabel* sides_ = nullptr;
    QButtonGroup* options_ = nullptr;
    QRadioButton* opened_ = nullptr;
    QRadioButton* wall_ = nullptr;
    QRadioButton* fakeWall_ = nullptr;
    QCheckBox* sound_ = nullptr;
    QRadioButton* bombable_ = nullptr;
    QRadioButton* locked_ = nullptr;
    QRadioButton* shutters_ = nullptr;
    std::optional<DoorType> chosen_;
};

}  // namespace varnel
