#include "app/wCartovia.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return wc::app::run(application);
}
