// The program as the operator starts it, up to the first paint of its main window: by then neither
// libpq nor libcurl may be loaded, as the operator has not signed in nor fetched. Exits 0 when
// neither is, 1 naming the one that is. Linked without either library, as the program is.
#include "app/wCartovia.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

bool loaded(const char* fileName) {
    return dlopen(fileName, RTLD_NOW | RTLD_NOLOAD) != nullptr;
}

class CheckAtFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
            !static_cast<QWidget*>(watched)->isWindow())
            return false;
        int status = 0;
        for (const char* library : {"libpq.so.5", "libcurl.so.4"}) {
            if (loaded(library)) {
                std::fprintf(stderr, "%s is loaded at the first paint\n", library);
                status = 1;
            }
        }
        std::fflush(stderr);
        std::_Exit(status);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.installEventFilter(new CheckAtFirstPaint); // lives until the process ends
    return wc::app::run(application);
}
