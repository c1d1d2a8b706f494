#pragma once

class QApplication;

namespace wc::ui {

// What the windows need of the desktop before the first one is made: Enter on a focused button
// presses it.
void setUpDesktop(QApplication& application);

} // namespace wc::ui
