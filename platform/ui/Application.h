#pragma once

#include "ui/Waiting.h"

#include <QString>
#include <Qt>
#include <exception>
#include <functional>

// Application-wide facts: the title and the display of failures that no handler catches.
namespace wc::ui {

// The title from the executable's path: what follows the last separator, cut at the first
// full stop, every character after the first lowered.
QString deriveTitle(const QString& executablePath, QChar separator);
// The title of this run, derived once at start.
const QString& applicationTitle();
void setApplicationTitle(const QString& title);

// The text shown for a failure: the innermost message when not empty, else the chain's
// messages outermost first, one per line; a full stop added after a last character above
// the full stop. Empty for a quiet abort.
QString failureText(const std::exception_ptr& failure);
bool isQuietAbort(const std::exception_ptr& failure);
QString withFullStop(const QString& text);

// Every window but the main one is owned by it: no taskbar entry of its own, in front of it and
// minimised with it. Each platform gives that to a dialog-type window with a parent (X11 marks
// only such windows transient for their parent); the title bar keeps all its buttons.
inline constexpr Qt::WindowFlags kOwnedWindowFlags = Qt::Dialog | Qt::WindowTitleHint |
                                                     Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                                     Qt::WindowCloseButtonHint;

// Shows a failure in a modal critical message box titled with the application title.
void showFailure(const std::exception_ptr& failure);
// Tests observe the error display instead of a modal box.
void setFailureSink(std::function<void(const QString&)> sink);

// Runs a handler so that no failure escapes into Qt's event loop; what the operator did while
// it waited for a server starts nothing after it.
template <class Handler> void guarded(Handler&& handler) {
    HandlerRun run;
    std::exception_ptr failure;
    try {
        handler();
    } catch (...) {
        failure = std::current_exception();
    }
    run.dropInputMadeWhileWaiting();
    if (failure)
        showFailure(failure);
}

// A wait cursor for the length of an action.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace wc::ui
