#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

// GUI tests share one QApplication; each test builds its own editor objects on top of it. Whatever an editor
// keeps between runs goes to a folder of this run's own, never to the settings of the user running the tests.
int main(int argc, char** argv) {
    const QTemporaryDir settings;
    if (!settings.isValid() || setenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit().constData(), 1) != 0) {
        return 2;
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
