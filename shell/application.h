#pragma once

#include "document/image_document.h"
#include "shell/system_info.h"
#include "widgets/messages.h"

#include <QPointer>
#include <QString>
#include <QUndoGroup>

#include <cstdint>
#include <filesystem>
#include <memory>

class QMdiSubWindow;
class QWidget;

namespace varnel {

class AboutBox;
class ColumnEditor;
class ColumnPicker;
class ColumnPictureLibrary;
class DoorDialog;
class ImagePathWindow;
class LayoutDialog;
class LevelDialog;
class MainWindow;
class RoomEditor;
class RoomGrid;
class RoomProperties;
class WarningsWindow;

// One run of the editor: owns the document and every window, builds each window on its first use with the
// document and the one way to tell the user something, places the windows, carries out the menus' commands,
// and closes the windows in a fixed order when the editor ends. Nothing of this lives in globals, so a test
// can start a fresh editor on the shared QApplication.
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

    ImageDocument& document() { return document_; }
    Messages& messages() { return messages_; }
    SystemInfo& systemInfo() { return systemInfo_; }
    // The histories of the editing windows; "Undo" and "Redo" act on the active window's.
    QUndoGroup& undoGroup() { return undoGroup_; }

    // The windows, each created on first use and the same object for the rest of the run.
    MainWindow& mainWindow();
    ImagePathWindow& imagePathWindow();
    RoomGrid& roomGrid();
    AboutBox& aboutBox();
    WarningsWindow& warningsWindow();
    LevelDialog& levelDialog();
    // The column editor and its picker draw with the column pictures: like columnPictures(), their first use
    // throws std::runtime_error when the pictures cannot be loaded.
    ColumnEditor& columnEditor();
    ColumnPicker& columnPicker();
    RoomEditor& roomEditor();
    RoomProperties& roomProperties();
    DoorDialog& doorDialog();
    LayoutDialog& layoutDialog();

    // The column pictures, loaded on first use and shared by every window that draws columns. Throws
    // std::runtime_error when the pictures cannot be loaded; call it inside Messages::attempt.
    const ColumnPictureLibrary& columnPictures();

    // --- the commands of the menus and windows; each reports its own failure ---

    // Opens an image; false, with the user told why, when it cannot be.
    bool openImage(const std::filesystem::path& image);
    // Makes a room set the active one; false, with the user told why, when it cannot be read.
    bool chooseRoomSet(int set);
    void saveRoomSet();
    // "Save (Current Room only)": what the exit boxes hold, then the room.
    void saveRoom();
    void openColumnEditor();
    void quitColumnEditor();
    // Shows the properties of a level of the active room set's quest in the modal level dialog and returns
    // when it has closed.
    void openLevel(int level);
    // 0: the editor's About box, 1: the column editor's.
    void showAbout(int about);
    void showWarnings();
    void copyRoom();
    void pasteRoom();
    void copyLayout();
    void pasteLayout();

    // The window the user works in now (null for none): "Undo" acts on its history, and "Copy" and "Paste"
    // on its record.
    void activeWindowChanged(QWidget* window);

    // Shows a window that lives inside the main window's workspace.
    void showChild(QWidget* window);
    // Hides a window of the workspace, frame and all; it keeps its state for the next showChild.
    void hideChild(QWidget* window);

    // Closes every window that exists, in the exit order. Afterwards windows close for good instead of
    // hiding.
    void closeWindowsForExit();
    bool exiting() const { return exiting_; }
    // Ends the event loop of run(); outside it (in tests) there is nothing to end.
    void endRun();

private:
    QMdiSubWindow* addChild(QWidget* window, bool fixedToolWindow);
    void showRoomWindows();
    // The room editor or the room properties window was closed: the room is closed, and so is the other.
    void closeRoomWindows(QWidget* closed);
    void chooseLayoutForRoom(std::uint8_t specialLayout);

    // The document and the helpers outlive the windows, which are destroyed with the main window first.
    ImageDocument document_;
    Messages messages_;
    SystemInfo systemInfo_;
    QUndoGroup undoGroup_;
    bool exiting_ = false;
    bool running_ = false;
    bool roomWindowsPlaced_ = false;
    QUndoStack* editItemsFor_ = nullptr;  // the history whose window the "Edit" items were last set up for

    std::unique_ptr<ColumnPictureLibrary> columnPictures_;
    // Owned here; every other window is a Qt child of it and goes with it. The QPointers empty themselves if
    // a window is ever destroyed, so the next use builds it again.
    std::unique_ptr<MainWindow> main_;
    QPointer<ImagePathWindow> imagePath_;
    QPointer<RoomGrid> grid_;
    QPointer<AboutBox> about_;
    QPointer<WarningsWindow> warnings_;
    QPointer<LevelDialog> levelDialog_;
    QPointer<ColumnEditor> columnEditor_;
    QPointer<ColumnPicker> picker_;
    QPointer<RoomEditor> roomEditor_;
    QPointer<RoomProperties> roomProperties_;
    QPointer<DoorDialog> doorDialog_;
    QPointer<LayoutDialog> layoutDialog_;
};

}  // namespace varnel
