// The state of every menu item, in one place: what it offers follows from the document (an image open, the
// active room set, a room open) and from the window the user works in.

#include "columns/column_editor.h"
#include "romdata/level_record.h"
#include "romdata/room_set_cache.h"
#include "roomdialogs/room_properties.h"
#include "roomeditor/room_editor.h"
#include "roommap/room_grid.h"
#include "shell/application.h"
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>

namespace varnel {

void Application::updateActions() {
    if (!main_) {
        return;
    }
    const MenuItems& items = main_->items();
    QWidget* active = main_->activeChild();
    const bool open = document_.isOpen();
    const int set = document_.activeSet();
    const bool roomWindow = active != nullptr && (active == existingWindow<RoomEditor>() ||
                                                  active == existingWindow<RoomProperties>());
    const bool layoutWindow = active != nullptr && active == existingWindow<ColumnEditor>();

    // "Save" comes with the room grid; everything else that needs an image waits for one.
    items.saveRoomSet->setEnabled(existingWindow<RoomGrid>() != nullptr);
    items.saveRoom->setEnabled(document_.openRoom().has_value());
    items.editorMenu->setEnabled(open);
    items.columnEditor->setEnabled(open);
    items.dungeonMap->setEnabled(open);
    items.dungeonProperties->setEnabled(open);
    items.exportPatch->setEnabled(open);
    items.applyPatch->setEnabled(open);
    items.playTest->setEnabled(open);
    items.checkDungeon->setEnabled(open);
    for (int s = 1; s <= kRoomSetCount; ++s) {
        items.roomSets.at(static_cast<std::size_t>(s - 1))->setChecked(s == set);
    }
    for (int level = 1; level <= 9; ++level) {
        main_->levelItem(level)->setEnabled(roomSetHoldsLevel(set, level));
    }

    // Ctrl+C and Ctrl+V belong to the record of the active window, so no key ever means two things.
    const auto record = [](QAction* item, bool on, const QKeySequence& key) {
        item->setEnabled(on);
        item->setShortcut(on ? key : QKeySequence());
    };
    record(items.copyRoom, roomWindow, QKeySequence::Copy);
    record(items.pasteRoom, roomWindow, QKeySequence::Paste);
    record(items.copyLayout, layoutWindow, QKeySequence::Copy);
    record(items.pasteLayout, layoutWindow, QKeySequence::Paste);
    // While a modal dialog with a history of its own is open, the frame has no active window of its own to
    // follow, and the dialog's history stays the active one.
    if (QApplication::activeModalWidget() == nullptr) {
        undoGroup_.setActiveStack(roomWindow     ? &document_.roomHistory()
                                  : layoutWindow ? &document_.layoutHistory()
                                                 : nullptr);
    }
}

}  // namespace varnel
