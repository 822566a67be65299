#pragma once

#include "romdata/layout_table.h"
#include "shell/child_menus.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace varnel {

class Application;
class ColumnBox;
class ColumnPictureLibrary;

// The column editor: one of the 42 room layouts as 12 column pictures, whose codes the user replaces through
// the column picker and writes back into the image. The user calls a layout a "Room". It lives hidden between
// uses and keeps what it shows, unsaved changes included.
class ColumnEditor : public QWidget, public ChildMenus {
    Q_OBJECT

public:
    ColumnEditor(Application& app, const ColumnPictureLibrary& pictures);

    // Runs once, right after the window is built: shows layout 00 without making it the current layout.
    void Form_Load();

    // Reads the layout a text names ("00" to "29") and shows it; any other text only redraws. Reports a
    // failed read and returns false, keeping the codes on screen.
    bool loadStuff(const QString& layoutText);
    // Shows the picture of `code` in `box`; a code without a picture shows the library's placeholder.
    void EnterTheTile(QLabel* box, std::uint8_t code);
    // Replaces the code of the selected column and redraws it; does nothing while no column is selected.
    void changeValAndUpdate(std::uint8_t code);
    void unmarkAllColumns();
    void saveLayout();
    // Another image has been opened: shows the same layout number read from it, unsaved changes discarded
    // as the room editor discards them. If it cannot be read the codes of the image before stay, and a save
    // of them is refused.
    void imageOpened();

    QList<QMenu*> ownMenus() const override;

    const LayoutColumns& columnCodes() const { return columnCodes_; }
    const QString& currentLayout() const { return currentLayout_; }
    std::int16_t selectedColumn() const { return selectedColumn_; }
    // Column picture 1 to 12.
    ColumnBox* picture(int column) const { return Picture.at(static_cast<std::size_t>(column - 1)); }

protected:
    // The close box acts as "Quit"; only the end of the editor closes it for good.
    void closeEvent(QCloseEvent* event) override;

private slots:
    void goButton_Click();
    void Picture_Click(int column);
    void Picture_DblClick(int column);
    void ColumnEdit_Click();
    void saveButton_Click();
    void QuitButton_Click();
    void Save_Menu_Click();
    void Quit_Menu_Click();
    void Warning_Menu_Click();
    void About_Column_Editor_Menu_Click();

private:
    void buildControls();
    void buildMenus();
    // Makes `layoutText` the current layout once its codes have been read; nothing changes if they cannot be.
    bool goTo(const QString& layoutText);
    void redraw();

    Application& app_;
    const ColumnPictureLibrary& pictures_;
    LayoutColumns columnCodes_{};
    LayoutColumns diskCodes_{};         // the codes as read from the image, or as last saved into it
    std::filesystem::path codesImage_;  // the image they were read from
    QString currentLayout_;
    std::int16_t selectedColumn_ = 0;

    QLabel* Label1 = nullptr;
    QLineEdit* RoomNumber = nullptr;
    QPushButton* goButton = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* saveButton = nullptr;
    std::array<ColumnBox*, kColumnsPerLayout> Picture{};  // Picture1 to Picture12
    QPushButton* ColumnEdit = nullptr;
    QPushButton* QuitButton = nullptr;

    QMenu* File_Menu = nullptr;
    QAction* Save_Menu = nullptr;
    QAction* Quit_Menu = nullptr;
    QMenu* Help_Menu = nullptr;
    QAction* Warning_Menu = nullptr;
    QAction* About_Column_Editor_Menu = nullptr;
};

inline constexpr const char* kNotAValidRoomNumber = "This is not a valid Room Number";
inline constexpr const char* kLayoutSaved = "Changes To This Room Saved!";
inline constexpr const char* kLayoutNotSaved = "Changes Not saved!";
// %1: the image the layout on screen was read from; %2: the image open now.
inline constexpr const char* kLayoutOfAnotherImage =
    "The layout on screen was read from %1, not from the image open now, %2. Nothing was saved. Load the "
    "layout again with Go to read it from %2.";

}  // namespace varnel
