// The editor's windows, started by the launcher (main.cpp) with the arguments it was given.

#include "cli/command_line.h"
#include "shell/application.h"

#include <QApplication>

int main(int argc, char** argv) {
    varnel::EditorStart start;
    // Started by hand, it answers a command as the launcher would; started by the launcher, it only takes
    // the image to open from the arguments.
    if (const std::optional<int> status =
            varnel::runCommandLine(argc, argv, varnel::CommandProgram::Editor, start)) {
        return *status;
    }
    QApplication qt(argc, argv);
    // Lets the desktop match the windows with the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName("org.varnel.DungeonEditor");
    varnel::Application editor;
    return editor.run(start.image);
}
