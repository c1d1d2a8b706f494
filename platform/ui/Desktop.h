#pragma once

class QApplication;

namespace wc::ui {

// What the windows need of the desktop before the first one is made: the design's typefaces, and
// Enter on a focused button pressing it.
void setUpDesktop(QApplication& application);

} // namespace wc::ui
