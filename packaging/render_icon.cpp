// Writes the editor's icon as PNG files in an icon theme's layout: ROOT/hicolor/NxN/apps/NAME.png for each
// size N given.
// Usage: render_icon ROOT NAME SIZE...

#include "shell/app_icon.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

// A QPixmap can only be made once a QGuiApplication exists; its arguments() gives the command line
// as QStrings.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    // Exit status 2 is for a command line that cannot be used, 1 for a file that cannot be
    // written.
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: render_icon ROOT NAME SIZE...\n");
        return 2;
    }
    const QString& root = arguments.at(1);
    const QString& name = arguments.at(2);
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        bool number = false;
        const int size = arguments.at(i).toInt(&number);
        if (!number || size <= 0) {
            std::fprintf(stderr, "render_icon: not a size: %s\n", qPrintable(arguments.at(i)));
            return 2;
        }
        // Both %2 take the one size: size 48 under the root "out" gives out/hicolor/48x48/apps.
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(root).arg(size);
        const QString file = folder + "/" + name + ".png";
        // mkpath also succeeds for a folder that already exists; the first size that fails ends
        // the run, and files written for earlier sizes remain.
        if (!QDir().mkpath(folder) || !varnel::applicationPixmap(size).save(file, "PNG")) {
            std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
