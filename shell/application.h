#pragma once

#include "romdata/constants.h"
#include "shell/messages.h"
#include "shell/system_info.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QMdiSubWindow;
class QWidget;

namespace varnel {

class MainWindow;
class ColumnPictureLibrary;
class ColumnPicker;
class DoorDialog;
class ImagePathWindow;
class RoomEditor;
class RoomProperties;
class LayoutDialog;
class RoomGrid;
class LevelDialog;
class AboutBox;
class WarningsWindow;
class ColumnEditor;

// One run of the editor: owns every window, builds each on its first use, lets the windows reach each other
// through it, and closes them all in a fixed order when the editor ends. Nothing of this lives in globals, so
// a test can start a fresh editor on the shared QApplication.
class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Start-up: the room grid is the first window, so the main window is built and shown before it.
    void start();
    // start() and then the event loop until the main window closes; returns the exit code.
    int run();

    // The windows, each created on first use and the same object for the rest of the run.
    MainWindow& mainWindow();
    ImagePathWindow& romHolder();
    RoomGrid& roomGrid();
    AboutBox& aboutBox();
    WarningsWindow& warningForm();
    // The level properties dialog: each opening loads it anew (LevelDialog::load).
    LevelDialog& levelProperties();
    // The column editor and its picker draw with the column pictures: like columnPictures(), their first use
    // throws std::runtime_error when the pictures cannot be loaded.
    ColumnEditor& columnEditor();
    ColumnPicker& columnPicker();
    RoomEditor& roomEditor();
    RoomProperties& roomProperties();
    DoorDialog& doorSelect();
    LayoutDialog& roomSelect();

    // The column pictures, loaded on first use and shared by every window that draws columns. Throws
    // std::runtime_error when the pictures cannot be loaded; call it inside attempt().
    const ColumnPictureLibrary& columnPictures();

    Constants& constants() { return constants_; }
    Messages& messages() { return messages_; }
    SystemInfo& systemInfo() { return systemInfo_; }

    // Shows a modal message box over `parent` (the main window when null).
    void tell(QWidget* parent, const QString& text);

    // Runs one user command that may fail. Whatever it throws (a file that cannot be read or written, a value
    // a codec or the cache refuses) is shown to the user over `parent` and false is returned; nothing thrown
    // ever reaches Qt's event loop. A command changes the windows only after its last step that can fail.
    bool attempt(QWidget* parent, const std::function<void()>& command);

    // Shows a window that lives inside the main window's workspace.
    void showChild(QWidget* window);
    // Hides a window of the workspace, frame and all; it keeps its state for the next showChild.
    void hideChild(QWidget* window);
    // Closes a window, with its frame when it lives inside the workspace, as the user's close box does.
    void closeChild(QWidget* window);

    // Closes every window that exists, in the exit order. Afterwards windows close for good instead of
    // hiding, which is how the room grid tells the user's close box from the end of the editor.
    void closeWindowsForExit();
    bool exiting() const { return exiting_; }
    // Ends the event loop of run(); outside it (in tests) there is nothing to end.
    void endRun();

    // Entry points of windows that join the editor later; each is called from the menu or the grid already.
    void openRoomEditor(std::int16_t roomSet, std::int16_t room);
    // The room grid has loaded a room set (another set, or the set of another image): an open room editor
    // shows its room again from that set, so it never shows a room of one set under the caption of another.
    void roomSetLoaded();
    void saveCurrentRoom();
    // An image has been opened: a column editor that exists shows its layout as that image holds it.
    void imageOpened();
    void openColumnEditor();

private:
    QMdiSubWindow* addChild(QWidget* window, bool fixedToolWindow);

    Constants constants_;
    Messages messages_;
    SystemInfo systemInfo_;
    bool exiting_ = false;
    bool running_ = false;
    bool roomWindowsPlaced_ = false;

    // Owned here; every other window is a Qt child of it and goes with it. The QPointers empty themselves if
    // a window is ever destroyed, so the next use builds it again.
    std::unique_ptr<ColumnPictureLibrary> columnPictures_;
    std::unique_ptr<MainWindow> main_;
    QPointer<ImagePathWindow> romHolder_;
    QPointer<RoomGrid> grid_;
    QPointer<AboutBox> about_;
    QPointer<WarningsWindow> warnings_;
    QPointer<LevelDialog> levelProperties_;
    QPointer<ColumnEditor> columnEditor_;
    QPointer<ColumnPicker> picker_;
    QPointer<RoomEditor> roomEditor_;
    QPointer<RoomProperties> roomProperties_;
    QPointer<DoorDialog> doorSelect_;
    QPointer<LayoutDialog> roomSelect_;
};

}  // namespace varnel
