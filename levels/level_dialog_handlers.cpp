// What the level dialog shows of the document's open level, and how the user's changes become edits of it.

#include "document/image_document.h"
#include "levels/level_dialog.h"
#include "romdata/codecs.h"
#include "widgets/edit_keys.h"
#include "widgets/messages.h"
#include "widgets/room_cell.h"
#include "widgets/window_caption.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>

#include <algorithm>

namespace varnel {

namespace {

enum Tab { kGeneralTab = 0, kMapTab = 1, kCornerMapTab = 2 };

// The byte a box holds: one or two hexadecimal digits, either case, or nothing, which stands for FF. Any
// other text holds no byte.
std::optional<std::uint8_t> byteIn(const QLineEdit* box) {
    const QString text = box->text();
    if (text.isEmpty()) {
        return 0xFF;
    }
    if (text.size() > 2 || !std::all_of(text.begin(), text.end(), [](QChar c) {
            return c.unicode() < 0x80 && isHexDigit(c.toLatin1());
        })) {
        return std::nullopt;
    }
    return hexToByte(text.toStdString());
}

}  // namespace

QLineEdit* LevelDialog::boxAt(int boxIndex) const {
    if (boxIndex < 4) {
        const std::array<QLineEdit*, 4> singles = {LevelNo_TextBox, Entrance_TextBox, Compass_TextBox,
                                                   Boss_TextBox};
        return singles.at(static_cast<std::size_t>(boxIndex));
    }
    if (boxIndex < 14) {
        return StairList.at(static_cast<std::size_t>(boxIndex - 4));
    }
    return ItemTile.at(static_cast<std::size_t>(boxIndex - 14));
}

std::uint8_t& LevelDialog::fieldOf(LevelRecord& record, int boxIndex) {
    switch (boxIndex) {
        case 0:
            return record.levelNumber;
        case 1:
            return record.entrance;
        case 2:
            return record.compass;
        case 3:
            return record.boss;
        default:
            break;
    }
    if (boxIndex < 14) {
        return record.stairs.at(static_cast<std::size_t>(boxIndex - 4));
    }
    return record.itemTiles.at(static_cast<std::size_t>(boxIndex - 14));
}

MergeKey LevelDialog::mergeKeyOf(int boxIndex) {
    switch (boxIndex) {
        case 0:
            return MergeKey::LevelNumber;
        case 1:
            return MergeKey::Entrance;
        case 2:
            return MergeKey::Compass;
        case 3:
            return MergeKey::Boss;
        default:
            break;
    }
    return boxIndex < 14 ? MergeKey::Stair0 + (boxIndex - 4) : MergeKey::ItemTile0 + (boxIndex - 14);
}

// As its label names it, without the colon: "Boss Room", "Stair 3".
QString LevelDialog::boxName(int boxIndex) const {
    QString name = boxAt(boxIndex)->accessibleName();
    if (name.endsWith(':')) {
        name.chop(1);
    }
    return name;
}

void LevelDialog::connectBoxes() {
    for (int i = 0; i < kBoxes; ++i) {
        QLineEdit* box = boxAt(i);
        // Typing is sent as soon as it is a byte; what is not one yet is the box's own to take back.
        shareEditKeys(
            box,
            [this, box, i] {
                const auto& open = document_.openLevel();
                LevelRecord record = open ? open->record : LevelRecord{};
                return !open || byteIn(box) != fieldOf(record, i);
            },
            BoxClipboard::Text, &document_.levelHistory());
        connect(box, &QLineEdit::textChanged, this, [this, i] { typeByte(i); });
    }
}

void LevelDialog::showOpenLevel() {
    const auto& open = document_.openLevel();
    if (!open) {
        return;
    }
    shownBytes_.fill(std::nullopt);
    drawLevel();
    TabStrip1->setCurrentIndex(kGeneralTab);
    TabGeneral->show();
    TabMap->hide();
    // Where a new dialog has the keyboard focus, not in the box the last opening left it in.
    TabStrip1->setFocus(Qt::OtherFocusReason);
}

// A box is filled when its byte changed since it was last filled (an undo, a redo, another level): what
// the user is typing into a box, not a byte yet, stays until then.
void LevelDialog::drawLevel() {
    const auto& open = document_.openLevel();
    if (!open) {
        return;
    }
    showing_ = true;
    showCaption(*this, QString::fromStdString(levelCaption(open->id.quest, open->id.level)),
                document_.levelModified());
    LevelRecord record = open->record;
    for (int i = 0; i < kBoxes; ++i) {
        const std::uint8_t value = fieldOf(record, i);
        if (shownBytes_.at(static_cast<std::size_t>(i)) != value) {
            boxAt(i)->setText(QString::fromStdString(byteToHex(value)));
            shownBytes_.at(static_cast<std::size_t>(i)) = value;
        }
    }
    const MapCells cells = decodeMapDisplay(record.map);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        RoomCell* cell = mapCells_.at(i);
        cell->setColor(cells.at(i) ? kCellGreen : kCellBlue);
        const QString description = QString::fromUtf8(cells.at(i) ? kOnTheMap : kOffTheMap);
        if (cell->accessibleDescription() != description) {
            cell->setAccessibleDescription(description);
        }
    }
    showing_ = false;
}

void LevelDialog::typeByte(int boxIndex) {
    const auto& open = document_.openLevel();
    if (showing_ || !open) {
        return;
    }
    const std::optional<std::uint8_t> value = byteIn(boxAt(boxIndex));
    if (!value) {
        return;  // not a byte (yet): refused at "Save" if it stays so
    }
    LevelRecord record = open->record;
    fieldOf(record, boxIndex) = *value;
    shownBytes_.at(static_cast<std::size_t>(boxIndex)) = *value;
    messages_.attempt(this, [&] { document_.editLevel(record, boxName(boxIndex), mergeKeyOf(boxIndex)); });
}

QLineEdit* LevelDialog::boxNotHoldingAByte() const {
    for (int i = 0; i < kBoxes; ++i) {
        if (!byteIn(boxAt(i))) {
            return boxAt(i);
        }
    }
    return nullptr;
}

void LevelDialog::changeTab(int index) {
    switch (index) {
        case kGeneralTab:
            TabGeneral->show();
            TabMap->hide();
            break;
        case kMapTab:
            TabGeneral->hide();
            TabMap->show();
            startingPositionLabel_->hide();
            Shifter_Slider->hide();
            break;
        case kCornerMapTab:
            TabGeneral->hide();
            TabMap->hide();
            messages_.show(this, QString::fromUtf8(kNotImplementedYet));
            break;
        default:
            break;
    }
}

void LevelDialog::toggleMapCell(int index) {
    const auto& open = document_.openLevel();
    if (!open) {
        return;
    }
    LevelRecord record = open->record;
    MapCells cells = decodeMapDisplay(record.map);
    cells.at(static_cast<std::size_t>(index)) = !cells.at(static_cast<std::size_t>(index));
    record.map = encodeMapDisplay(cells);
    const QString name = "Map " + QString::fromStdString(byteToHex(static_cast<std::uint8_t>(index)));
    messages_.attempt(this, [&] { document_.editLevel(record, name); });
}

void LevelDialog::save() {
    if (!document_.openLevel()) {
        messages_.show(this, QString::fromUtf8(kNoLevelLoaded));
        return;
    }
    // A typo is not saved as FF: the box is shown with its text selected, for the user to correct.
    if (QLineEdit* wrong = boxNotHoldingAByte()) {
        TabStrip1->setCurrentIndex(kGeneralTab);
        QString name = wrong->accessibleName();
        if (name.endsWith(':')) {
            name.chop(1);
        }
        messages_.show(this, QString::fromUtf8(kNotAByte).arg(name, wrong->text()));
        wrong->setFocus(Qt::OtherFocusReason);
        wrong->selectAll();
        return;
    }
    // On a failure the user has been told why; the dialog stays open with the edits, so nothing is lost.
    if (!messages_.attempt(this, [this] { document_.saveLevel(); })) {
        return;
    }
    messages_.show(this, QString::fromUtf8(kLevelSaved));
    accept();
}

void LevelDialog::cancel() {
    reject();
}

}  // namespace varnel
