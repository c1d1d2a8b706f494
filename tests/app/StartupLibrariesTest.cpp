// The program as the operator starts it, up to the first paint of its main window: by then it has
// loaded neither libpq nor libcurl, as the operator has not signed in nor fetched, nor any of Qt's
// image format plugins, as its icons are PNG files that Qt reads itself. Exits 0 when none is
// loaded, 1 naming each that is. Linked without libpq and libcurl, as the program is.
#include "app/wCartovia.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>

#include <psapi.h>
#include <vector>
#else
#include <link.h>
#endif

namespace {

// Prints the loaded object when start-up should not have loaded it; counts it in `found`.
void reportIfUnwanted(const QString& path, int& found) {
#ifdef _WIN32
    const QString name = QDir::fromNativeSeparators(path).toLower();
    const char* const unwanted[] = {"/libpq.dll", "/libcurl.dll", "/imageformats/"};
#else
    const QString& name = path;
    const char* const unwanted[] = {"/libpq.so", "/libcurl.so", "/imageformats/"};
#endif
    for (const char* part : unwanted) {
        if (name.contains(QLatin1String(part))) {
            std::fprintf(stderr, "loaded at the first paint: %s\n", qPrintable(path));
            ++found;
        }
    }
}

// The number of loaded objects that start-up should not have loaded, each printed.
int unwantedLoaded() {
    int found = 0;
#ifdef _WIN32
    const HANDLE process = GetCurrentProcess();
    std::vector<HMODULE> modules(1024);
    DWORD needed = 0;
    if (!EnumProcessModules(process, modules.data(), DWORD(modules.size() * sizeof(HMODULE)), &needed)) {
        std::fprintf(stderr, "the loaded modules cannot be listed: error %lu\n", GetLastError());
        return 1;
    }
    modules.resize(std::min<size_t>(modules.size(), needed / sizeof(HMODULE)));
    for (const HMODULE module : modules) {
        wchar_t path[MAX_PATH] = {};
        const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
        reportIfUnwanted(QString::fromWCharArray(path, int(length)), found);
    }
#else
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* count) {
            reportIfUnwanted(QString::fromLocal8Bit(info->dlpi_name), *static_cast<int*>(count));
            return 0;
        },
        &found);
#endif
    return found;
}

class CheckAtFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
            !static_cast<QWidget*>(watched)->isWindow())
            return false;
        const int found = unwantedLoaded();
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
