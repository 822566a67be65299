// What the column editor shows of the document's open layout, and what its controls do.

#include "artwork/column_picture_library.h"
#include "columns/column_editor.h"
#include "columns/column_picker.h"
#include "document/image_document.h"
#include "romdata/codecs.h"
#include "widgets/column_box.h"
#include "widgets/messages.h"
#include "widgets/window_caption.h"

#include <QCloseEvent>
#include <QLineEdit>

namespace varnel {

void ColumnEditor::showOpenLayout() {
    const auto& open = document_.openLayout();
    if (!open) {
        return;
    }
    const QString number =
        QString::fromStdString(byteToHex(static_cast<std::uint8_t>(open->current.value_or(0))));
    showCaption(*this, "Column Editor: Room " + number, document_.layoutModified());
    for (std::size_t k = 0; k < Picture.size(); ++k) {
        showCode(Picture[k], open->codes[k]);
    }
}

void ColumnEditor::showCode(QLabel* box, std::uint8_t code) {
    pictures_.setColumnPicture(box, code);
    // The library describes the picture to a screen reader; the tip names the code.
    box->setToolTip(QString::asprintf("Column code %02X", unsigned{code}));
}

void ColumnEditor::replaceSelectedColumn(std::uint8_t code) {
    const auto& open = document_.openLayout();
    if (!open || selectedColumn_ < 1 || selectedColumn_ > kColumnsPerLayout) {
        return;
    }
    LayoutColumns codes = open->codes;
    codes.at(static_cast<std::size_t>(selectedColumn_ - 1)) = code;
    const QString text = QString("Column %1").arg(selectedColumn_);
    messages_.attempt(this, [&] { document_.editLayout(codes, text); });
}

void ColumnEditor::unmarkColumns() {
    for (ColumnBox* box : Picture) {
        box->setMarked(false);
    }
}

bool ColumnEditor::goTo(int layout) {
    // The codes are read before anything else changes: if the read fails, the layout that "Save" writes
    // still matches the codes on screen.
    if (!messages_.attempt(this, [&] { document_.loadLayout(layout, LayoutLoad::MakeCurrent); })) {
        return false;
    }
    RoomNumber->setText(QString::fromStdString(byteToHex(static_cast<std::uint8_t>(layout))));
    return true;
}

void ColumnEditor::goToTypedLayout() {
    if (const auto layout = layoutRecordNumber(RoomNumber->text().toStdString())) {
        goTo(*layout);
        return;
    }
    messages_.show(this, QString::fromUtf8(kNotAValidRoomNumber));
    RoomNumber->setText("00");
    if (!goTo(0)) {
        const auto& open = document_.openLayout();
        const int current = open && open->current ? *open->current : 0;
        RoomNumber->setText(QString::fromStdString(byteToHex(static_cast<std::uint8_t>(current))));
    }
    RoomNumber->setFocus(Qt::OtherFocusReason);
}

void ColumnEditor::selectColumn(int column) {
    selectedColumn_ = static_cast<std::int16_t>(column);
    unmarkColumns();
    picture(column)->setMarked(true);
}

void ColumnEditor::editColumn(int column) {
    selectColumn(column);
    pickForSelectedColumn();
}

void ColumnEditor::pickForSelectedColumn() {
    picker_.exec();
}

void ColumnEditor::saveLayout() {
    bool saved = false;
    // Success is told only once the bytes are written and the file is closed.
    if (!messages_.attempt(this, [&] { saved = document_.saveLayout(); })) {
        return;
    }
    messages_.show(this, QString::fromUtf8(saved ? kLayoutSaved : kLayoutNotSaved));
}

void ColumnEditor::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    event->ignore();
    emit quitRequested();
}

}  // namespace varnel
