#include "shell/application.h"

#include "columns/column_editor.h"
#include "columns/column_picker.h"
#include "columns/column_picture_library.h"
#include "levels/level_dialog.h"
#include "roomdialogs/layout_dialog.h"
#include "roomdialogs/room_properties.h"
#include "roomeditor/door_dialog.h"
#include "roomeditor/room_editor.h"
#include "roommap/room_cell.h"
#include "roommap/room_grid.h"
#include "shell/about_box.h"
#include "shell/image_path_window.h"
#include "shell/main_window.h"
#include "shell/warnings_window.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include <exception>

namespace varnel {

Application::Application() = default;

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
    }
    return *main_;
}

ImagePathWindow& Application::romHolder() {
    if (!romHolder_) {
        romHolder_ = new ImagePathWindow(*this, &mainWindow());
    }
    return *romHolder_;
}

RoomGrid& Application::roomGrid() {
    if (!grid_) {
        // The grid is a child of the main window: the main window and its start state come first, then the
        // grid changes that state ("Save" enabled).
        mainWindow();
        grid_ = new RoomGrid(*this);
        addChild(grid_, true);
    }
    return *grid_;
}

AboutBox& Application::aboutBox() {
    if (!about_) {
        about_ = new AboutBox(*this, &mainWindow());
    }
    return *about_;
}

WarningsWindow& Application::warningForm() {
    if (!warnings_) {
        warnings_ = new WarningsWindow(&mainWindow());
    }
    return *warnings_;
}

LevelDialog& Application::levelProperties() {
    if (!levelProperties_) {
        levelProperties_ = new LevelDialog(*this, &mainWindow());
    }
    return *levelProperties_;
}

ColumnEditor& Application::columnEditor() {
    if (!columnEditor_) {
        const ColumnPictureLibrary& pictures = columnPictures();
        columnEditor_ = new ColumnEditor(*this, pictures);
        // It takes the grid's place, top left in the workspace, rather than a free spot beside the grid.
        addChild(columnEditor_, true)->move(0, 0);
        columnEditor_->Form_Load();
    }
    return *columnEditor_;
}

ColumnPicker& Application::columnPicker() {
    if (!picker_) {
        picker_ = new ColumnPicker(*this, columnPictures(), &mainWindow());
    }
    return *picker_;
}

RoomEditor& Application::roomEditor() {
    if (!roomEditor_) {
        mainWindow();
        roomEditor_ = new RoomEditor(*this);
        addChild(roomEditor_, true);
    }
    return *roomEditor_;
}

RoomProperties& Application::roomProperties() {
    if (!roomProperties_) {
        mainWindow();
        roomProperties_ = new RoomProperties(*this);
        addChild(roomProperties_, true);
    }
    return *roomProperties_;
}

DoorDialog& Application::doorSelect() {
    if (!doorSelect_) {
        doorSelect_ = new DoorDialog(*this, &mainWindow());
        // "OK" shows the chosen door on the room editor's side.
        QObject::connect(doorSelect_, &DoorDialog::doorChosen, doorSelect_, [this](Side side) {
            if (roomEditor_) {
                roomEditor_->drawDoor(side);
            }
        });
    }
    return *doorSelect_;
}

LayoutDialog& Application::roomSelect() {
    if (!roomSelect_) {
        roomSelect_ = new LayoutDialog(*this, &mainWindow());
    }
    return *roomSelect_;
}

const ColumnPictureLibrary& Application::columnPictures() {
    if (!columnPictures_) {
        columnPictures_ = std::make_unique<ColumnPictureLibrary>();
    }
    return *columnPictures_;
}

void Application::tell(QWidget* parent, const QString& text) {
    messages_.show(parent != nullptr ? parent : main_.get(), text);
}

bool Application::attempt(QWidget* parent, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        // ImageError, and the std::invalid_argument / std::out_of_range of the codecs and the cache: their
        // texts are written to be shown as they are.
        tell(parent, QString::fromUtf8(error.what()));
    } catch (...) {
        tell(parent, QStringLiteral("The command could not be completed."));
    }
    return false;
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

void Application::closeChild(QWidget* window) {
    closeWindow(window);
}

void Application::closeWindowsForExit() {
    exiting_ = true;
    // The order the editor's windows close in. The level properties dialog, modal over all of them, goes
    // before the rest.
    const QPointer<QWidget> order[] = {levelProperties_.data(), picker_.data(),     doorSelect_.data(),
                                       about_.data(),           romHolder_.data(),  roomEditor_.data(),
                                       roomProperties_.data(),  roomSelect_.data(), columnEditor_.data(),
                                       warnings_.data(),        grid_.data()};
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

void Application::openRoomEditor(std::int16_t roomSet, std::int16_t room) {
    RoomGrid& grid = roomGrid();
    // Rooms come from the cache: one that holds no set of this image has no room of it to show.
    if (!grid.holdsRoomSetOf(romHolder().romPath())) {
        tell(&grid, grid.roomSetUnreadMessage(romHolder().romPath(), kNoRoomOpened));
        return;
    }
    attempt(&grid, [&] {
        RoomEditor& editor = roomEditor();
        RoomProperties& properties = roomProperties();
        const std::int16_t shownSet = editor.roomSet();
        const QColor shownColour = grid.cell(editor.getPointer())->color();
        editor.setRoomSet(roomSet);
        grid.cell(editor.getPointer())->setColor(kCellBlue);
        try {
            editor.init(room);
        } catch (...) {
            editor.setRoomSet(shownSet);
            grid.cell(editor.getPointer())->setColor(shownColour);
            throw;
        }
        mainWindow().saveCurrentMenu()->setEnabled(true);
        if (!roomWindowsPlaced_) {
            roomWindowsPlaced_ = true;
            placeRoomWindows(mainWindow().workspace(), &grid, &editor, &properties);
        }
        showChild(&editor);
        showChild(&properties);
    });
}

void Application::roomSetLoaded() {
    if (!roomEditor_ || !roomEditor_->isOpen()) {
        return;
    }
    RoomEditor& editor = *roomEditor_;
    const std::int16_t set = roomGrid().cache().roomSet();
    const bool reloaded = attempt(&editor, [&] {
        const std::int16_t shownSet = editor.roomSet();
        editor.setRoomSet(set);
        try {
            editor.init(editor.getPointer());
        } catch (...) {
            editor.setRoomSet(shownSet);
            throw;
        }
    });
    if (!reloaded) {
        editor.closeWindow();
    }
}

void Application::saveCurrentRoom() {
    // The menu item is enabled only while a room is open in the room editor.
    if (roomEditor_ && roomEditor_->isOpen()) {
        roomEditor_->Save_Menu_Click();
    }
}

void Application::imageOpened() {
    if (columnEditor_) {
        columnEditor_->imageOpened();
    }
}

void Application::openColumnEditor() {
    ColumnEditor* editor = nullptr;
    // If the editor cannot be built the grid stays, so the user is never left without a window.
    if (!attempt(&mainWindow(), [&] { editor = &columnEditor(); })) {
        return;
    }
    hideChild(&roomGrid());
    showChild(editor);
}

}  // namespace varnel
