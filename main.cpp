// The program: the command line first, which needs no display; the windows only when it asks for them.

#include "cli/command_line.h"
#include "shell/application.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv) {
    varnel::EditorStart start;
    if (const std::optional<int> status = varnel::runCommandLine(argc, argv, std::cout, std::cerr, start)) {
        return *status;
    }
    QApplication qt(argc, argv);
    // Lets the desktop match the windows with the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName("org.varnel.DungeonEditor");
    varnel::Application editor;
    return editor.run(start.image);
}
