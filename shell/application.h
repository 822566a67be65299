#pragma once

#include "document/image_document.h"
#include "shell/action_state.h"
#include "shell/editor_settings.h"
#include "shell/system_info.h"
#include "shell/windows.h"
#include "widgets/messages.h"

#include <QUndoGroup>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace varnel {

class ColumnPictureLibrary;
class CommandTable;
class MainWindow;
struct Command;

// One run of the editor: owns the document, the frame and every window (declared once each, in
// window_catalog.cpp, and built on first use), carries out the commands (one row each, in command_rows.cpp)
// and those of the windows that span more than one window, keeps every menu item's state (updateActions), and
// closes the windows in a fixed order when the editor ends. Nothing of this lives in globals, so a test can
// start a fresh editor on the shared QApplication.
class Application {
public:
    // What is kept between runs goes to `settings`; none given, to the user's own settings of the editor.
    explicit Application(std::unique_ptr<QSettings> settings = nullptr);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Start-up: the room grid is the first window, so the main window is built and shown before it. Then the
    // image named on the command line, if any, is opened as "Open Rom" would open it: a failure is told the
    // same way, and the editor runs on.
    void start(const std::optional<std::filesystem::path>& image = std::nullopt);
    // start() and then the event loop until the main window closes; returns the exit code.
    int run(const std::optional<std::filesystem::path>& image = std::nullopt);

    ImageDocument& document() { return document_; }
    Messages& messages() { return messages_; }
    SystemInfo& systemInfo() { return systemInfo_; }
    EditorSettings& settings() { return settings_; }
    // The histories of the editing windows; "Undo" and "Redo" act on the active window's.
    QUndoGroup& undoGroup() { return undoGroup_; }
    MainWindow& mainWindow();

    // A window of the editor, built on its first use (which may throw, as columnPictures() does) and the same
    // object for the rest of the run.
    template <typename Window>
    Window& window() {
        return windows().get<Window>();
    }
    // Every window of the editor, built now where it does not exist yet: what a check that must cover every
    // window walks.
    std::vector<QWidget*> everyWindow() { return windows().buildAll(); }
    // The window if it has been built, else null.
    template <typename Window>
    Window* existingWindow() {
        return windows().find<Window>();
    }
    // Shows a window, in the workspace with its frame; hides it, frame and all, keeping its state.
    void showChild(QWidget* window);
    void hideChild(QWidget* window);

    // The column pictures, loaded on first use and shared by every window that draws columns. Throws
    // std::runtime_error when the pictures cannot be loaded; call it inside Messages::attempt.
    const ColumnPictureLibrary& columnPictures();

    // Shows the properties of a level of the active room set's quest in the modal level dialog and returns
    // when it has closed; a level outside the set is refused with a message.
    void openLevel(int level);

    // Closes every window that exists, in the exit order. Afterwards windows close for good instead of
    // hiding.
    void closeWindowsForExit();
    bool exiting() const { return exiting_; }

private:
    Windows& windows();
    // The one list of the editor's windows: how each is built, where it lives, and the order of closing.
    std::vector<WindowDeclaration> windowCatalog();
    // The one list of the editor's commands, in the menus' order (command_rows.cpp).
    std::vector<Command> commandRows();
    // What the menus follow, as it is now.
    ActionState actionState();
    // Sets every menu item's enabled and checked state, caption and keys from the document and the active
    // window, and the history Undo acts on. Everything that could change them calls it.
    void updateActions();

    // --- the commands of the menus and windows; each reports its own failure ---

    // "Open Rom": asks for an image and opens it.
    void chooseAndOpenImage();
    // Opens an image; false, with the user told why, when it cannot be.
    bool openImage(const std::filesystem::path& image);
    // Makes a room set the active one; false, with the user told why, when it cannot be read.
    bool chooseRoomSet(int set);
    void saveRoomSet();
    // "Save (Current Room only)": what the windows hold typed, then the room.
    void saveRoom();
    void openColumnEditor();
    void quitColumnEditor();
    // A command that shows a window of the workspace, built the first time; a window that cannot be built is
    // told and leaves everything as it was.
    template <typename Window>
    std::function<void()> opens();
    // "Check Dungeon": shows the check window, which checks the image as the file holds it now.
    void checkDungeon();
    // "Tools" > "Play Test": the emulator on the image as the file holds it.
    void playTest();
    void copyRoom();
    void pasteRoom();
    void copyLayout();
    void pasteLayout();
    void exitEditor();
    // Opens a room of a room set in the room editor, choosing the set first if it is not the active one.
    void openRoomOfSet(int set, int room);
    // Opens a level of a room set in the level dialog, choosing the set first if it is not the active one.
    void openLevelOfSet(int set, int level);
    // "File" > "Open Recent": opens one of the last images; one that is gone is said to be and forgotten.
    void openRecentImage(const std::filesystem::path& image);
    // Saves what the windows hold unsaved (the room, the layout); false, with the user told why, when
    // something could not be saved.
    bool saveUnsavedEdits();
    // Sends what every window holds typed and has not sent to the document; false, with the user told why,
    // when a window refuses what was typed. Whatever writes or copies the room asks it first.
    bool sendTypedInput();

    // Shows the room editor and the room properties window on the open room, the keyboard in the room
    // editor's jump box.
    void showRoomWindows();
    // The room editor or the room properties window was closed: the room is closed, and so is the other.
    void closeRoomWindows(QWidget* closed);
    void chooseLayoutForRoom(std::uint8_t specialLayout);
    // The images of "Open Recent" as the settings hold them now.
    void fillRecentMenu();
    // An image was opened, by any road: it heads the recent list and the "Load File" dialog starts there.
    void rememberOpenedImage();
    // Ends the event loop of run(); outside it (in tests) there is nothing to end.
    void endRun();

    // The document and the helpers outlive the windows, which are destroyed with the main window first.
    EditorSettings settings_;
    ImageDocument document_;
    Messages messages_;
    SystemInfo systemInfo_;
    QUndoGroup undoGroup_;
    bool exiting_ = false;
    bool running_ = false;
    std::unique_ptr<ColumnPictureLibrary> columnPictures_;
    // Owned here; every other window is a Qt child of it and goes with it.
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<Windows> windows_;
    std::unique_ptr<CommandTable> commands_;
};

}  // namespace varnel
