// The program as the operator starts it, ended at the first paint of its main window.
#include "FirstPaint.h"
#include "app/wCartovia.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    wc::bench::exitAtFirstPaint(application);
    return wc::app::run(application);
}
