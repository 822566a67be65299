#pragma once

#include "widgets/kept_open.h"

#include "romdata/layout_table.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace varnel {

class ColumnBox;
class ColumnPicker;
class ColumnPictureLibrary;
class ImageDocument;
class Messages;

// The column editor: the layout open in the document as 12 column pictures, whose codes the user replaces
// through the column picker, each replacement an edit of the document, and writes back into the image. The
// user calls a layout a "Room". It lives hidden between uses and keeps what it shows, unsaved changes
// included.
class ColumnEditor : public QWidget, public KeptOpen {
    Q_OBJECT

public:
    ColumnEditor(ImageDocument& document, const Messages& messages, const ColumnPictureLibrary& pictures,
                 ColumnPicker& picker);

    // Replaces the code of the selected column; does nothing while no column is selected.
    void replaceSelectedColumn(std::uint8_t code);

    std::int16_t selectedColumn() const { return selectedColumn_; }
    // Column picture 1 to 12.
    ColumnBox* picture(int column) const { return Picture.at(static_cast<std::size_t>(column - 1)); }

    // From now on the close box closes the window: the editor is ending.
    void letClose() override { closing_ = true; }

public slots:
    // Writes the layout open in the document into the image, as "Go" last chose it.
    void saveLayout();

signals:
    void quitRequested();

protected:
    // The close box acts as "Quit"; only the end of the editor closes it for good.
    void closeEvent(QCloseEvent* event) override;

private slots:
    void goToTypedLayout();
    void selectColumn(int column);
    void editColumn(int column);
    void pickForSelectedColumn();
    void showOpenLayout();

private:
    void buildControls();
    // Makes `layout` the current layout once its codes have been read; nothing changes if they cannot be.
    bool goTo(int layout);
    void unmarkColumns();
    // Shows the picture of `code` in `box`; a code without a picture shows the library's placeholder.
    void showCode(QLabel* box, std::uint8_t code);

    ImageDocument& document_;
    const Messages& messages_;
    const ColumnPictureLibrary& pictures_;
    ColumnPicker& picker_;
    std::int16_t selectedColumn_ = 0;
    bool closing_ = false;

    QLabel* numberLabel_ = nullptr;
    QLineEdit* RoomNumber = nullptr;
    QPushButton* goButton = nullptr;
    QLabel* reminderLabel_ = nullptr;
    QPushButton* saveButton = nullptr;
    std::array<ColumnBox*, kColumnsPerLayout> Picture{};  // Picture1 to Picture12
    QPushButton* ColumnEdit = nullptr;
    QPushButton* QuitButton = nullptr;
};

inline constexpr const char* kLayoutSaved = "Changes To This Room Saved!";
inline constexpr const char* kLayoutNotSaved = "Changes Not saved!";

}  // namespace varnel
