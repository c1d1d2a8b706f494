#pragma once

class QApplication;

namespace wc::ui {

// What the windows need of the desktop before the first one is made: the design's typefaces,
// Enter on a focused button pressing it, and windows that a screen reader reads as windows.
void setUpDesktop(QApplication& application);

} // namespace wc::ui
