#pragma once

#include <QIcon>

namespace wc::app {

// The program's icon in the sizes of the desktop's icon theme. Each size is read from its PNG
// the first time something asks for it: a title bar and a taskbar ask for one or two sizes, so
// the start does not decode them all.
QIcon programIcon();

} // namespace wc::app
