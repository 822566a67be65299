// The least a Qt 6 program of this kind can cost: a main window of the editor's size holding an empty MDI
// area, ending after its first paint. The start-up benchmark sets the editor beside it.
// With --menu-bar the window also carries a menu bar with the editor's four menus: the first text on the
// screen is what makes Qt load its font configuration and fonts, and a menu bar loads the image plugins, so
// this shows how much of the editor's start-up is Qt's price for any window with a menu bar.
// With --first-screen it shows, besides the menu bar, what the editor's first frame shows, built from plain
// Qt widgets with none of the editor's code: a tool window in the MDI area holding a 16 x 8 grid of small
// sunken coloured squares with bold headings and a button. That is Qt's price for the editor's first screen.

#include "bench/first_paint.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

#include <cstring>

namespace {

// A square that paints its own colour, as a grid cell must (an opaque child would cut its parent's paint
// region into holes).
class Square : public QFrame {
public:
    explicit Square(QWidget* parent) : QFrame(parent) { setFrameStyle(QFrame::Panel | QFrame::Sunken); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(rect(), QColor(0, 0, 255));
        QFrame::paintEvent(event);
    }
};

QWidget* gridWindow() {
    auto* grid = new QWidget;
    grid->setWindowTitle(QStringLiteral("Grid"));
    grid->setFixedSize(454, 280);
    for (int cell = 0; cell < 128; ++cell) {
        (new Square(grid))->setGeometry(40 + 24 * (cell % 16), 32 + 24 * (cell / 16), 17, 17);
    }
    for (int heading = 0; heading < 24; ++heading) {
        auto* label = new QLabel(QString::number(heading < 16 ? heading : heading - 16, 16).toUpper(), grid);
        QFont font = label->font();
        font.setBold(true);
        font.setPointSize(12);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(heading < 16 ? QRect(40 + 24 * heading, 8, 17, 17)
                                        : QRect(16, 32 + 24 * (heading - 16), 17, 17));
    }
    (new QPushButton(QStringLiteral("Button"), grid))->setGeometry(192, 240, 65, 25);
    return grid;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    const varnel::bench::QuitAfterFirstPaint quit(qt);
    const bool firstScreen = argc > 1 && std::strcmp(argv[1], "--first-screen") == 0;
    const bool menuBar = firstScreen || (argc > 1 && std::strcmp(argv[1], "--menu-bar") == 0);
    QMainWindow window;
    auto* workspace = new QMdiArea(&window);
    window.setCentralWidget(workspace);
    if (menuBar) {
        for (const char* caption : {"File", "Editor", "Tools", "Help"}) {
            window.menuBar()->addMenu(QString::fromLatin1(caption))->addAction(QStringLiteral("Item"));
        }
    }
    if (firstScreen) {
        auto* frame =
            new QMdiSubWindow(nullptr, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        frame->setWidget(gridWindow());
        workspace->addSubWindow(frame);
        frame->setFixedSize(frame->sizeHint());
    }
    window.resize(716, 513);
    window.show();
    return QApplication::exec();
}
