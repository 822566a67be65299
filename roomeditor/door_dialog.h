#pragma once

#include "widgets/kept_open.h"

#include "artwork/door_kinds.h"
#include "romdata/room_record.h"
#include "romdata/side.h"

#include <QDialog>
#include <QString>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace varnel {

// The door dialog "Select Door": the user chooses the door of one side of the room. It holds no door of its
// own: it opens on the side's door and hands back the choice. Only "OK" leaves it while the editor runs, so a
// side is never left drawn one way while the room says another.
class DoorDialog : public QDialog, public KeptOpen {
    Q_OBJECT

public:
    explicit DoorDialog(QWidget* parent);

    // Shows the dialog modally on `current`, the door the side has now (a fake wall's "Play Sound" as it is),
    // and returns the door chosen with "OK"; nothing when no option was chosen.
    std::optional<DoorType> choose(Side side, DoorType current);

    // The option's caption for a door type, as the history names the change: "Locked", "Wall".
    static QString optionCaption(DoorType type);

    // The option that gives a door kind; none stands for "Wall".
    QRadioButton* option(std::optional<DoorKind> kind) const;
    QCheckBox* soundCheck() const { return SoundCheck; }

    // From now on the dialog may be closed without "OK": the editor is ending.
    void letClose() override { closable_ = true; }

public slots:
    // Escape, the window frame and every other way out but "OK" are refused while the editor runs.
    void reject() override;

private slots:
    // "Play Sound" belongs to the fake wall only; it keeps its state for when "Fake Wall" is chosen again.
    void enableSound() { setSoundEnabled(true); }
    void disableSound() { setSoundEnabled(false); }
    void confirm();

private:
    void clearOptions();
    void setSoundEnabled(bool enabled);

    std::optional<DoorType> chosen_;
    bool closable_ = false;

    QButtonGroup* options_ = nullptr;
    QRadioButton* openedOption_ = nullptr;
    QRadioButton* wallOption_ = nullptr;
    QRadioButton* fakeWallOption_ = nullptr;
    QCheckBox* SoundCheck = nullptr;
    QRadioButton* bombableOption_ = nullptr;
    QRadioButton* lockedOption_ = nullptr;
    QRadioButton* shuttersOption_ = nullptr;
    QPushButton* okButton = nullptr;
};

}  // namespace varnel
