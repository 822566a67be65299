#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QPushButton;
class QScrollBar;

namespace varnel {

class Application;
class ColumnBox;
class ColumnPictureLibrary;

// The column picker: the 80 column pictures, 20 to a page, from which the user picks the code that replaces
// the column editor's selected column. It hides between uses, and its page and selection carry over.
class ColumnPicker : public QDialog {
    Q_OBJECT

public:
    static constexpr int kSlots = 20;
    static constexpr int kPages = 4;

    ColumnPicker(Application& app, const ColumnPictureLibrary& pictures, QWidget* parent);

    void unmarkAllSlots();

    std::uint8_t selectedCode() const { return selectedCode_; }
    // The code slot 1 to 20 shows on page 0 to 3.
    static std::uint8_t codeAt(int page, int slot);
    ColumnBox* slot(int k) const { return RealPic.at(static_cast<std::size_t>(k - 1)); }

private slots:
    void ScrollBar_Change(int page);
    void RealPic_Click(int slot);
    void RealPic_DblClick(int slot);
    void SelectButton_Click();
    void CancelButton_Click();

private:
    // Marks the slot that shows the selected code, if the page shows it: the picture marked is always the
    // one "Select" hands back.
    void markSelection();

    Application& app_;
    const ColumnPictureLibrary& pictures_;
    std::uint8_t selectedCode_ = 0;
    bool chosen_ = false;  // a slot has been clicked in this run

    QScrollBar* ScrollBar = nullptr;
    std::array<ColumnBox*, kSlots> RealPic{};  // RealPic1 to RealPic20
    QPushButton* SelectButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

}  // namespace varnel
