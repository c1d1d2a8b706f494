// The program as the operator starts it, up to the first paint of its main window: by then it has
// loaded neither libpq nor libcurl, as the operator has not signed in nor fetched, nor any of Qt's
// image format plugins, as its icons are PNG files that Qt reads itself. Exits 0 when none is
// loaded, 1 naming each that is. Linked without libpq and libcurl, as the program is.
#include "app/wCartovia.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <link.h>

namespace {

// Prints every loaded object that start-up should not have loaded; counts them in `found`.
int reportUnwanted(dl_phdr_info* info, size_t, void* found) {
    for (const char* unwanted : {"/libpq.so", "/libcurl.so", "/imageformats/"}) {
        if (std::strstr(info->dlpi_name, unwanted)) {
            std::fprintf(stderr, "loaded at the first paint: %s\n", info->dlpi_name);
            ++*static_cast<int*>(found);
        }
    }
    return 0;
}

class CheckAtFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
            !static_cast<QWidget*>(watched)->isWindow())
            return false;
        int found = 0;
        dl_iterate_phdr(reportUnwanted, &found);
        std::fflush(stderr);
        std::_Exit(found == 0 ? 0 : 1);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.installEventFilter(new CheckAtFirstPaint); // lives until the process ends
    return wc::app::run(application);
}
