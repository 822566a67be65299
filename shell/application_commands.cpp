// The commands of the menus and of the windows that need more than one window: each turns into a command of
// the document, tells the user how it went, and shows or hides the windows it concerns.

#include "columns/column_editor.h"
#include "document/record_clipboard.h"
#include "levels/level_dialog.h"
#include "roomdialogs/layout_dialog.h"
#include "roomdialogs/room_properties.h"
#include "roomeditor/room_editor.h"
#include "roommap/room_grid.h"
#include "shell/about_box.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/warnings_window.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMimeData>

namespace varnel {

bool Application::openImage(const std::filesystem::path& image) {
    if (!messages_.attempt(&mainWindow(), [&] { document_.open(image); })) {
        return false;
    }
    roomGrid().bringBack();
    return true;
}

bool Application::chooseRoomSet(int set) {
    const bool chosen = messages_.attempt(&roomGrid(), [&] { document_.chooseRoomSet(set); });
    roomGrid().bringBack();
    return chosen;
}

void Application::saveRoomSet() {
    if (!document_.isOpen()) {
        messages_.show(&mainWindow(), QString::fromUtf8(kNoImageOpen));
        return;
    }
    bool saved = false;
    if (messages_.attempt(&mainWindow(), [&] { saved = document_.saveRoomSet(); })) {
        messages_.show(&mainWindow(), QString::fromUtf8(saved ? kRoomSetSaved : kNoRoomSetToSave));
    }
}

void Application::saveRoom() {
    // The menu item is enabled only while a room is open in the room editor.
    if (!document_.openRoom() || !roomEditor_) {
        return;
    }
    if (roomProperties_ && !roomProperties_->sendTypedExits()) {
        return;
    }
    if (messages_.attempt(roomEditor_, [&] { document_.saveRoom(); })) {
        messages_.show(roomEditor_, QString::fromUtf8(kRoomSaved));
    }
}

void Application::chooseLayoutForRoom(std::uint8_t specialLayout) {
    const auto& open = document_.openRoom();
    if (!open) {
        return;
    }
    LayoutDialog* dialog = nullptr;
    const std::uint8_t layout = layoutNumberOf(open->record);
    const bool ready = messages_.attempt(roomEditor_, [&] {
        dialog = &layoutDialog();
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
            document_.loadLayout(0, false);
        }
        editor = &columnEditor();
    });
    if (!ready) {
        return;
    }
    hideChild(&roomGrid());
    showChild(editor);
}

void Application::quitColumnEditor() {
    if (columnEditor_) {
        hideChild(columnEditor_);
    }
    RoomGrid& grid = roomGrid();
    grid.bringBack();
    showChild(&grid);
}

void Application::openLevel(int level) {
    if (!messages_.attempt(&roomGrid(), [&] { document_.openLevel(level); })) {
        return;
    }
    LevelDialog& dialog = levelDialog();
    dialog.showOpenLevel();
    QUndoStack* before = undoGroup_.activeStack();
    undoGroup_.setActiveStack(&document_.levelHistory());
    dialog.exec();
    document_.closeLevel();
    undoGroup_.setActiveStack(before);
}

void Application::showAbout(int about) {
    AboutBox& box = aboutBox();
    box.showTextsFor(static_cast<std::int16_t>(about));
    box.exec();
}

void Application::showWarnings() {
    warningsWindow().exec();
}

void Application::activeWindowChanged(QWidget* window) {
    const bool room = window != nullptr && (window == roomEditor_.data() || window == roomProperties_.data());
    const bool layout = window != nullptr && window == columnEditor_.data();
    QUndoStack* history = room ? &document_.roomHistory() : layout ? &document_.layoutHistory() : nullptr;
    // The frame reports its active window again each time a dialog over it goes: nothing to do then.
    if (history == undoGroup_.activeStack() && editItemsFor_ == history) {
        return;
    }
    editItemsFor_ = history;
    undoGroup_.setActiveStack(history);
    MainWindow& frame = mainWindow();
    // Ctrl+C and Ctrl+V belong to the record of the active window, so no key ever means two things.
    frame.copyRoomItem()->setEnabled(room);
    frame.pasteRoomItem()->setEnabled(room);
    frame.copyLayoutItem()->setEnabled(layout);
    frame.pasteLayoutItem()->setEnabled(layout);
    frame.copyRoomItem()->setShortcut(room ? QKeySequence::Copy : QKeySequence());
    frame.pasteRoomItem()->setShortcut(room ? QKeySequence::Paste : QKeySequence());
    frame.copyLayoutItem()->setShortcut(layout ? QKeySequence::Copy : QKeySequence());
    frame.pasteLayoutItem()->setShortcut(layout ? QKeySequence::Paste : QKeySequence());
}

void Application::copyRoom() {
    if (!document_.openRoom() || (roomProperties_ && !roomProperties_->sendTypedExits())) {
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
        messages_.show(roomEditor_, QString::fromUtf8(kNoRoomToPaste));
        return;
    }
    messages_.attempt(roomEditor_, [&] { document_.pasteRoom(*pasted); });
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
        messages_.show(columnEditor_, QString::fromUtf8(kNoLayoutToPaste));
        return;
    }
    messages_.attempt(columnEditor_, [&] { document_.editLayout(*pasted, "Paste Layout"); });
}

}  // namespace varnel
