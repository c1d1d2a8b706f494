#pragma once

class QWidget;

namespace wc::ui {

// How the process was asked to show its first window: on Windows the one who started it says so
// in the process's start-up information ("start /max", a shortcut's "Run: Maximized"); other
// systems pass no such request.
enum class StartShow { Normal, Maximised, Minimised };

// Of Windows' start-up information: its flags and its show command (STARTUPINFO's dwFlags and
// wShowWindow), which only count with STARTF_USESHOWWINDOW among the flags.
StartShow startShowFrom(unsigned long flags, unsigned short showCommand);

StartShow requestedStartShow();

// Shows the main window as the process was asked to.
void showAsStarted(QWidget& window, StartShow how = requestedStartShow());

} // namespace wc::ui
