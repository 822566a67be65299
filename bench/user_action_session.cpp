/*
 * Sets up one benchmark session: a temporary directory gets a copy of the bench image, and the
 * application starts and opens that copy through its own menu item. The session's constructor
 * swaps the application's message display for a recorder and makes the open dialog's asker answer
 * with the copy's path, so opening never waits on a file dialog. The other methods look up menu
 * actions and named controls, throwing std::runtime_error when one is missing, and bring the
 * workspace to a known state. OnModalPainted filters every event of the application and calls its
 * callback once, after the next modal window has painted.
 */
#include "bench/user_action_session.h"

#include "bench/bench_images.h"

#include "roomeditor/room_editor.h"
#include "roommap/room_grid.h"
#include "shell/main_window.h"
#include "widgets/room_cell.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QTest>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace varnel::bench {

namespace fs = std::filesystem;

Session::Session()
    : dir_(fs::temp_directory_path() / ("varnel-bench-" + std::to_string(std::random_device{}()))) {
    fs::create_directories(dir_);
    writeBenchImage(image());
    // Messages go into `messages` instead of a box on screen, so a benchmark run is never stopped
    // by one.
    app.messages().setRecorder([this](const QString& text) { messages.push_back(text.toStdString()); });
    app.mainWindow().openDialog().setAsker([this](QWidget*, const FileRequest&) { return image(); });
    app.start();
    // Nothing is painted on a window that is not on the screen yet.
    if (!QTest::qWaitForWindowExposed(&app.mainWindow())) {
        throw std::runtime_error("the main window did not come up on the screen");
    }
    // Works only after the asker above is set and the window is exposed; it opens the image copy
    // as the user's first step.
    action("open_menu")->trigger();
}

Session::~Session() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(dir_, ec);
}

QAction* Session::action(const char* name) {
    auto* found = app.mainWindow().findChild<QAction*>(name);
    if (found == nullptr) {
        throw std::runtime_error(std::string("the main window has no menu item ") + name);
    }
    return found;
}

QWidget* Session::find(QWidget& window, const char* name) {
    auto* found = window.findChild<QWidget*>(name);
    if (found == nullptr) {
        throw std::runtime_error(window.objectName().toStdString() + " has no control " + name);
    }
    return found;
}

void Session::showRoomGrid() {
    // Looked up by name so that a column editor that was never opened is not built here.
    if (auto* columns = app.mainWindow().findChild<QWidget*>("tileEditor"); columns && columns->isVisible()) {
        click(control(*columns, "QuitButton"));
    }
}

void Session::openRoom(std::initializer_list<std::int16_t> rooms) {
    showRoomGrid();
    const auto& open = app.document().openRoom();
    // Nothing is done when one of `rooms` is already open. For example, with {kRoomA, kRoomB} and
    // kRoomB open, kRoomB stays open; with none open, kRoomA is double-clicked.
    if (!open || std::find(rooms.begin(), rooms.end(), open->room) == rooms.end()) {
        QTest::mouseDClick(app.window<RoomGrid>().cell(*rooms.begin()), Qt::LeftButton);
    }
}

void Session::closeRoom() {
    if (app.document().openRoom()) {
        // The editor's parent frame is closed rather than the editor, so its whole window goes
        // away.
        if (auto* frame = app.window<RoomEditor>().parentWidget()) {
            frame->close();
        }
    }
}

void Session::showColumnEditor() {
    if (auto* columns = app.mainWindow().findChild<QWidget*>("tileEditor");
        !columns || !columns->isVisible()) {
        action("Column_Editor_Menu")->trigger();
    }
}

void Session::deleteClosedWindows() {
    // A null receiver makes Qt carry out the pending deleteLater calls of every object now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

OnModalPainted::OnModalPainted(std::function<void(QWidget*)> inside) : inside_(std::move(inside)) {
    if (!inside_) {
        inside_ = [](QWidget* modal) { modal->close(); };
    }
    qApp->installEventFilter(this);
    giveUp_.setSingleShot(true);
    // giveUp_ is a member, so destroying the object before five seconds stops this timer too.
    connect(&giveUp_, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    giveUp_.start(5000);
}

OnModalPainted::~OnModalPainted() {
    qApp->removeEventFilter(this);
}

bool OnModalPainted::eventFilter(QObject* watched, QEvent* event) {
    QWidget* modal = QApplication::activeModalWidget();
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!painted_ && event->type() == QEvent::Paint && modal != nullptr && widget != nullptr &&
        widget->window() == modal) {
        painted_ = true;
        // Runs once this paint, the other paints of the frame and its flush to the screen are done.
        QTimer::singleShot(0, modal, [this, modal] { inside_(modal); });
    }
    // Returning false lets every event, the paint included, go on to its widget unchanged.
    return false;
}

void click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton);
}

}  // namespace varnel::bench
