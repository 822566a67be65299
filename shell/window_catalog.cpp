// The editor's windows, each declared once: how it is built (with the document and the one way to tell the
// user something), where it lives and where its frame first goes, and the commands its own signals ask for.
// The list's order is the order in which the windows close when the editor ends.

#include "checks/dungeon_check_window.h"
#include "columns/column_editor.h"
#include "columns/column_picker.h"
#include "dungeonmap/dungeon_map.h"
#include "exchange/patch_exchange.h"
#include "levels/level_dialog.h"
#include "playtest/emulator_dialog.h"
#include "roomdialogs/layout_dialog.h"
#include "roomdialogs/room_properties.h"
#include "roomeditor/door_dialog.h"
#include "roomeditor/room_editor.h"
#include "roommap/room_grid.h"
#include "shell/about_box.h"
#include "shell/application.h"
#include "shell/image_path_window.h"
#include "shell/main_window.h"
#include "shell/warnings_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>

namespace varnel {

namespace {

// Grows the frame (as far as the screen allows) so that a window of its workspace can be seen whole.
void growToShow(QMdiSubWindow& child) {
    QMdiArea* workspace = child.mdiArea();
    if (workspace == nullptr) {
        return;
    }
    QWidget* frame = workspace->window();
    const QSize needed(child.frameGeometry().right() + 1, child.frameGeometry().bottom() + 1);
    const QSize missing = needed.expandedTo(workspace->size()) - workspace->size();
    if (missing.width() <= 0 && missing.height() <= 0) {
        return;
    }
    QSize grown = frame->size() + missing;
    if (const QScreen* screen = frame->screen()) {
        const QSize room =
            screen->availableGeometry().size() - (frame->frameGeometry().size() - frame->size());
        grown = grown.boundedTo(room.expandedTo(frame->size()));
    }
    frame->resize(grown);
}

}  // namespace

std::vector<WindowDeclaration> Application::windowCatalog() {
    const auto frame = [this]() -> QWidget* { return &mainWindow(); };
    // Where the grid's frame ends, for the windows placed beside and below it.
    const auto gridFrame = [this]() { return Windows::frameOf(window<RoomGrid>())->frameGeometry(); };
    return {
        // Modal over all the others, it goes first.
        declareWindow<LevelDialog>(Placement::Dialog,
                                   [=, this] { return new LevelDialog(document_, messages_, frame()); }),
        declareWindow<ColumnPicker>(Placement::Dialog,
                                    [=, this] { return new ColumnPicker(columnPictures(), frame()); }),
        declareWindow<DoorDialog>(Placement::Dialog, [=] { return new DoorDialog(frame()); }),
        declareWindow<AboutBox>(Placement::Dialog,
                                [=, this] { return new AboutBox(messages_, systemInfo_, frame()); }),
        declareWindow<PatchExchange>(Placement::Dialog,
                                     [=, this] {
                                         return new PatchExchange(
                                             document_, messages_, [this] { return saveUnsavedEdits(); },
                                             frame());
                                     }),
        declareWindow<EmulatorDialog>(
            Placement::Dialog,
            [=, this] {
                auto* dialog = new EmulatorDialog(settings_.store(), messages_, frame());
                QObject::connect(dialog, &EmulatorDialog::status, dialog, [this](const QString& text) {
                    mainWindow().statusBar()->showMessage(text);
                });
                return dialog;
            }),
        declareWindow<ImagePathWindow>(Placement::Dialog,
                                       [=, this] { return new ImagePathWindow(document_, frame()); }),
        declareWindow<RoomEditor>(
            Placement::FixedChild,
            [this] {
                const ColumnPictureLibrary& pictures = columnPictures();
                auto* editor = new RoomEditor(document_, messages_, pictures, window<DoorDialog>());
                QObject::connect(editor, &RoomEditor::layoutChoiceRequested, editor,
                                 [this](std::uint8_t special) { chooseLayoutForRoom(special); });
                QObject::connect(editor, &RoomEditor::closing, editor,
                                 [this, editor] { closeRoomWindows(editor); });
                return editor;
            },
            // Beside the grid, the frame grown to show it.
            [=](QMdiSubWindow& editor) {
                editor.move(gridFrame().right() + 1, 0);
                growToShow(editor);
            }),
        declareWindow<RoomProperties>(
            Placement::FixedChild,
            [this] {
                auto* properties = new RoomProperties(document_, messages_);
                QObject::connect(properties, &RoomProperties::closing, properties,
                                 [this, properties] { closeRoomWindows(properties); });
                return properties;
            },
            // Below the grid.
            [=](QMdiSubWindow& properties) {
                properties.move(0, gridFrame().bottom() + 1);
                growToShow(properties);
            }),
        declareWindow<LayoutDialog>(
            Placement::Dialog,
            [=, this] { return new LayoutDialog(document_, messages_, columnPictures(), frame()); }),
        declareWindow<ColumnEditor>(
            Placement::FixedChild,
            [this] {
                ColumnPicker& picker = window<ColumnPicker>();
                auto* editor = new ColumnEditor(document_, messages_, columnPictures(), picker);
                QObject::connect(editor, &ColumnEditor::quitRequested, editor,
                                 [this] { quitColumnEditor(); });
                return editor;
            },
            // It takes the grid's place, top left in the workspace, rather than a free spot beside the grid.
            [](QMdiSubWindow& editor) { editor.move(0, 0); }),
        declareWindow<DungeonCheckWindow>(
            Placement::Child,
            [this] {
                auto* check = new DungeonCheckWindow(document_);
                QObject::connect(check, &DungeonCheckWindow::roomWanted, check,
                                 [this](int set, int room) { openRoomOfSet(set, room); });
                QObject::connect(check, &DungeonCheckWindow::levelWanted, check,
                                 [this](int set, int level) { openLevelOfSet(set, level); });
                return check;
            }),
        declareWindow<WarningsWindow>(Placement::Dialog, [=] { return new WarningsWindow(frame()); }),
        declareWindow<DungeonMap>(
            Placement::Child,
            [this] {
                auto* map = new DungeonMap(document_, messages_, columnPictures());
                QObject::connect(map, &DungeonMap::roomSelected, map,
                                 [this](int room) { window<RoomGrid>().selectRoom(room); });
                QObject::connect(map, &DungeonMap::roomOpenRequested, map,
                                 [this](int set, int room) { openRoomOfSet(set, room); });
                return map;
            },
            // Beside the grid, the frame grown first as far as the screen allows, and the map as large as the
            // frame then allows: the rest of the workspace. Where that is narrower than the map can be, it
            // covers as little of the grid as it must. It fits its rooms to its size when first shown.
            [=](QMdiSubWindow& map) {
                map.move(gridFrame().right() + 1, 0);
                growToShow(map);
                if (const QMdiArea* workspace = map.mdiArea()) {
                    const QSize least = map.minimumSizeHint();
                    map.move(std::max(0, std::min(map.x(), workspace->width() - least.width())), 0);
                    map.resize(QSize(workspace->width() - map.x(), workspace->height()).expandedTo(least));
                }
            }),
        declareWindow<RoomGrid>(Placement::FixedChild,
                                [this] {
                                    auto* grid = new RoomGrid(document_, messages_);
                                    QObject::connect(grid, &RoomGrid::roomOpened, grid,
                                                     [this] { showRoomWindows(); });
                                    return grid;
                                }),
    };
}

}  // namespace varnel
