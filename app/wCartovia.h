#pragma once

class QApplication;

namespace wc::app {

// Creates the five long-lived objects in their order and binds their queries to the
// data module's connections by name.
void createApplicationObjects();
// Destroys them; the data module closes its connections.
void destroyApplicationObjects();
// The program's icon on every window, in the sizes of the desktop's icon theme, and the name of
// its desktop entry, by which a desktop matches the windows to the entry.
void setProgramIdentity(QApplication& application);
// The whole program: title, objects, main window, event loop.
int run(QApplication& application);

} // namespace wc::app
