#pragma once
// SIGTERM and SIGINT end a program as closing its main window does: the
// shut-down runs and the settings are written. Each signal the GUI thread
// has taken is one close: a close that waits for an automatic calibration
// takes the next as a further close. A signal that comes while the one
// before has not been taken (the GUI thread hangs) ends the process at once.

#include <functional>

// Installs both handlers; on_signal runs on the GUI thread for the first
// signal. False when the handlers could not be installed. SIGPIPE is ignored
// from then on, for good: a write to a pipe or socket whose reader went away
// fails with EPIPE instead of ending the program without saving.
bool Exit_Signals_Install(std::function<void()> on_signal);
// Restores the default handlers and forgets a signal seen.
void Exit_Signals_Remove();

// The handler itself (async-signal-safe): a call wakes the GUI thread; a call
// before the GUI thread took the last one calls _exit(128 + signal).
void Exit_Signal_Handler(int signal_number);
