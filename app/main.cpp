#include "app/wCartovia.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The program takes nothing from its command line, and Qt would take options of its own from
    // it (-platform, -style, -stylesheet, -reverse, ...): Qt is handed the program's name alone.
    char fallbackName[] = "wCartovia";
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    QApplication application(qtArgc, qtArgv);
    return wc::app::run(application);
}
