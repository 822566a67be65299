#pragma once

#include "romdata/room_record.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace varnel {

class Application;
class ExitBox;

// "Room Properties": the companion of the room editor. Shows by name what the room editor does not draw (the
// enemies and how many, the item and where it drops, the special behaviour, the roar, the colours, the dark
// room and pushable block flags, and the exits of a tunnel or item stash), checks the colours and exits the
// user types, and closes together with the room editor.
class RoomProperties : public QWidget {
    Q_OBJECT

public:
    explicit RoomProperties(Application& app);

    // The last accepted colours and exits, which a rejected entry is replaced by. They change no control.
    void setColors(std::uint8_t outer, std::uint8_t inner);
    void setTunnels(std::uint8_t exit1, std::uint8_t exit2);

    // Shows the controls a room of this layout has: colours, roar, enemies and flags for a normal layout, the
    // exit boxes for the tunnel (both) and the item stash (the first).
    void showControlsFor(std::uint8_t layoutNumber);

    // Fills every control from a room's fields in the room editor's order. A field that has no entry (a
    // special code 8-15, an item position from a special byte with bit 6 or 7 set) leaves its list with no
    // entry chosen rather than the choice of the room shown before.
    void showRoom(const RoomFields& room);

    // `base` with the fields these controls hold. Where a list shows no entry, or a colour box holds no
    // colour, the field keeps the value of `base`. Doors and the layout number are not held here.
    RoomFields shownRoom(RoomFields base) const;

    // Whether the exit boxes a room of this layout has (both for the tunnel, the first for the item stash,
    // none otherwise) hold rooms 00-7F, or the exits the room was loaded with. A box that does not is refused
    // as leaving it would refuse it: it gets its last accepted exit back and the user is told "Input is not a
    // valid room".
    bool checkExitsFor(std::uint8_t layoutNumber);

    // Closes the window with its frame, as the close box does.
    void closeWindow();

protected:
    // Closing the window closes the room editor as well; the pair always closes together, once.
    void closeEvent(QCloseEvent* event) override;

private slots:
    void Ocolor_Change();
    void Icolor_Change();
    void Tunnel_Exit1_LostFocus();
    void Tunnel_Exit2_LostFocus();

private:
    void buildControls();
    void buildLists();
    void checkColour(QLineEdit* box, std::uint8_t& lastAccepted);
    void checkExit(QLineEdit* box, std::uint8_t& lastAccepted, std::uint8_t loaded);
    // A room 00-7F, or the exit the room was loaded with, left as it was: images hold exits above 7F, and
    // the check is for what the user types, not for what the file holds.
    static bool acceptsExit(const QString& text, std::uint8_t loaded);

    Application& app_;
    bool open_ = false;  // a room is shown and the window not closed since
    std::uint8_t lastOuter_ = 0;
    std::uint8_t lastInner_ = 0;
    std::uint8_t lastExit1_ = 0;
    std::uint8_t lastExit2_ = 0;
    std::uint8_t loadedExit1_ = 0;
    std::uint8_t loadedExit2_ = 0;

    QLabel* lblEnemies = nullptr;
    QComboBox* Monster_Combo = nullptr;
    QComboBox* Monster_Quantity_Combo = nullptr;
    QLabel* lblItem = nullptr;
    QComboBox* ItemList = nullptr;
    QLabel* lblItemDropAt = nullptr;
    QComboBox* ItemDropAtCombo = nullptr;
    QLabel* lblSpecial = nullptr;
    QComboBox* SpecCombo = nullptr;
    QLabel* lblRoar = nullptr;
    QComboBox* RoarCombo = nullptr;
    QLabel* lblOColor = nullptr;
    QLineEdit* Ocolor = nullptr;
    QLabel* lblIColor = nullptr;
    QLineEdit* Icolor = nullptr;
    QCheckBox* DarkRoom = nullptr;
    QCheckBox* PushBlock = nullptr;
    QLabel* lblTunnelExit = nullptr;
    ExitBox* Tunnel_Exit1 = nullptr;
    ExitBox* Tunnel_Exit2 = nullptr;
    std::array<QFrame*, 6> Line{};  // Line1 to Line6
};

inline constexpr const char* kColorOutOfRange = "Color must be between 0 and 3";
inline constexpr const char* kNotAValidRoom = "Input is not a valid room";

}  // namespace varnel
