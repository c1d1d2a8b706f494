#pragma once

#include <QtGlobal>

namespace app {

// The idle hook: while a handler waits for a server, the windows repaint and timers run, but
// no user input is delivered (the rule is set out where the hook is installed, wCartovia.cpp).
void idleWhileWaiting();

// One run of a handler. When the handler has waited, the input held back meanwhile is handed
// on when it ends.
class HandlerRun {
public:
    HandlerRun();
    ~HandlerRun();
    HandlerRun(const HandlerRun&) = delete;
    HandlerRun& operator=(const HandlerRun&) = delete;

private:
    quint64 waitsAtStart_;
};

} // namespace app
