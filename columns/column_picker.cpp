/*
 * Builds a fixed-size modal picker of 20 clickable column pictures over 4 pages, each slot showing
 * the code codeAt gives for the scroll bar's page and that slot. Moving the scroll bar redraws the
 * slots through showPage. A click records the slot's code and enables Select, and a double click
 * also hands the code back at once. Select emits codeChosen and Cancel emits nothing, but both
 * only hide the dialog, so the page, the selected code and the marks remain for its next showing.
 */
#include "columns/column_picker.h"

#include "artwork/column_picture_library.h"
#include "romdata/column_codes.h"
#include "widgets/column_box.h"

#include <QPushButton>
#include <QScrollBar>

#include <vector>

namespace varnel {

namespace {

// Slot k sits at x = 56 + 32 × (k − 1), so slot 1 is at 56 and slot 20 at 664, all at y = 24 just
// right of the scroll bar.
constexpr int kFirstSlotLeft = 56;
constexpr int kSlotPitch = 32;
constexpr int kSlotTop = 24;

}  // namespace

ColumnPicker::ColumnPicker(const ColumnPictureLibrary& pictures, QWidget* parent)
    : QDialog(parent), pictures_(pictures) {
    setObjectName("columnSelect");
    setWindowTitle("Column Select Window");
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(739, 315);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::black);
    setPalette(colors);

    ScrollBar = new QScrollBar(Qt::Vertical, this);
    ScrollBar->setObjectName("ScrollBar");
    ScrollBar->setAccessibleName("Page");
    ScrollBar->setRange(0, kPages - 1);
    ScrollBar->setSingleStep(1);
    ScrollBar->setPageStep(1);
    ScrollBar->setFocusPolicy(Qt::StrongFocus);
    ScrollBar->setGeometry(32, 24, 25, 225);
    for (int k = 1; k <= kSlots; ++k) {
        auto* box = new ColumnBox(this);
        box->setObjectName(QString("RealPic%1").arg(k));
        box->setAccessibleName(QString("Slot %1").arg(k));
        box->move(kFirstSlotLeft + kSlotPitch * (k - 1), kSlotTop);
        // Each lambda captures its own k by value, so the box reports its 1-based slot number, the
        // numbering that codeAt and slot() expect.
        connect(box, &ColumnBox::clicked, this, [this, k] { selectSlot(k); });
        connect(box, &ColumnBox::doubleClicked, this, [this, k] { chooseSlot(k); });
        RealPic.at(static_cast<std::size_t>(k - 1)) = box;
    }
    SelectButton = new QPushButton("Select", this);
    SelectButton->setObjectName("SelectButton");
    SelectButton->setGeometry(296, 264, 73, 25);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setGeometry(400, 264, 73, 25);
    connect(ScrollBar, &QScrollBar::valueChanged, this, &ColumnPicker::showPage);
    connect(SelectButton, &QPushButton::clicked, this, &ColumnPicker::handBack);
    connect(CancelButton, &QPushButton::clicked, this, &ColumnPicker::cancel);

    // Tab moves from Select to the scroll bar, through slots 1 to 20 in order, and ends on Cancel;
    // each setTabOrder call chains one widget to the next.
    std::vector<QWidget*> order = {SelectButton, ScrollBar};
    order.insert(order.end(), RealPic.begin(), RealPic.end());
    order.push_back(CancelButton);
    for (std::size_t k = 1; k < order.size(); ++k) {
        setTabOrder(order[k - 1], order[k]);
    }

    // Load: the first page, nothing marked, nothing to hand back yet.
    showPage(ScrollBar->value());
    unmarkSlots();
    // Select stays disabled until selectSlot first runs, and nothing disables it again, so a
    // picker shown again can still hand back its earlier choice.
    SelectButton->setEnabled(false);
}

std::uint8_t ColumnPicker::codeAt(int page, int slot) {
    // Slots fill the pages in order: page 2, slot 5 reads index 20 × 2 + 5 − 1 = 44. at() throws
    // std::out_of_range for an index past the table's end.
    return kPickerOrder.at(static_cast<std::size_t>(kSlots * page + slot - 1));
}

void ColumnPicker::unmarkSlots() {
    for (ColumnBox* box : RealPic) {
        box->setMarked(false);
    }
}

void ColumnPicker::markSelection() {
    const int page = ScrollBar->value();
    for (int k = 1; k <= kSlots; ++k) {
        // A slot is marked only after some slot has been clicked, and only where it shows the
        // selected code, so before any click, or on a page without that code, no slot is marked.
        slot(k)->setMarked(chosen_ && codeAt(page, k) == selectedCode_);
    }
}

void ColumnPicker::showPage(int page) {
    if (page < 0 || page >= kPages) {
        return;
    }
    for (int k = 1; k <= kSlots; ++k) {
        const std::uint8_t code = codeAt(page, k);
        pictures_.setColumnPicture(slot(k), code);
        slot(k)->setToolTip(QString::asprintf("Column code %02X", unsigned{code}));
    }
    markSelection();
}

void ColumnPicker::selectSlot(int k) {
    // The code is read from the page shown now, so the choice survives later page turns, and
    // markSelection marks it again only on the page that holds it.
    selectedCode_ = codeAt(ScrollBar->value(), k);
    chosen_ = true;
    unmarkSlots();
    SelectButton->setEnabled(true);
    slot(k)->setMarked(true);
}

void ColumnPicker::chooseSlot(int k) {
    selectSlot(k);
    handBack();
}

void ColumnPicker::handBack() {
    // Hidden, not closed: the window is the same one, in the same state, at its next showing.
    hide();
    emit codeChosen(selectedCode_);
}

void ColumnPicker::cancel() {
    // Cancel hands nothing back and leaves the selected code, the page and the marks as they were.
    hide();
}

}  // namespace varnel
