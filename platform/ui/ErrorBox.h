#pragma once

#include <QString>

namespace wc::ui {

// The error box: the modal critical message box with a single OK, titled with the application
// title and owned by the active window, all the program's windows disabled while it is up. The
// message shows as plain text; one too long for the screen shows its first rows.
// On Windows it is the system's own message box, whose Ctrl+C copies what it shows. Elsewhere,
// where there is no such box, Qt's stands in: it keeps the whole message in its details, and its
// Ctrl+C copies the whole message.
void showErrorBox(const QString& message);

// The box's own text: the message itself when it fits in kBoxRows rows of kBoxRowChars
// characters, else its first rows, longer lines wrapped into rows at blanks, and an ellipsis.
QString errorBoxText(const QString& message);
inline constexpr int kBoxRows = 15;
inline constexpr qsizetype kBoxRowChars = 80;

} // namespace wc::ui
