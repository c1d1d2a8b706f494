#include "ui/StartShow.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace wc::ui {
namespace {

// Windows' values, the same on every system so that the mapping is checked everywhere.
constexpr unsigned long kUseShowWindow = 0x1;  // STARTF_USESHOWWINDOW
constexpr unsigned short kShowMinimized = 2;   // SW_SHOWMINIMIZED
constexpr unsigned short kShowMaximized = 3;   // SW_SHOWMAXIMIZED, SW_MAXIMIZE
constexpr unsigned short kMinimize = 6;        // SW_MINIMIZE
constexpr unsigned short kShowMinNoActive = 7; // SW_SHOWMINNOACTIVE
constexpr unsigned short kForceMinimize = 11;  // SW_FORCEMINIMIZE

} // namespace

StartShow startShowFrom(unsigned long flags, unsigned short showCommand) {
    if (!(flags & kUseShowWindow))
        return StartShow::Normal;
    switch (showCommand) {
    case kShowMaximized:
        return StartShow::Maximised;
    case kShowMinimized:
    case kMinimize:
    case kShowMinNoActive:
    case kForceMinimize:
        return StartShow::Minimised;
    default:
        return StartShow::Normal;
    }
}

StartShow requestedStartShow() {
#ifdef Q_OS_WIN
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return startShowFrom(startup.dwFlags, startup.wShowWindow);
#else
    return StartShow::Normal;
#endif
}

void showAsStarted(QWidget& window, StartShow how) {
    switch (how) {
    case StartShow::Maximised:
        window.showMaximized();
        break;
    case StartShow::Minimised:
        window.showMinimized();
        break;
    case StartShow::Normal:
        window.show();
        break;
    }
}

} // namespace wc::ui
