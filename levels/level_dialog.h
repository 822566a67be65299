#pragma once

#include "document/merge_key.h"
#include "romdata/level_record.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabBar;
class QWidget;

namespace varnel {

class ImageDocument;
class Messages;
class RoomCell;

// The level properties dialog: the level open in the document, its fields as two-digit hexadecimal boxes and
// its dungeon map as 128 cells to click. Each change the user makes is an edit of the document as it happens:
// a byte as it is typed (an empty box stands for FF), a map cell as it is clicked. "Save" writes the level;
// a box holding text that is no byte is refused then. One dialog serves every opening.
class LevelDialog : public QDialog {
    Q_OBJECT

public:
    LevelDialog(ImageDocument& document, const Messages& messages, QWidget* parent);

    // Shows the document's open level as a fresh dialog would: on the "General" panel, with nothing left of
    // an earlier opening.
    void showOpenLevel();

    // The first box whose text is neither empty (which stands for FF) nor one or two hexadecimal digits, or
    // none when every box holds a byte.
    QLineEdit* boxNotHoldingAByte() const;

    RoomCell* cell(int index) const { return mapCells_.at(static_cast<std::size_t>(index)); }

private slots:
    void changeTab(int index);
    void toggleMapCell(int index);
    void save();
    void cancel();
    void drawLevel();

private:
    // The 18 boxes in one order: level number, entrance, compass, boss, the ten stairs, the four item tiles.
    static constexpr int kBoxes = 18;

    void buildGeneralPanel();
    void buildMapPanel();
    void buildWindow();
    void connectBoxes();
    void typeByte(int boxIndex);
    static std::uint8_t& fieldOf(LevelRecord& record, int boxIndex);
    static MergeKey mergeKeyOf(int boxIndex);
    QLineEdit* boxAt(int boxIndex) const;
    QString boxName(int boxIndex) const;

    ImageDocument& document_;
    const Messages& messages_;
    bool showing_ = false;
    std::array<std::optional<std::uint8_t>, kBoxes> shownBytes_{};  // what each box was last filled with

    QTabBar* TabStrip1 = nullptr;
    QFrame* panelArea_ = nullptr;
    QWidget* TabGeneral = nullptr;
    QWidget* TabMap = nullptr;

    QLabel* levelNumberLabel_ = nullptr;
    QLineEdit* LevelNo_TextBox = nullptr;
    QLabel* entranceLabel_ = nullptr;
    QLineEdit* Entrance_TextBox = nullptr;
    QLabel* stairsLabel_ = nullptr;
    std::array<QLineEdit*, 10> StairList{};
    QLabel* itemTilesLabel_ = nullptr;
    std::array<QLineEdit*, 4> ItemTile{};
    QLabel* compassLabel_ = nullptr;
    QLineEdit* Compass_TextBox = nullptr;
    QLabel* bossLabel_ = nullptr;
    QLineEdit* Boss_TextBox = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;

    QLabel* mapLabel_ = nullptr;
    std::array<RoomCell*, kMapColumns * kMapRows> mapCells_{};
    QLabel* startingPositionLabel_ = nullptr;
    QSlider* Shifter_Slider = nullptr;

    QPushButton* okButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

inline constexpr const char* kLevelPropertiesCaption = "Level Properties";
// What a screen reader says of a map cell, with its name "Map 3A".
inline constexpr const char* kOnTheMap = "On the level's map (green). Space takes it off.";
inline constexpr const char* kOffTheMap = "Not on the level's map (blue). Space puts it on.";
inline constexpr const char* kNotImplementedYet = "Not implemented yet.";
inline constexpr const char* kLevelSaved = "Save successful";
inline constexpr const char* kNoLevelLoaded = "No level is shown in this window, so nothing was saved.";
// %1: the box, as its label names it; %2: its text.
inline constexpr const char* kNotAByte =
    "The box \"%1\" holds \"%2\", which is not a hexadecimal number from 00 to FF. Nothing was saved. "
    "Correct it, or "
    "empty the box to save FF.";

}  // namespace varnel
