#include <QApplication>

#include <gtest/gtest.h>

// GUI tests share one QApplication; each test builds its own editor objects on top of it.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
