// Test main: a QApplication on the offscreen platform (unless a display is chosen), set up as the
// program sets it up, then GoogleTest.
#include "ui/Desktop.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    wc::ui::setUpDesktop(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
