#include "roomdialogs/exit_box.h"
#include "roomdialogs/room_properties.h"

#include "romdata/codecs.h"
#include "romdata/layout_table.h"
#include "shell/application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <optional>
#include <utility>

namespace varnel {

namespace {

// The entry of a value, or none when the list has no entry for it.
int entryOf(std::uint8_t value, const QComboBox* list) {
    return value < list->count() ? value : -1;
}

std::uint8_t chosenOr(const QComboBox* list, std::uint8_t otherwise) {
    const int entry = list->currentIndex();
    return entry >= 0 ? static_cast<std::uint8_t>(entry) : otherwise;
}

std::optional<std::uint8_t> colourIn(const QLineEdit* box) {
    const QString text = box->text();
    if (text.size() == 1 && text[0] >= QChar('0') && text[0] <= QChar('3')) {
        return static_cast<std::uint8_t>(text[0].unicode() - '0');
    }
    return std::nullopt;
}

QString hexText(std::uint8_t value) {
    return QString::fromStdString(byteToHex(value));
}

}  // namespace

void RoomProperties::showRoom(const RoomFields& room) {
    open_ = true;
    PushBlock->setChecked(room.pushableBlock);
    // Both exit boxes always hold a room number, so a room whose layout becomes the tunnel or the item stash
    // starts from its own exits or from "00", never from those of a room shown before.
    Tunnel_Exit1->setText(hexText(room.tunnelExit1));
    Ocolor->setText(QString::number(room.outerColour));
    Tunnel_Exit2->setText(hexText(room.tunnelExit2));
    setTunnels(room.tunnelExit1, room.tunnelExit2);
    loadedExit1_ = room.tunnelExit1;
    loadedExit2_ = room.tunnelExit2;
    Icolor->setText(QString::number(room.innerColour));
    setColors(room.outerColour, room.innerColour);
    Monster_Quantity_Combo->setCurrentIndex(entryOf(room.enemyQuantityIndex, Monster_Quantity_Combo));
    Monster_Combo->setCurrentIndex(entryOf(room.enemyListIndex, Monster_Combo));
    DarkRoom->setChecked(room.darkRoom);
    ItemList->setCurrentIndex(entryOf(room.itemCode, ItemList));
    RoarCombo->setCurrentIndex(entryOf(room.roarValue, RoarCombo));
    ItemDropAtCombo->setCurrentIndex(entryOf(room.itemPosition, ItemDropAtCombo));
    SpecCombo->setCurrentIndex(entryOf(room.specialCode, SpecCombo));
}

RoomFields RoomProperties::shownRoom(RoomFields base) const {
    RoomFields f = base;
    f.enemyListIndex = chosenOr(Monster_Combo, base.enemyListIndex);
    f.enemyQuantityIndex = chosenOr(Monster_Quantity_Combo, base.enemyQuantityIndex);
    f.pushableBlock = PushBlock->isChecked();
    f.darkRoom = DarkRoom->isChecked();
    f.roarValue = chosenOr(RoarCombo, base.roarValue);
    f.itemCode = chosenOr(ItemList, base.itemCode);
    f.specialCode = chosenOr(SpecCombo, base.specialCode);
    f.itemPosition = chosenOr(ItemDropAtCombo, base.itemPosition);
    f.outerColour = colourIn(Ocolor).value_or(base.outerColour);
    f.innerColour = colourIn(Icolor).value_or(base.innerColour);
    f.tunnelExit1 = hexToByte(Tunnel_Exit1->text().toStdString());
    f.tunnelExit2 = hexToByte(Tunnel_Exit2->text().toStdString());
    return f;
}

bool RoomProperties::checkExitsFor(std::uint8_t layoutNumber) {
    const struct {
        QLineEdit* box;
        std::uint8_t lastAccepted;
        std::uint8_t loaded;
    } boxes[] = {{Tunnel_Exit1, lastExit1_, loadedExit1_}, {Tunnel_Exit2, lastExit2_, loadedExit2_}};
    const int shown = layoutNumber == kTunnelLayout ? 2 : layoutNumber == kItemStashLayout ? 1 : 0;
    for (int i = 0; i < shown; ++i) {
        const auto& [box, lastAccepted, loaded] = boxes[i];
        if (!acceptsExit(box->text(), loaded)) {
            // Put right before the message, so that the focus leaving the box for the message finds a room
            // there and does not refuse it a second time.
            box->setText(hexText(lastAccepted));
            app_.tell(this, QString::fromUtf8(kNotAValidRoom));
            return false;
        }
    }
    return true;
}

}  // namespace varnel
