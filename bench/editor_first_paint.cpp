// The editor's own start-up, as main.cpp runs it, ending after the first paint of the main window: what
// the start-up benchmark times. Kept beside the benchmark so the shipped editor reads no setting of any kind.

#include "bench/first_paint.h"
#include "shell/application.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    const varnel::bench::QuitAfterFirstPaint quit(qt);
    varnel::Application editor;
    return editor.run();
}
