#pragma once

#include "romdata/level_record.h"

#include <QDialog>

#include <array>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabBar;
class QWidget;

namespace varnel {

class Application;
class RoomCell;

// The level properties dialog: one level record to edit, its fields as two-digit hexadecimal boxes and its
// dungeon map as 128 cells to click. Each opening loads it anew, as if it were a fresh dialog.
class LevelDialog : public QDialog {
    Q_OBJECT

public:
    LevelDialog(Application& app, QWidget* parent);

    // Shows `record` as the level `level`, with that level's caption, on the "General" panel, with nothing
    // left of an earlier opening.
    void load(LevelId level, const LevelRecord& record);

    // The level shown, set only by load(): the save writes to it, whatever the caption says.
    std::optional<LevelId> level() const { return level_; }

    // The record as the controls hold it now: each box through hexToByte (anything that is not a byte in
    // hexadecimal gives FF), each map cell set when it is exactly green.
    LevelRecord record() const;
    // The first box whose text is neither empty (which stands for FF) nor one or two hexadecimal digits, or
    // none when every box holds a byte.
    QLineEdit* boxNotHoldingAByte() const;
    // The dungeon map as the cells show it, one byte per map column.
    MapBytes mapBuffer() const;

    RoomCell* cell(int index) const { return Rm.at(static_cast<std::size_t>(index)); }

private slots:
    void TabStrip1_Click(int index);
    void Rm_Click(int index);
    void okButton_Click();
    void CancelButton_Click();

private:
    void buildGeneralPanel();
    void buildMapPanel();
    void buildWindow();

    Application& app_;
    std::optional<LevelId> level_;
    LevelRecord loaded_;  // the record as read, which the file must still hold when it is saved

    QTabBar* TabStrip1 = nullptr;
    QFrame* panelArea_ = nullptr;
    QWidget* TabGeneral = nullptr;
    QWidget* TabMap = nullptr;

    QLabel* Label1 = nullptr;
    QLineEdit* LevelNo_TextBox = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Entrance_TextBox = nullptr;
    QLabel* Label3 = nullptr;
    std::array<QLineEdit*, 10> StairList{};
    QLabel* Label4 = nullptr;
    std::array<QLineEdit*, 4> ItemTile{};
    QLabel* Label5 = nullptr;
    QLineEdit* Compass_TextBox = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Boss_TextBox = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;

    QLabel* Label7 = nullptr;
    std::array<RoomCell*, kMapColumns * kMapRows> Rm{};
    QLabel* Label8 = nullptr;
    QSlider* Shifter_Slider = nullptr;

    QPushButton* okButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

inline constexpr const char* kLevelPropertiesCaption = "Level Properties";
inline constexpr const char* kNotImplementedYet = "Not implemented yet.";
inline constexpr const char* kLevelSaved = "Save successful";
inline constexpr const char* kNoLevelLoaded = "No level is shown in this window, so nothing was saved.";
// %1: the box, as its label names it; %2: its text.
inline constexpr const char* kNotAByte =
    "The box \"%1\" holds \"%2\", which is not a hexadecimal number from 00 to FF. Nothing was saved. "
    "Correct it, or "
    "empty the box to save FF.";

}  // namespace varnel
