#include "shell/application.h"

#include "artwork/column_picture_library.h"
#include "document/path_text.h"
#include "roommap/room_grid.h"
#include "shell/image_path_window.h"
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>

#include <system_error>

namespace varnel {

Application::Application(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {
    document_.setDefaultPath(toPath(ImagePathWindow::defaultLocation()));
    undoGroup_.addStack(&document_.roomHistory());
    undoGroup_.addStack(&document_.levelHistory());
    undoGroup_.addStack(&document_.layoutHistory());
}

// The main window takes its children with it; the registry only watches them.
Application::~Application() {
    windows_.reset();
    main_.reset();
}

void Application::start(const std::optional<std::filesystem::path>& image) {
    RoomGrid& grid = windows().get<RoomGrid>();
    settings_.restoreFrame(mainWindow());
    // The first "Open Rom" of a run starts where the last image of the run before was opened.
    std::error_code missing;
    if (const std::filesystem::path folder = settings_.lastFolder();
        !folder.empty() && std::filesystem::is_directory(folder, missing)) {
        mainWindow().openDialog().setStartFolder(pathText(folder));
    }
    fillRecentMenu();
    updateActions();
    mainWindow().show();
    showChild(&grid);
    if (image && openImage(*image)) {
        mainWindow().openDialog().setFileName(*image);
    }
}

int Application::run(const std::optional<std::filesystem::path>& image) {
    start(image);
    running_ = true;
    const int code = QApplication::exec();
    running_ = false;
    return code;
}

MainWindow& Application::mainWindow() {
    if (!main_) {
        main_ = std::make_unique<MainWindow>(undoGroup_);
        messages_.setMainWindow(main_.get());
        windows_ = std::make_unique<Windows>(*main_->workspace());
        windows_->declare(windowCatalog());
        QObject::connect(main_.get(), &MainWindow::closing, main_.get(), [this] {
            settings_.saveFrame(*main_);
            // Closed by its close box: the same steps as "Exit".
            if (!exiting_) {
                closeWindowsForExit();
            }
            endRun();
        });
        QObject::connect(main_.get(), &MainWindow::activeChildChanged, main_.get(),
                         [this] { updateActions(); });
        // What the menus offer follows the document: an image open, the active set, a room open.
        QObject::connect(&document_, &ImageDocument::imageOpened, main_.get(), [this] {
            rememberOpenedImage();
            updateActions();
        });
        QObject::connect(&document_, &ImageDocument::roomSetLoaded, main_.get(), [this] { updateActions(); });
        QObject::connect(&document_, &ImageDocument::roomChanged, main_.get(), [this] { updateActions(); });
        connectMenus();
        connectExchangeCommands();
        updateActions();
    }
    return *main_;
}

Windows& Application::windows() {
    mainWindow();
    return *windows_;
}

const ColumnPictureLibrary& Application::columnPictures() {
    if (!columnPictures_) {
        columnPictures_ = std::make_unique<ColumnPictureLibrary>();
    }
    return *columnPictures_;
}

void Application::showChild(QWidget* window) {
    windows().show(*window);
}

void Application::hideChild(QWidget* window) {
    windows().hide(*window);
}

void Application::connectMenus() {
    const MenuItems& items = main_->items();
    const auto on = [this](QAction* item, auto command) {
        QObject::connect(item, &QAction::triggered, main_.get(), [this, command] { (this->*command)(); });
    };
    on(items.openImage, &Application::chooseAndOpenImage);
    on(items.saveRoomSet, &Application::saveRoomSet);
    on(items.saveRoom, &Application::saveRoom);
    on(items.exit, &Application::exitEditor);
    on(items.copyRoom, &Application::copyRoom);
    on(items.pasteRoom, &Application::pasteRoom);
    on(items.copyLayout, &Application::copyLayout);
    on(items.pasteLayout, &Application::pasteLayout);
    on(items.columnEditor, &Application::openColumnEditor);
    on(items.dungeonMap, &Application::openDungeonMap);
    on(items.checkDungeon, &Application::checkDungeon);
    QObject::connect(items.about, &QAction::triggered, main_.get(), [this] { showAbout(AboutFor::Editor); });
    for (int set = 1; set <= kRoomSetCount; ++set) {
        QObject::connect(items.roomSets.at(static_cast<std::size_t>(set - 1)), &QAction::triggered,
                         main_.get(), [this, set] { chooseRoomSet(set); });
    }
    for (int level = 1; level <= 9; ++level) {
        QObject::connect(main_->levelItem(level), &QAction::triggered, main_.get(),
                         [this, level] { openLevel(level); });
    }
}

void Application::exitEditor() {
    closeWindowsForExit();
    mainWindow().close();
}

void Application::closeWindowsForExit() {
    exiting_ = true;
    windows().closeAllForExit();
}

void Application::endRun() {
    // Called outside run()'s loop, exit() would still mark the thread as quitting, and the next modal dialog
    // would return at once.
    if (running_) {
        QApplication::exit(0);
    }
}

}  // namespace varnel
