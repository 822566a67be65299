// What the controls of the layout dialog do. Every handler that reads the image runs through
// Application::attempt: a layout that cannot be read is reported and the dialog stays as it was.

#include "columns/column_editor.h"
#include "romdata/codecs.h"
#include "romdata/layout_table.h"
#include "roomdialogs/layout_dialog.h"
#include "roomeditor/picture_box.h"
#include "roomeditor/room_editor.h"
#include "shell/application.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <optional>

namespace varnel {

namespace {

// Exactly "00" to "29", two upper-case digits: the numbers of the 42 layouts as the dialog accepts them.
std::optional<int> layoutIn(const QLineEdit* box) {
    return layoutRecordNumber(box->text().toStdString());
}

QString layoutText(int layout) {
    return QString::fromStdString(byteToHex(static_cast<std::uint8_t>(layout)));
}

}  // namespace

void LayoutDialog::NormalOption_Click() {
    app_.attempt(this, [this] { chooseNormal(); });
}

void LayoutDialog::TunnelOption_Click() {
    chooseSpecial(TunnelOption, app_.roomEditor().tunnelPicture());
}

void LayoutDialog::ItemStashOption_Click() {
    chooseSpecial(ItemStashOption, app_.roomEditor().itemStashPicture());
}

void LayoutDialog::goButton_Click() {
    app_.attempt(this, [this] { preview(); });
}

void LayoutDialog::preview() {
    FullPic->hide();
    if (!layoutIn(RoomNumber)) {
        refuseNumber();
        return;
    }
    readLayout(RoomNumber->text());
    drawPreview();
}

void LayoutDialog::PreviousRoom_Click() {
    app_.attempt(this, [this] { step(-1); });
}

void LayoutDialog::NextRoom_Click() {
    app_.attempt(this, [this] { step(+1); });
}

// The number is checked before the step, and the step stays within 00-29: a box holding "00", or a text the
// user typed that is no layout number, never leads to a number below 0 or outside a byte.
void LayoutDialog::step(int by) {
    const std::optional<int> shown = layoutIn(RoomNumber);
    if (!shown) {
        refuseNumber();
        return;
    }
    const QString next = layoutText(std::clamp(*shown + by, 0, kLayoutCount - 1));
    readLayout(next);
    RoomNumber->setText(next);
    shortcuts();
    drawPreview();
}

void LayoutDialog::refuseNumber() {
    app_.tell(this, QString::fromUtf8(kNotAValidRoomNumber));
    RoomNumber->setText(openingLayout_);
    if (normalMode()) {
        shortcuts();
    }
    readLayout(openingLayout_);
    RoomNumber->setFocus(Qt::OtherFocusReason);
}

void LayoutDialog::RoomNumber_Edited() {
    // The step buttons follow the number as it is typed.
    if (normalMode()) {
        shortcuts();
    }
}

void LayoutDialog::okButton_Click() {
    app_.attempt(this, [this] {
        RoomEditor& editor = app_.roomEditor();
        if (TunnelOption->isChecked()) {
            editor.changeLayout(kTunnelLayout);
        } else if (ItemStashOption->isChecked()) {
            editor.changeLayout(kItemStashLayout);
        } else if (const std::optional<int> layout = layoutIn(RoomNumber)) {
            editor.changeLayout(static_cast<std::uint8_t>(*layout));
        } else {
            refuseNumber();
            return;
        }
        accept();
    });
}

void LayoutDialog::Cancel_Button_Click() {
    reject();
}

}  // namespace varnel
