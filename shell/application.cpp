#include "shell/application.h"

#include "artwork/column_picture_library.h"
#include "document/path_text.h"
#include "roommap/room_grid.h"
#include "shell/command_table.h"
#include "shell/image_path_window.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenu>

#include <system_error>

namespace varnel {

Application::Application(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {
    document_.setDefaultPath(toPath(ImagePathWindow::defaultLocation()));
    undoGroup_.addStack(&document_.roomHistory());
    undoGroup_.addStack(&document_.levelHistory());
    undoGroup_.addStack(&document_.layoutHistory());
}

// The main window takes its children with it; the registry and the table only watch them.
Application::~Application() {
    commands_.reset();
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
        main_ = std::make_unique<MainWindow>();
        messages_.setMainWindow(main_.get());
        commands_ = std::make_unique<CommandTable>(*main_, commandRows());
        windows_ = std::make_unique<Windows>(*main_->workspace());
        std::vector<WindowDeclaration> catalog = windowCatalog();
        // A window with a menu bar of its own gets its menus from the table as it is built.
        for (WindowDeclaration& declaration : catalog) {
            declaration.build = [this, build = std::move(declaration.build)] {
                QWidget* built = build();
                commands_->installBarOf(*built);
                return built;
            };
        }
        windows_->declare(std::move(catalog));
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
        QObject::connect(main_.get(), &MainWindow::imageDropped, main_.get(),
                         [this](const std::filesystem::path& image) { openImage(image); });
        // Filled anew each time it opens, so that it shows what another run of the editor added meanwhile.
        QObject::connect(commands_->menuNamed("Open_Recent_Menu"), &QMenu::aboutToShow, main_.get(),
                         [this] { fillRecentMenu(); });
        // The window list shows the captions as they are now.
        QObject::connect(commands_->menuNamed("Window_Menu"), &QMenu::aboutToShow, main_.get(),
                         [this] { updateActions(); });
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

// The window list follows, whether or not the workspace reports another active window.
void Application::showChild(QWidget* window) {
    windows().show(*window);
    updateActions();
}

void Application::hideChild(QWidget* window) {
    windows().hide(*window);
    updateActions();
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
