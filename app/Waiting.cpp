#include "app/Waiting.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace app {
namespace {

quint64& waits() {
    static quint64 count = 0;
    return count;
}

} // namespace

void idleWhileWaiting() {
    ++waits();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

HandlerRun::HandlerRun() : waitsAtStart_(waits()) {}

HandlerRun::~HandlerRun() {
    if (waits() == waitsAtStart_)
        return;
    // The platform held the input back during the waits, and would hand it on only when the
    // window system next wakes the event loop: a close request seemed lost until then.
    QCoreApplication::eventDispatcher()->wakeUp();
    QCoreApplication::processEvents();
}

} // namespace app
