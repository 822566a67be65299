// What the controls of the layout dialog do. Every handler that reads the image runs through
// Messages::attempt: a layout that cannot be read is reported and the dialog stays as it was.

#include "artwork/artwork.h"
#include "document/image_document.h"
#include "romdata/codecs.h"
#include "romdata/layout_table.h"
#include "roomdialogs/layout_dialog.h"
#include "widgets/messages.h"
#include "widgets/picture_box.h"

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

void LayoutDialog::chooseNormal() {
    messages_.attempt(this, [this] { showNormal(); });
}

void LayoutDialog::chooseTunnel() {
    showSpecial(TunnelOption, artwork::tunnelPicture());
}

void LayoutDialog::chooseItemStash() {
    showSpecial(ItemStashOption, artwork::itemStashPicture());
}

void LayoutDialog::previewTypedLayout() {
    messages_.attempt(this, [this] { preview(); });
}

void LayoutDialog::preview() {
    FullPic->hide();
    const std::optional<int> layout = layoutIn(RoomNumber);
    if (!layout) {
        refuseNumber();
        return;
    }
    drawPreview(document_.readLayout(*layout));
}

void LayoutDialog::stepBack() {
    messages_.attempt(this, [this] { step(-1); });
}

void LayoutDialog::stepForward() {
    messages_.attempt(this, [this] { step(+1); });
}

// The number is checked before the step, and the step stays within 00-29: a box holding "00", or a text the
// user typed that is no layout number, never leads to a number below 0 or outside a byte.
void LayoutDialog::step(int by) {
    const std::optional<int> shown = layoutIn(RoomNumber);
    if (!shown) {
        refuseNumber();
        return;
    }
    const int next = std::clamp(*shown + by, 0, kLayoutCount - 1);
    const LayoutColumns codes = document_.readLayout(next);
    RoomNumber->setText(layoutText(next));
    enableSteps();
    drawPreview(codes);
}

void LayoutDialog::refuseNumber() {
    messages_.show(this, QString::fromUtf8(kNotAValidRoomNumber));
    RoomNumber->setText(openingLayout_);
    if (normalMode()) {
        enableSteps();
    }
    RoomNumber->setFocus(Qt::OtherFocusReason);
}

void LayoutDialog::followTypedNumber() {
    // The step buttons follow the number as it is typed.
    if (normalMode()) {
        enableSteps();
    }
}

void LayoutDialog::selectLayout() {
    std::uint8_t layout = 0;
    if (TunnelOption->isChecked()) {
        layout = kTunnelLayout;
    } else if (ItemStashOption->isChecked()) {
        layout = kItemStashLayout;
    } else if (const std::optional<int> typed = layoutIn(RoomNumber)) {
        layout = static_cast<std::uint8_t>(*typed);
    } else {
        refuseNumber();
        return;
    }
    if (messages_.attempt(this, [&] { document_.changeRoomLayout(layout); })) {
        accept();
    }
}

void LayoutDialog::cancel() {
    reject();
}

}  // namespace varnel
