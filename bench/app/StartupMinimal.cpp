// The least a Qt Widgets program does to show what the main window shows at start (a window of
// its size with a button and a caption beside it), ended at its first paint: the start-up
// baseline.
#include "FirstPaint.h"

#include <QLabel>
#include <QPushButton>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    wc::bench::exitAtFirstPaint(application);
    QWidget window;
    window.resize(392, 369);
    QPushButton button(QStringLiteral("Login"), &window);
    button.setGeometry(16, 9, 75, 30);
    QLabel label(QStringLiteral("Versiune 1.0.0"), &window);
    label.move(104, 17);
    window.show();
    return application.exec();
}
