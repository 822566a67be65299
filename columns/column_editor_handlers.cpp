#include "columns/column_box.h"
#include "columns/column_editor.h"
#include "columns/column_picker.h"
#include "columns/column_picture_library.h"
#include "roommap/room_grid.h"
#include "shell/about_box.h"
#include "shell/application.h"
#include "shell/image_path_window.h"
#include "shell/warnings_window.h"

#include <QCloseEvent>
#include <QLineEdit>

namespace varnel {

namespace {

std::optional<int> layoutOf(const QString& text) {
    return layoutRecordNumber(text.toStdString());
}

}  // namespace

void ColumnEditor::Form_Load() {
    loadStuff("00");
}

bool ColumnEditor::loadStuff(const QString& layoutText) {
    if (const auto layout = layoutOf(layoutText)) {
        LayoutColumns codes{};
        const std::filesystem::path image = app_.romHolder().romPath();
        if (!app_.attempt(this, [&] { codes = readLayoutRecord(image, *layout); })) {
            return false;
        }
        columnCodes_ = codes;
        diskCodes_ = codes;
        codesImage_ = image;
    }
    redraw();
    return true;
}

void ColumnEditor::redraw() {
    for (std::size_t k = 0; k < Picture.size(); ++k) {
        EnterTheTile(Picture[k], columnCodes_[k]);
    }
}

void ColumnEditor::EnterTheTile(QLabel* box, std::uint8_t code) {
    pictures_.setColumnPicture(box, code);
    const QString text = QString::asprintf("Column code %02X", unsigned{code});
    box->setToolTip(text);
    box->setAccessibleDescription(text);
}

void ColumnEditor::changeValAndUpdate(std::uint8_t code) {
    if (selectedColumn_ < 1 || selectedColumn_ > kColumnsPerLayout) {
        return;
    }
    const auto k = static_cast<std::size_t>(selectedColumn_ - 1);
    columnCodes_.at(k) = code;
    EnterTheTile(Picture.at(k), code);
}

void ColumnEditor::unmarkAllColumns() {
    for (ColumnBox* box : Picture) {
        box->setMarked(false);
    }
}

bool ColumnEditor::goTo(const QString& layoutText) {
    // The codes are read before anything else changes: if the read fails, the layout that "Save" writes
    // still matches the codes on screen.
    if (!loadStuff(layoutText)) {
        return false;
    }
    currentLayout_ = layoutText;
    setWindowTitle("Column Editor: Room " + layoutText);
    RoomNumber->setText(layoutText);
    return true;
}

void ColumnEditor::goButton_Click() {
    const QString text = RoomNumber->text();
    if (layoutOf(text)) {
        goTo(text);
        return;
    }
    app_.tell(this, QString::fromUtf8(kNotAValidRoomNumber));
    RoomNumber->setText("00");
    if (!goTo("00")) {
        RoomNumber->setText(currentLayout_.isEmpty() ? QStringLiteral("00") : currentLayout_);
    }
    RoomNumber->setFocus(Qt::OtherFocusReason);
}

void ColumnEditor::Picture_Click(int column) {
    selectedColumn_ = static_cast<std::int16_t>(column);
    unmarkAllColumns();
    picture(column)->setMarked(true);
}

void ColumnEditor::Picture_DblClick(int column) {
    Picture_Click(column);
    ColumnEdit_Click();
}

void ColumnEditor::ColumnEdit_Click() {
    ColumnPicker* picker = nullptr;
    if (!app_.attempt(this, [&] { picker = &app_.columnPicker(); })) {
        return;
    }
    picker->exec();
}

void ColumnEditor::saveLayout() {
    const auto layout = layoutOf(currentLayout_);
    if (!layout) {
        app_.tell(this, QString::fromUtf8(kLayoutNotSaved));
        return;
    }
    // Codes read from the image open before (another image's read failed) must not land in this one.
    const std::filesystem::path image = app_.romHolder().romPath();
    if (image != codesImage_) {
        app_.tell(this, QString::fromUtf8(kLayoutOfAnotherImage).arg(pathText(codesImage_), pathText(image)));
        return;
    }
    const LayoutColumns codes = columnCodes_;
    // Success is told only once the bytes are written and the file is closed.
    if (!app_.attempt(this, [&] { writeLayoutRecord(image, *layout, codes, diskCodes_); })) {
        return;
    }
    diskCodes_ = codes;
    app_.tell(this, QString::fromUtf8(kLayoutSaved));
}

void ColumnEditor::imageOpened() {
    loadStuff(currentLayout_.isEmpty() ? QStringLiteral("00") : currentLayout_);
}

void ColumnEditor::saveButton_Click() {
    saveLayout();
}

void ColumnEditor::Save_Menu_Click() {
    saveLayout();
}

void ColumnEditor::QuitButton_Click() {
    app_.hideChild(this);
    app_.showChild(&app_.roomGrid());
}

void ColumnEditor::Quit_Menu_Click() {
    QuitButton_Click();
}

void ColumnEditor::closeEvent(QCloseEvent* event) {
    if (app_.exiting()) {
        event->accept();
        return;
    }
    event->ignore();
    QuitButton_Click();
}

void ColumnEditor::Warning_Menu_Click() {
    app_.warningForm().exec();
}

void ColumnEditor::About_Column_Editor_Menu_Click() {
    AboutBox& about = app_.aboutBox();
    about.Change(1);
    about.exec();
}

}  // namespace varnel
