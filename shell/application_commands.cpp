// The commands of the menus and of the windows that need more than one window: each turns into a command of
// the document, tells the user how it went, and shows or hides the windows it concerns.

#include "checks/dungeon_check_window.h"
#include "columns/column_editor.h"
#include "document/record_clipboard.h"
#include "levels/level_dialog.h"
#include "roomdialogs/layout_dialog.h"
#include "roomdialogs/room_properties.h"
#include "roomeditor/room_editor.h"
#include "roommap/room_grid.h"
#include "shell/application.h"
#include "shell/main_window.h"

#include <QMdiSubWindow>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace varnel {

void Application::chooseAndOpenImage() {
    MainWindow& frame = mainWindow();
    const std::filesystem::path current = document_.isOpen() ? document_.path() : std::filesystem::path();
    const std::filesystem::path name = frame.openDialog().ask(&frame);
    if (name.empty()) {
        return;  // cancelled: the open image, its room set and every window stay as they are
    }
    // A file the editor could not work with is refused, and the dialog comes up on the open image again.
    if (!openImage(name)) {
        frame.openDialog().setFileName(current);
    }
}

bool Application::openImage(const std::filesystem::path& image) {
    if (!messages_.attempt(&mainWindow(), [&] { document_.open(image); })) {
        return false;
    }
    window<RoomGrid>().bringBack();
    return true;
}

bool Application::chooseRoomSet(int set) {
    RoomGrid& grid = window<RoomGrid>();
    const bool chosen = messages_.attempt(&grid, [&] { document_.chooseRoomSet(set); });
    grid.bringBack();
    // A set that could not be read leaves the check mark where it was.
    updateActions();
    return chosen;
}

void Application::saveRoomSet() {
    if (!document_.isOpen()) {
        messages_.show(&mainWindow(), QString::fromUtf8(kNoImageOpen));
        return;
    }
    // The room on screen goes into the set as its windows show it, what is typed and not yet sent included.
    if (!sendTypedInput()) {
        return;
    }
    bool saved = false;
    if (messages_.attempt(&mainWindow(), [&] { saved = document_.saveRoomSet(); })) {
        messages_.show(&mainWindow(), QString::fromUtf8(saved ? kRoomSetSaved : kNoRoomSetToSave));
    }
}

void Application::saveRoom() {
    // The menu item is enabled only while a room is open in the room editor.
    auto* editor = existingWindow<RoomEditor>();
    if (!document_.openRoom() || editor == nullptr || !sendTypedInput()) {
        return;
    }
    if (messages_.attempt(editor, [&] { document_.saveRoom(); })) {
        messages_.show(editor, QString::fromUtf8(kRoomSaved));
    }
}

void Application::chooseLayoutForRoom(std::uint8_t specialLayout) {
    const auto& open = document_.openRoom();
    if (!open) {
        return;
    }
    LayoutDialog* dialog = nullptr;
    const std::uint8_t layout = open->fields.layoutNumber;
    const bool ready = messages_.attempt(existingWindow<RoomEditor>(), [&] {
        dialog = &window<LayoutDialog>();
        if (specialLayout != 0) {
            dialog->enterSpecialMode(specialLayout);
        } else {
            dialog->enterNormalMode(layout);
        }
    });
    if (ready) {
        dialog->exec();
    }
}

void Application::openColumnEditor() {
    ColumnEditor* editor = nullptr;
    // The editor opens on layout 00, read from the image; if it cannot be built or read the grid stays, so
    // the user is never left without a window.
    const bool ready = messages_.attempt(&mainWindow(), [&] {
        if (!document_.openLayout()) {
            document_.loadLayout(0, LayoutLoad::ShowOnly);
        }
        editor = &window<ColumnEditor>();
    });
    if (!ready) {
        return;
    }
    hideChild(&window<RoomGrid>());
    showChild(editor);
}

void Application::quitColumnEditor() {
    if (auto* editor = existingWindow<ColumnEditor>()) {
        hideChild(editor);
    }
    RoomGrid& grid = window<RoomGrid>();
    grid.bringBack();
    showChild(&grid);
}

void Application::openLevel(int level) {
    if (!messages_.attempt(&window<RoomGrid>(), [&] { document_.openLevel(level); })) {
        return;
    }
    LevelDialog& dialog = window<LevelDialog>();
    dialog.showOpenLevel();
    QUndoStack* before = undoGroup_.activeStack();
    undoGroup_.setActiveStack(&document_.levelHistory());
    dialog.exec();
    document_.closeLevel();
    undoGroup_.setActiveStack(before);
    updateActions();
}

void Application::copyRoom() {
    if (!document_.openRoom() || !sendTypedInput()) {
        return;
    }
    QGuiApplication::clipboard()->setMimeData(roomMimeData(document_.openRoom()->record));
}

void Application::pasteRoom() {
    if (!document_.openRoom()) {
        return;
    }
    const std::optional<RoomRecord> pasted = roomFromMimeData(QGuiApplication::clipboard()->mimeData());
    if (!pasted) {
        messages_.show(existingWindow<RoomEditor>(), QString::fromUtf8(kNoRoomToPaste));
        return;
    }
    messages_.attempt(existingWindow<RoomEditor>(), [&] { document_.pasteRoom(*pasted); });
}

void Application::copyLayout() {
    if (const auto& open = document_.openLayout()) {
        QGuiApplication::clipboard()->setMimeData(layoutMimeData(open->codes));
    }
}

void Application::pasteLayout() {
    if (!document_.openLayout()) {
        return;
    }
    const std::optional<LayoutColumns> pasted = layoutFromMimeData(QGuiApplication::clipboard()->mimeData());
    if (!pasted) {
        messages_.show(existingWindow<ColumnEditor>(), QString::fromUtf8(kNoLayoutToPaste));
        return;
    }
    messages_.attempt(existingWindow<ColumnEditor>(), [&] { document_.editLayout(*pasted, "Paste Layout"); });
}

void Application::showRoomWindows() {
    messages_.attempt(&window<RoomGrid>(), [&] {
        RoomEditor& editor = window<RoomEditor>();
        RoomProperties& properties = window<RoomProperties>();
        // The room editor last, so that it is the active window: the user goes on from the room.
        showChild(&properties);
        showChild(&editor);
        editor.focusJumpBox();
    });
}

void Application::closeRoomWindows(QWidget* closed) {
    if (!document_.openRoom()) {
        return;  // closed already, or never opened
    }
    document_.closeRoom();
    // At exit the other window is next in the closing order anyway.
    if (exiting_) {
        return;
    }
    QWidget* other = closed == existingWindow<RoomEditor>()
                         ? static_cast<QWidget*>(existingWindow<RoomProperties>())
                         : static_cast<QWidget*>(existingWindow<RoomEditor>());
    if (other == nullptr) {
        return;
    }
    if (QMdiSubWindow* frame = Windows::frameOf(*other)) {
        frame->close();
    } else {
        other->close();
    }
}

void Application::openLevelOfSet(int set, int level) {
    if (document_.activeSet() != set && !chooseRoomSet(set)) {
        return;
    }
    openLevel(level);
}

void Application::checkDungeon() {
    DungeonCheckWindow* check = nullptr;
    if (messages_.attempt(&mainWindow(), [&] { check = &window<DungeonCheckWindow>(); })) {
        // The file may have changed since the window last looked, by another program too.
        check->checkAgain();
        showChild(check);
    }
}

void Application::openRoomOfSet(int set, int room) {
    if (document_.activeSet() != set && !chooseRoomSet(set)) {
        return;
    }
    RoomGrid& grid = window<RoomGrid>();
    if (messages_.attempt(&grid, [&] { document_.openRoom(static_cast<std::int16_t>(room)); })) {
        showRoomWindows();
    }
}

}  // namespace varnel
