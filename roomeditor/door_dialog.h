#pragma once

#include "artwork/door_kinds.h"
#include "romdata/side.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace varnel {

class Application;

// The door dialog "Select Door": holds the four door values of the room on screen, from loading to saving,
// and lets the user choose the door of one side. Only "OK" leaves it, so a side is never left drawn one way
// while its value says another.
class DoorDialog : public QDialog {
    Q_OBJECT

public:
    DoorDialog(Application& app, QWidget* parent);

    // The door values in place (north and west code x 32, south and east code x 4).
    void setDoor(std::uint8_t s0, std::uint8_t s1, std::uint8_t s2, std::uint8_t s3);
    // The side "OK" writes: "N", "S", "E" or "W"; any other text makes "OK" write nothing.
    void setDir(const QString& direction);
    // Slots 0-3 are north, south, east and west; slot 4 is never written. Any other slot throws
    // std::out_of_range.
    std::uint8_t getDoor(std::int16_t slot) const;
    std::uint8_t door(Side side) const { return doorValues_[sideIndex(side)]; }

    // Clears all six options and disables and clears "Play Sound", as the room editor does before each use.
    void clearOptions();
    // The option that gives a door kind; none stands for "Wall".
    QRadioButton* option(std::optional<DoorKind> kind) const;
    QCheckBox* soundCheck() const { return SoundCheck; }

signals:
    // "OK" stored a value for this side, which the room editor now draws.
    void doorChosen(Side side);

public slots:
    // Escape, the window frame and every other way out but "OK" are refused while the editor runs.
    void reject() override;

private slots:
    void D_O_Click() {}  // "Opened Door" only selects itself; "Play Sound" stays as it is
    void DW_Click();
    void DF_Click();
    void DB_Click() { DW_Click(); }
    void DL_Click() { DW_Click(); }
    void DS_Click() { DW_Click(); }
    void okButton_Click();

private:
    Application& app_;
    std::array<std::uint8_t, 5> doorValues_{};
    QString doorDirection_;

    QButtonGroup* options_ = nullptr;
    QRadioButton* D_O = nullptr;
    QRadioButton* DW = nullptr;
    QRadioButton* DF = nullptr;
    QCheckBox* SoundCheck = nullptr;
    QRadioButton* DB = nullptr;
    QRadioButton* DL = nullptr;
    QRadioButton* DS = nullptr;
    QPushButton* okButton = nullptr;
};

}  // namespace varnel
