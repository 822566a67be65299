// The editor's own start-up, as main.cpp runs it, ending after the first paint of the main window: what
// the start-up benchmark times. Kept beside the benchmark so that the shipped editor takes no argument it
// does not need; its settings live in a folder of its own, so a run neither reads nor changes the user's.
//
//     editor_first_paint                 the editor as it starts with nothing named
//     editor_first_paint IMAGE           started on an image named on the command line
//     editor_first_paint IMAGE --map     and the dungeon map opened (Tools > Dungeon Map) before the first
//     frame

#include "bench/first_paint.h"
#include "shell/application.h"
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cstring>
#include <filesystem>
#include <optional>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    const varnel::bench::QuitAfterFirstPaint quit(qt);
    const QTemporaryDir settings;
    varnel::Application editor(
        std::make_unique<QSettings>(settings.filePath("settings.conf"), QSettings::IniFormat));
    std::optional<std::filesystem::path> image;
    if (argc > 1) {
        image = argv[1];
    }
    editor.start(image);
    if (argc > 2 && std::strcmp(argv[2], "--map") == 0) {
        editor.mainWindow().findChild<QAction*>("Dungeon_Map_Menu")->trigger();
    }
    return QApplication::exec();
}
