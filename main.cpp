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
    varnel::Application editor;
    return editor.run(start.image);
}
