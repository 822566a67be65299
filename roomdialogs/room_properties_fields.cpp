// How the room properties window draws the document's open room and turns the user's changes into edits of
// it.

#include "document/image_document.h"
#include "romdata/codecs.h"
#include "romdata/layout_table.h"
#include "roomdialogs/exit_box.h"
#include "roomdialogs/room_properties.h"
#include "widgets/edit_keys.h"
#include "widgets/messages.h"
#include "widgets/window_caption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <string>

namespace varnel {

namespace {

// The entry of a value, or none when the list has no entry for it.
int entryOf(std::optional<std::uint8_t> value, const QComboBox* list) {
    return value && *value < list->count() ? *value : -1;
}

QString hexText(std::uint8_t value) {
    return QString::fromStdString(byteToHex(value));
}

// The room a text names as an exit box takes it: one or two hexadecimal digits, either case.
std::optional<std::uint8_t> typedByte(const QString& text) {
    const std::string digits = text.toStdString();
    if (digits.empty() || digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), isHexDigit)) {
        return std::nullopt;
    }
    return hexToByte(digits);
}

}  // namespace

void RoomProperties::connectControls() {
    const auto list = [this](QComboBox* box, Field field) {
        connect(box, &QComboBox::currentIndexChanged, this,
                [this, field](int entry) { choose(field, entry); });
    };
    list(Monster_Combo, Field::Enemies);
    list(Monster_Quantity_Combo, Field::Quantity);
    list(ItemList, Field::Item);
    list(ItemDropAtCombo, Field::ItemPosition);
    list(SpecCombo, Field::Special);
    list(RoarCombo, Field::Roar);
    connect(DarkRoom, &QCheckBox::toggled, this, [this](bool on) { choose(Field::DarkRoom, on ? 1 : 0); });
    connect(PushBlock, &QCheckBox::toggled, this, [this](bool on) { choose(Field::PushBlock, on ? 1 : 0); });
    connect(Ocolor, &QLineEdit::textChanged, this, &RoomProperties::outerColourTyped);
    connect(Icolor, &QLineEdit::textChanged, this, &RoomProperties::innerColourTyped);
    connect(Tunnel_Exit1, &ExitBox::focusLeft, this, &RoomProperties::exit1Left);
    connect(Tunnel_Exit2, &ExitBox::focusLeft, this, &RoomProperties::exit2Left);
    // A colour is sent as it is typed, an exit when the focus leaves its box: until then Ctrl+Z takes back
    // the typing in the box.
    const auto unsent = [this](QLineEdit* box, auto field) {
        shareEditKeys(
            box,
            [this, box, field] {
                const auto& open = document_.openRoom();
                return open && typedByte(box->text()) != open->fields.*field;
            },
            BoxClipboard::Text, &document_.roomHistory());
    };
    unsent(Tunnel_Exit1, &RoomFields::tunnelExit1);
    unsent(Tunnel_Exit2, &RoomFields::tunnelExit2);
    const auto colour = [this](QLineEdit* box, auto field) {
        shareEditKeys(
            box,
            [this, box, field] {
                const auto& open = document_.openRoom();
                return open && box->text() != QString::number(open->fields.*field);
            },
            BoxClipboard::Text, &document_.roomHistory());
    };
    colour(Ocolor, &RoomFields::outerColour);
    colour(Icolor, &RoomFields::innerColour);
    connect(&document_, &ImageDocument::roomOpened, this, [this] {
        shownExit1_.reset();
        shownExit2_.reset();
        drawn_ = false;
    });
}

// What this window shows of a room's fields: all of them but the doors, which the room editor shows.
RoomFields RoomProperties::shownPart(const RoomFields& fields) {
    RoomFields part = fields;
    for (const Side side : kSides) {
        part.setDoor(side, DoorType::Wall);
    }
    return part;
}

void RoomProperties::showOpenRoom() {
    const auto& open = document_.openRoom();
    if (!open) {
        return;
    }
    // A door changed in the room editor changes nothing here.
    const bool modified = document_.roomModified();
    if (drawn_ && shownPart(open->fields) == drawnPart_ && modified == captionShowsModified(*this)) {
        return;
    }
    drawn_ = true;
    drawnPart_ = shownPart(open->fields);
    const RoomFields& fields = open->fields;
    showing_ = true;
    showControlsFor(fields.layoutNumber);
    const auto setText = [](QLineEdit* box, const QString& text) {
        if (box->text() != text) {
            box->setText(text);
        }
    };
    PushBlock->setChecked(fields.pushableBlock);
    // Both exit boxes always hold a room number, so a room whose layout becomes the tunnel or the item stash
    // starts from its own exits or from "00", never from those of a room shown before.
    const auto setExit = [&](QLineEdit* box, std::optional<std::uint8_t>& shown, std::uint8_t exit) {
        if (shown != exit) {
            setText(box, hexText(exit));
            shown = exit;
        }
    };
    setExit(Tunnel_Exit1, shownExit1_, fields.tunnelExit1);
    setText(Ocolor, QString::number(fields.outerColour));
    setExit(Tunnel_Exit2, shownExit2_, fields.tunnelExit2);
    setText(Icolor, QString::number(fields.innerColour));
    Monster_Quantity_Combo->setCurrentIndex(entryOf(fields.enemyQuantityIndex, Monster_Quantity_Combo));
    Monster_Combo->setCurrentIndex(entryOf(fields.enemyListIndex, Monster_Combo));
    DarkRoom->setChecked(fields.darkRoom);
    ItemList->setCurrentIndex(entryOf(fields.itemCode, ItemList));
    RoarCombo->setCurrentIndex(entryOf(fields.roarValue, RoarCombo));
    // A field without an entry (a special code 8-15, a position under bits 7-6 of the special byte) shows
    // none.
    ItemDropAtCombo->setCurrentIndex(entryOf(fields.itemPosition, ItemDropAtCombo));
    SpecCombo->setCurrentIndex(entryOf(fields.specialCode, SpecCombo));
    showCaption(*this, "Room Properties", document_.roomModified());
    showing_ = false;
}

void RoomProperties::edit(const QString& text, MergeKey mergeKey,
                          const std::function<void(RoomFields&)>& change) {
    const auto& open = document_.openRoom();
    if (!open || showing_) {
        return;
    }
    RoomFields fields = open->fields;
    change(fields);
    messages_.attempt(this, [&] { document_.editRoomFields(fields, text, mergeKey); });
}

void RoomProperties::choose(Field field, int entry) {
    if (showing_ || entry < 0) {
        return;
    }
    const auto value = static_cast<std::uint8_t>(entry);
    switch (field) {
        case Field::Enemies:
            edit("Enemies", MergeKey::None, [value](RoomFields& f) { f.enemyListIndex = value; });
            break;
        case Field::Quantity:
            edit("Enemy Quantity", MergeKey::None, [value](RoomFields& f) { f.enemyQuantityIndex = value; });
            break;
        case Field::Item:
            edit("Item", MergeKey::None, [value](RoomFields& f) { f.itemCode = value; });
            break;
        case Field::ItemPosition:
            edit("Item Position", MergeKey::None, [value](RoomFields& f) { f.itemPosition = value; });
            break;
        case Field::Special:
            edit("Special Properties", MergeKey::None, [value](RoomFields& f) { f.specialCode = value; });
            break;
        case Field::Roar:
            edit("Roar", MergeKey::None, [value](RoomFields& f) { f.roarValue = value; });
            break;
        case Field::DarkRoom:
            edit("Dark Room", MergeKey::None, [value](RoomFields& f) { f.darkRoom = value != 0; });
            break;
        case Field::PushBlock:
            edit("Pushable Block", MergeKey::None, [value](RoomFields& f) { f.pushableBlock = value != 0; });
            break;
    }
}

void RoomProperties::outerColourTyped() {
    typeColour(Ocolor, true);
}

void RoomProperties::innerColourTyped() {
    typeColour(Icolor, false);
}

// On every change: a colour 0-3 is the room's at once; anything else is refused, and the box shows the
// room's colour again.
void RoomProperties::typeColour(QLineEdit* box, bool outer) {
    const auto& open = document_.openRoom();
    if (showing_ || !open) {
        return;
    }
    const QString text = box->text();
    if (text.size() == 1 && text[0] >= QChar('0') && text[0] <= QChar('3')) {
        const auto colour = static_cast<std::uint8_t>(text[0].unicode() - '0');
        edit(outer ? "Outside Color" : "Inside Color", outer ? MergeKey::OuterColour : MergeKey::InnerColour,
             [outer, colour](RoomFields& f) { (outer ? f.outerColour : f.innerColour) = colour; });
        return;
    }
    messages_.show(this, QString::fromUtf8(kColorOutOfRange));
    showing_ = true;
    box->setText(QString::number(outer ? open->fields.outerColour : open->fields.innerColour));
    showing_ = false;
}

void RoomProperties::exit1Left() {
    leaveExit(Tunnel_Exit1, true);
}

void RoomProperties::exit2Left() {
    leaveExit(Tunnel_Exit2, false);
}

bool RoomProperties::leaveExit(QLineEdit* box, bool first) {
    const auto& open = document_.openRoom();
    if (!open) {
        return true;
    }
    const std::uint8_t exit = first ? open->fields.tunnelExit1 : open->fields.tunnelExit2;
    // The check is for what the user types: the room's own exit, left as it is, stays whatever it is
    // (images hold exits above 7F).
    if (box->text().compare(hexText(exit), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const std::uint8_t value = hexToByte(box->text().toStdString());
    if (value > 0x7F) {
        // Put right before the message, so that the focus leaving the box for the message finds the room's
        // exit there and does not refuse it a second time.
        showing_ = true;
        box->setText(hexText(exit));
        (first ? shownExit1_ : shownExit2_) = exit;
        showing_ = false;
        messages_.show(this, QString::fromUtf8(kNotAValidRoom));
        return false;
    }
    // The box keeps the text as typed ("0a", "9"): it holds the exit sent.
    (first ? shownExit1_ : shownExit2_) = value;
    edit(first ? "Tunnel Exit 1" : "Tunnel Exit 2", first ? MergeKey::TunnelExit1 : MergeKey::TunnelExit2,
         [first, value](RoomFields& f) { (first ? f.tunnelExit1 : f.tunnelExit2) = value; });
    return true;
}

bool RoomProperties::sendTypedInput() {
    const auto& open = document_.openRoom();
    if (!open) {
        return true;
    }
    const LayoutKind kind = layoutKindOf(open->fields.layoutNumber);
    if (kind != LayoutKind::Tunnel && kind != LayoutKind::ItemStash) {
        return true;
    }
    return leaveExit(Tunnel_Exit1, true) && (kind != LayoutKind::Tunnel || leaveExit(Tunnel_Exit2, false));
}

}  // namespace varnel
