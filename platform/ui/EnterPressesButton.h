#pragma once

#include <QObject>

namespace wc::ui {

// Enter (Return or the keypad's Enter) on a focused push button presses it, as on Windows where
// the operators come from; Qt otherwise leaves that to Space, and to the default button of a
// dialog. Installed once on the application, it serves every window.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace wc::ui
