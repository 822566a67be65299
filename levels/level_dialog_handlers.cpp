#include "levels/level_dialog.h"

#include "romdata/codecs.h"
#include "roommap/room_cell.h"
#include "shell/application.h"
#include "shell/image_path_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>

#include <algorithm>
#include <vector>

namespace varnel {

namespace {

enum Tab { kGeneralTab = 0, kMapTab = 1, kCornerMapTab = 2 };

void showByte(QLineEdit* box, std::uint8_t value) {
    box->setText(QString::fromStdString(byteToHex(value)));
}

std::uint8_t byteOf(const QLineEdit* box) {
    return hexToByte(box->text().toStdString());
}

}  // namespace

void LevelDialog::load(LevelId level, const LevelRecord& record) {
    level_ = level;
    loaded_ = record;
    setWindowTitle(QString::fromStdString(levelCaption(level.quest, level.level)));
    showByte(Entrance_TextBox, record.entrance);
    showByte(LevelNo_TextBox, record.levelNumber);
    for (std::size_t i = 0; i < ItemTile.size(); ++i) {
        showByte(ItemTile.at(i), record.itemTiles.at(i));
    }
    for (std::size_t i = 0; i < StairList.size(); ++i) {
        showByte(StairList.at(i), record.stairs.at(i));
    }
    const MapCells cells = decodeMapDisplay(record.map);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Rm.at(i)->setColor(cells.at(i) ? kCellGreen : kCellBlue);
    }
    showByte(Compass_TextBox, record.compass);
    showByte(Boss_TextBox, record.boss);
    TabStrip1->setCurrentIndex(kGeneralTab);
    TabGeneral->show();
    TabMap->hide();
    // Where a new dialog has the keyboard focus, not in the box the last opening left it in.
    TabStrip1->setFocus(Qt::OtherFocusReason);
}

MapBytes LevelDialog::mapBuffer() const {
    MapCells cells{};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells.at(i) = Rm.at(i)->color() == kCellGreen;
    }
    return encodeMapDisplay(cells);
}

LevelRecord LevelDialog::record() const {
    LevelRecord r;
    for (std::size_t i = 0; i < ItemTile.size(); ++i) {
        r.itemTiles.at(i) = byteOf(ItemTile.at(i));
    }
    r.entrance = byteOf(Entrance_TextBox);
    r.compass = byteOf(Compass_TextBox);
    r.levelNumber = byteOf(LevelNo_TextBox);
    for (std::size_t i = 0; i < StairList.size(); ++i) {
        r.stairs.at(i) = byteOf(StairList.at(i));
    }
    r.boss = byteOf(Boss_TextBox);
    r.map = mapBuffer();
    return r;
}

QLineEdit* LevelDialog::boxNotHoldingAByte() const {
    std::vector<QLineEdit*> boxes = {LevelNo_TextBox, Entrance_TextBox, Compass_TextBox, Boss_TextBox};
    boxes.insert(boxes.end(), StairList.begin(), StairList.end());
    boxes.insert(boxes.end(), ItemTile.begin(), ItemTile.end());
    for (QLineEdit* box : boxes) {
        const QString text = box->text();
        const bool hex =
            !text.isEmpty() && text.size() <= 2 && std::all_of(text.begin(), text.end(), [](QChar c) {
                const char16_t u = c.unicode();
                return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
            });
        if (!text.isEmpty() && !hex) {
            return box;
        }
    }
    return nullptr;
}

void LevelDialog::TabStrip1_Click(int index) {
    switch (index) {
        case kGeneralTab:
            TabGeneral->show();
            TabMap->hide();
            break;
        case kMapTab:
            TabGeneral->hide();
            TabMap->show();
            Label8->hide();
            Shifter_Slider->hide();
            break;
        case kCornerMapTab:
            TabGeneral->hide();
            TabMap->hide();
            app_.tell(this, QString::fromUtf8(kNotImplementedYet));
            break;
        default:
            break;
    }
}

void LevelDialog::Rm_Click(int index) {
    RoomCell* cell = Rm.at(static_cast<std::size_t>(index));
    cell->setColor(cell->color() == kCellBlue ? kCellGreen : kCellBlue);
}

void LevelDialog::okButton_Click() {
    if (!level_) {
        app_.tell(this, QString::fromUtf8(kNoLevelLoaded));
        return;
    }
    // A typo is not saved as FF: the box is shown with its text selected, for the user to correct.
    if (QLineEdit* wrong = boxNotHoldingAByte()) {
        TabStrip1->setCurrentIndex(kGeneralTab);
        QString name = wrong->accessibleName();
        if (name.endsWith(':')) {
            name.chop(1);
        }
        app_.tell(this, QString::fromUtf8(kNotAByte).arg(name, wrong->text()));
        wrong->setFocus(Qt::OtherFocusReason);
        wrong->selectAll();
        return;
    }
    const LevelId level = *level_;
    const LevelRecord edited = record();
    const bool saved = app_.attempt(this, [&] {
        writeLevelRecord(app_.romHolder().romPath(), level.quest, level.level, edited, loaded_);
    });
    // On a failure the user has been told why; the dialog stays open with the edits, so nothing is lost.
    if (!saved) {
        return;
    }
    app_.tell(this, QString::fromUtf8(kLevelSaved));
    accept();
}

void LevelDialog::CancelButton_Click() {
    reject();
}

}  // namespace varnel
