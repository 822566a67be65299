#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName("BackMDI");
    window.setWindowTitle("Varnel 1 Dungeon Editor");
    window.resize(716, 494);
    window.show();
    return app.exec();
}
