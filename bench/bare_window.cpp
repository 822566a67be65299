// The least a Qt 6 program of this kind can cost: a main window of the editor's size holding an empty MDI
// area, ending after its first paint. The start-up benchmark sets the editor beside it.
// With --menu-bar the window also carries a menu bar with the editor's four menus: the first text on the
// screen is what makes Qt load its font configuration and fonts, and a menu bar loads the image plugins, so
// this shows how much of the editor's start-up is Qt's price for any window with a menu bar.

#include "bench/first_paint.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>

#include <cstring>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    const varnel::bench::QuitAfterFirstPaint quit(qt);
    QMainWindow window;
    window.setCentralWidget(new QMdiArea(&window));
    if (argc > 1 && std::strcmp(argv[1], "--menu-bar") == 0) {
        for (const char* caption : {"File", "Editor", "Tools", "Help"}) {
            window.menuBar()->addMenu(QString::fromLatin1(caption))->addAction(QStringLiteral("Item"));
        }
    }
    window.resize(716, 513);
    window.show();
    return QApplication::exec();
}
