// The state every menu item follows, taken from the document and the window the user works in, and handed to
// the command table in one piece.

#include "shell/action_state.h"

#include "columns/column_editor.h"
#include "roomdialogs/room_properties.h"
#include "roomeditor/room_editor.h"
#include "roommap/room_grid.h"
#include "shell/application.h"
#include "shell/command_table.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QMdiSubWindow>

namespace varnel {

namespace {

// A caption as its frame shows it: Qt's "[*]" placeholder stands for the modified mark.
QString shownCaption(const QWidget& window) {
    return QString(window.windowTitle()).replace("[*]", window.isWindowModified() ? "*" : "");
}

}  // namespace

ActionState Application::actionState() {
    ActionState state;
    state.started = existingWindow<RoomGrid>() != nullptr;
    state.imageOpen = document_.isOpen();
    state.set = document_.activeSet();
    state.roomOpen = document_.openRoom().has_value();
    state.active = main_->activeChild();
    for (const QMdiSubWindow* child : main_->shownChildren()) {
        if (const QWidget* shown = child->widget()) {
            state.shown.push_back({shownCaption(*shown), shown == state.active});
        }
    }
    return state;
}

void Application::updateActions() {
    if (!commands_) {
        return;
    }
    const ActionState state = actionState();
    commands_->update(state);
    // While a modal dialog with a history of its own is open, the frame has no active window of its own to
    // follow, and the dialog's history stays the active one.
    if (QApplication::activeModalWidget() == nullptr) {
        undoGroup_.setActiveStack(state.activeIs<RoomEditor, RoomProperties>() ? &document_.roomHistory()
                                  : state.activeIs<ColumnEditor>()             ? &document_.layoutHistory()
                                                                               : nullptr);
    }
}

}  // namespace varnel
