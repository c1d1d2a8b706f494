#pragma once

#include <QString>

namespace wc::ui {

// The error box: the modal critical message box with a single OK, titled with the application
// title and owned by the active window. The message shows as plain text; one too long for the
// screen shows its first rows, with the whole message in the box's details. Ctrl+C copies the
// whole message.
void showErrorBox(const QString& message);

// The box's own text: the message itself when it fits in kBoxRows rows of kBoxRowChars
// characters, else its first rows, longer lines wrapped into rows at blanks, and an ellipsis.
QString errorBoxText(const QString& message);
inline constexpr int kBoxRows = 15;
inline constexpr qsizetype kBoxRowChars = 80;

} // namespace wc::ui
