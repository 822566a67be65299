#pragma once

#include "document/merge_key.h"
#include "romdata/room_record.h"
#include "widgets/typed_input.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace varnel {

class ExitBox;
class ImageDocument;
class Messages;

// "Room Properties": the companion of the room editor. Shows by name what the room editor does not draw of
// the document's open room (the enemies and how many, the item and where it drops, the special behaviour, the
// roar, the colours, the dark room and pushable block flags, and the exits of a tunnel or item stash), and
// sends each change the user makes to the document as it happens: a list's choice, a check mark, a colour
// as it is typed, an exit when the focus leaves its box. What the user types is checked first.
class RoomProperties : public QWidget, public TypedInput {
    Q_OBJECT

public:
    RoomProperties(ImageDocument& document, const Messages& messages);

    // Sends what the exit boxes hold and have not sent yet, as leaving them would: a room 00-7F, or the exit
    // the room holds, typed again. Anything else is refused as leaving would refuse it: the box gets the
    // room's exit back, the user is told "Input is not a valid room", and false is returned. A save and a
    // copy of the room call it first.
    bool sendTypedInput() override;

signals:
    // The user closed the window.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void showOpenRoom();
    void outerColourTyped();
    void innerColourTyped();
    void exit1Left();
    void exit2Left();

private:
    enum class Field { Enemies, Quantity, Item, ItemPosition, Special, Roar, DarkRoom, PushBlock };

    void buildControls();
    void buildLists();
    void connectControls();
    // Shows the controls a room of this layout has: colours, roar, enemies and flags for a normal layout, the
    // exit boxes for the tunnel (both) and the item stash (the first).
    void showControlsFor(std::uint8_t layoutNumber);
    static RoomFields shownPart(const RoomFields& fields);
    // The open room's fields with one of them changed, sent as one edit named `text`.
    void edit(const QString& text, MergeKey mergeKey, const std::function<void(RoomFields&)>& change);
    void choose(Field field, int entry);
    void typeColour(QLineEdit* box, bool outer);
    // Whether the exit box holds a room, or the room's own exit as it is; sends it if so, else refuses it.
    bool leaveExit(QLineEdit* box, bool first);

    ImageDocument& document_;
    const Messages& messages_;
    bool showing_ = false;  // the controls are being filled from the document, not changed by the user
    // The exits the exit boxes were last filled with: a box is filled again only when its exit changed (an
    // undo, another room), so that what the user typed and has not sent yet stays.
    std::optional<std::uint8_t> shownExit1_;
    std::optional<std::uint8_t> shownExit2_;
    int shownKind_ = -1;  // the kind of layout the visible controls are for: normal, tunnel, item stash
    bool drawn_ = false;  // the controls show drawnPart_ of the open room
    RoomFields drawnPart_;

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
