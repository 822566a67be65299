/*
 * Makes the Qt application first, then runs the editor and returns its exit code.
 */
#include "shell/application.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    varnel::Application editor;
    return editor.run();
}
