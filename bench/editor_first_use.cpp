// What a freshly started editor costs the first time the user opens a room and the first time the dungeon
// map, beside the same again: the pictures and windows a first use needs must not make the user wait.
// Started by bench_startup on an image, which it opens as if named on the command line; waits half a second
// after its first frame (the least a user takes to reach a room with the mouse), then times each action from
// its command to the end of its repaint and prints the milliseconds on one line:
//
//     editor_first_use IMAGE room    "FIRST NEXT": the first room opened from the grid, and another after it
//     editor_first_use IMAGE map     "FIRST NEXT": the map opened before any room, and opened again

#include "dungeonmap/dungeon_map.h"
#include "roommap/room_grid.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "tools/demo_image.h"
#include "widgets/room_cell.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// From the command to the end of the repaint it causes: the events it posted, the windows' update requests
// among them, are delivered.
double timedMs(const std::function<void()>& action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    QCoreApplication::sendPostedEvents();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: editor_first_use IMAGE room|map\n");
        return 2;
    }
    const QTemporaryDir settings;
    varnel::Application editor(
        std::make_unique<QSettings>(settings.filePath("settings.conf"), QSettings::IniFormat));
    editor.messages().setRecorder(
        [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    editor.start(std::filesystem::path(argv[1]));
    if (!QTest::qWaitForWindowExposed(&editor.mainWindow())) {
        return 1;
    }
    QTest::qWait(500);
    double first = 0;
    double next = 0;
    if (std::strcmp(argv[2], "room") == 0) {
        varnel::RoomGrid& grid = editor.window<varnel::RoomGrid>();
        const auto open = [&](std::int16_t room) {
            return timedMs([&] { QTest::mouseDClick(grid.cell(room), Qt::LeftButton); });
        };
        first = open(varnel::demo::kBossRoom.room);
        QTest::qWait(100);
        next = open(varnel::demo::kDarkRoom.room);
    } else {
        QAction* map = editor.mainWindow().findChild<QAction*>("Dungeon_Map_Menu");
        first = timedMs([&] { map->trigger(); });
        // Closed and opened again: the map's window is built and its rooms drawn already.
        QTest::qWait(100);
        editor.window<varnel::DungeonMap>().parentWidget()->close();
        QTest::qWait(100);
        next = timedMs([&] { map->trigger(); });
    }
    std::printf("%.3f %.3f\n", first, next);
    editor.closeWindowsForExit();
    return 0;
}
