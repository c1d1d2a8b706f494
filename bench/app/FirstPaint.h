#pragma once

// Ends the process the moment a top-level window has painted for the first time: what the
// start-up benchmark times is the wait until the operator sees a window, not the tear-down.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace wc::bench {

class ExitAtFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
};

inline void exitAtFirstPaint(QApplication& application) {
    application.installEventFilter(new ExitAtFirstPaint); // lives until the process ends
}

} // namespace wc::bench
