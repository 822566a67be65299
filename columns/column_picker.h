#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QPushButton;
class QScrollBar;

namespace varnel {

class ColumnBox;
class ColumnPictureLibrary;

// The column picker: the 80 column pictures, 20 to a page, from which the user picks the code that replaces
// the column editor's selected column. It hides between uses, and its page and selection carry over. It holds
// nothing of the document: "Select" hands the code on.
class ColumnPicker : public QDialog {
    Q_OBJECT

public:
    static constexpr int kSlots = 20;
    static constexpr int kPages = 4;

    ColumnPicker(const ColumnPictureLibrary& pictures, QWidget* parent);

    void unmarkSlots();

    std::uint8_t selectedCode() const { return selectedCode_; }
    // The code slot 1 to 20 shows on page 0 to 3.
    static std::uint8_t codeAt(int page, int slot);
    ColumnBox* slot(int k) const { return RealPic.at(static_cast<std::size_t>(k - 1)); }

signals:
    // "Select": the code of the slot last clicked, for the column editor's selected column.
    void codeChosen(std::uint8_t code);

private slots:
    void showPage(int page);
    void selectSlot(int slot);
    void chooseSlot(int slot);
    void handBack();
    void cancel();

private:
    // Marks the slot that shows the selected code, if the page shows it: the picture marked is always the
    // one "Select" hands back.
    void markSelection();

    const ColumnPictureLibrary& pictures_;
    std::uint8_t selectedCode_ = 0;
    bool chosen_ = false;  // a slot has been clicked in this run

    QScrollBar* ScrollBar = nullptr;
    std::array<ColumnBox*, kSlots> RealPic{};  // RealPic1 to RealPic20
    QPushButton* SelectButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

}  // namespace varnel
