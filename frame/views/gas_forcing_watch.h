#pragma once
// Forcing ends with the main window out of sight (minimised or hidden, its
// forcing buttons can neither be seen down nor be released) and with its
// close: the close then waits for the petrol frame's answer, since the
// release owes it before the window's own close handling runs.

#include <functional>

class QWidget;

// Watches window for as long as it lives; release puts the program's forcing
// buttons up and calls Release_Gas_Forced_By_Hand.
void Watch_Gas_Forcing(QWidget& window, std::function<void()> release);
