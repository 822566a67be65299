#include "shell/application.h"

#include "columns/column_editor.h"
#include "columns/column_picker.h"
#include "levels/level_dialog.h"
#include "roomdialogs/layout_dialog.h"
#include "roomdialogs/room_properties.h"
#include "roomeditor/door_dialog.h"
#include "roomeditor/room_editor.h"
#include "roommap/room_grid.h"
#include "shell/about_box.h"
#include "shell/image_path_window.h"
#include "shell/main_window.h"
#include "shell/warnings_window.h"
#include "widgets/column_picture_library.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace varnel {

Application::Application() {
    document_.setDefaultPath(toPath(ImagePathWindow::defaultLocation()));
    undoGroup_.addStack(&document_.roomHistory());
    undoGroup_.addStack(&document_.levelHistory());
    undoGroup_.addStack(&document_.layoutHistory());
}

// The main window takes its children with it; the QPointers see them go.
Application::~Application() = default;

void Application::start() {
    RoomGrid& grid = roomGrid();
    mainWindow().show();
    showChild(&grid);
}

int Application::run() {
    start();
    running_ = true;
    const int code = QApplication::exec();
    running_ = false;
    return code;
}

MainWindow& Application::mainWindow() {
    if (!main_) {
        main_ = std::make_unique<MainWindow>(*this);
        messages_.setMainWindow(main_.get());
    }
    return *main_;
}

ImagePathWindow& Application::imagePathWindow() {
    if (!imagePath_) {
        imagePath_ = new ImagePathWindow(document_, &mainWindow());
    }
    return *imagePath_;
}

RoomGrid& Application::roomGrid() {
    if (!grid_) {
        // The grid is a child of the main window: the main window and its start state come first, then the
        // grid changes that state ("Save" enabled).
        mainWindow();
        grid_ = new RoomGrid(document_, messages_);
        addChild(grid_, true);
        QObject::connect(grid_, &RoomGrid::roomOpened, grid_, [this] { showRoomWindows(); });
        mainWindow().saveMenu()->setEnabled(true);
    }
    return *grid_;
}

AboutBox& Application::aboutBox() {
    if (!about_) {
        about_ = new AboutBox(messages_, systemInfo_, &mainWindow());
    }
    return *about_;
}

WarningsWindow& Application::warningsWindow() {
    if (!warnings_) {
        warnings_ = new WarningsWindow(&mainWindow());
    }
    return *warnings_;
}

LevelDialog& Application::levelDialog() {
    if (!levelDialog_) {
        levelDialog_ = new LevelDialog(document_, messages_, &mainWindow());
    }
    return *levelDialog_;
}

ColumnEditor& Application::columnEditor() {
    if (!columnEditor_) {
        ColumnPicker& picker = columnPicker();
        columnEditor_ = new ColumnEditor(document_, messages_, columnPictures(), picker);
        // It takes the grid's place, top left in the workspace, rather than a free spot beside the grid.
        addChild(columnEditor_, true)->move(0, 0);
        QObject::connect(columnEditor_, &ColumnEditor::quitRequested, columnEditor_,
                         [this] { quitColumnEditor(); });
        QObject::connect(columnEditor_, &ColumnEditor::warningsRequested, columnEditor_,
                         [this] { showWarnings(); });
        QObject::connect(columnEditor_, &ColumnEditor::aboutRequested, columnEditor_,
                         [this] { showAbout(1); });
    }
    return *columnEditor_;
}

ColumnPicker& Application::columnPicker() {
    if (!picker_) {
        picker_ = new ColumnPicker(columnPictures(), &mainWindow());
    }
    return *picker_;
}

RoomEditor& Application::roomEditor() {
    if (!roomEditor_) {
        const ColumnPictureLibrary& pictures = columnPictures();
        DoorDialog& doors = doorDialog();
        roomEditor_ = new RoomEditor(document_, messages_, pictures, doors);
        addChild(roomEditor_, true);
        QObject::connect(roomEditor_, &RoomEditor::layoutChoiceRequested, roomEditor_,
                         [this](std::uint8_t special) { chooseLayoutForRoom(special); });
        QObject::connect(roomEditor_, &RoomEditor::closing, roomEditor_,
                         [this] { closeRoomWindows(roomEditor_.data()); });
    }
    return *roomEditor_;
}

RoomProperties& Application::roomProperties() {
    if (!roomProperties_) {
        mainWindow();
        roomProperties_ = new RoomProperties(document_, messages_);
        addChild(roomProperties_, true);
        QObject::connect(roomProperties_, &RoomProperties::closing, roomProperties_,
                         [this] { closeRoomWindows(roomProperties_.data()); });
    }
    return *roomProperties_;
}

DoorDialog& Application::doorDialog() {
    if (!doorDialog_) {
        doorDialog_ = new DoorDialog(&mainWindow());
    }
    return *doorDialog_;
}

LayoutDialog& Application::layoutDialog() {
    if (!layoutDialog_) {
        layoutDialog_ = new LayoutDialog(document_, messages_, columnPictures(), &mainWindow());
    }
    return *layoutDialog_;
}

const ColumnPictureLibrary& Application::columnPictures() {
    if (!columnPictures_) {
        columnPictures_ = std::make_unique<ColumnPictureLibrary>();
    }
    return *columnPictures_;
}

QMdiSubWindow* Application::addChild(QWidget* window, bool fixedToolWindow) {
    Qt::WindowFlags flags = Qt::SubWindow;
    if (fixedToolWindow) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint;
    }
    // A frame of our own rather than the one addSubWindow would make: that one deletes itself on close, and
    // a window of this editor keeps its state when it is closed and shown again.
    auto* frame = new QMdiSubWindow(nullptr, flags);
    frame->setWidget(window);
    frame->setWindowIcon(mainWindow().windowIcon());
    mainWindow().workspace()->addSubWindow(frame);
    if (fixedToolWindow) {
        frame->setFixedSize(frame->sizeHint());
    }
    frame->hide();
    return frame;
}

void Application::showChild(QWidget* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        frame->show();
        frame->raise();
        mainWindow().workspace()->setActiveSubWindow(frame);
    }
    window->show();
}

void Application::hideChild(QWidget* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        frame->hide();
    } else {
        window->hide();
    }
}

namespace {

// The first time a room is opened, the room editor goes beside the room grid and the room properties window
// below it, and the frame grows (as far as the screen allows) so that all three can be seen at once.
void placeRoomWindows(QMdiArea* workspace, QWidget* grid, QWidget* editor, QWidget* properties) {
    QWidget* gridFrame = grid->parentWidget();
    QWidget* editorFrame = editor->parentWidget();
    QWidget* propertiesFrame = properties->parentWidget();
    if (gridFrame == nullptr || editorFrame == nullptr || propertiesFrame == nullptr) {
        return;
    }
    editorFrame->move(gridFrame->frameGeometry().right() + 1, 0);
    propertiesFrame->move(0, gridFrame->frameGeometry().bottom() + 1);
    const QSize needed(
        std::max(editorFrame->frameGeometry().right(), propertiesFrame->frameGeometry().right()) + 1,
        std::max(editorFrame->frameGeometry().bottom(), propertiesFrame->frameGeometry().bottom()) + 1);
    QWidget* frame = workspace->window();
    const QSize missing = needed.expandedTo(workspace->size()) - workspace->size();
    if (missing.isEmpty() || missing == QSize(0, 0)) {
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

void closeWindow(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        frame->close();
    } else {
        window->close();
    }
}

}  // namespace

void Application::showRoomWindows() {
    messages_.attempt(&roomGrid(), [&] {
        RoomEditor& editor = roomEditor();
        RoomProperties& properties = roomProperties();
        if (!roomWindowsPlaced_) {
            roomWindowsPlaced_ = true;
            placeRoomWindows(mainWindow().workspace(), &roomGrid(), &editor, &properties);
        }
        showChild(&editor);
        showChild(&properties);
    });
}

void Application::closeRoomWindows(QWidget* closed) {
    if (!document_.openRoom()) {
        return;  // closed already, or never opened
    }
    document_.closeRoom();
    // At exit the other window is next in the closing order anyway.
    if (!exiting_) {
        closeWindow(closed == roomEditor_.data() ? static_cast<QWidget*>(roomProperties_.data())
                                                 : static_cast<QWidget*>(roomEditor_.data()));
    }
}

void Application::closeWindowsForExit() {
    exiting_ = true;
    if (doorDialog_) {
        doorDialog_->letClose();
    }
    if (grid_) {
        grid_->letClose();
    }
    if (columnEditor_) {
        columnEditor_->letClose();
    }
    // The order the editor's windows close in. The level dialog, modal over all of them, goes before the
    // rest.
    const QPointer<QWidget> order[] = {levelDialog_.data(),    picker_.data(),       doorDialog_.data(),
                                       about_.data(),          imagePath_.data(),    roomEditor_.data(),
                                       roomProperties_.data(), layoutDialog_.data(), columnEditor_.data(),
                                       warnings_.data(),       grid_.data()};
    for (const QPointer<QWidget>& window : order) {
        closeWindow(window.data());
    }
}

void Application::endRun() {
    // Called outside run()'s loop, exit() would still mark the thread as quitting, and the next modal dialog
    // would return at once.
    if (running_) {
        QApplication::exit(0);
    }
}

}  // namespace varnel
