#pragma once
// SIGTERM and SIGINT end the workshop program as closing its window does:
// the shut-down runs and the settings are written. A second signal, while the
// first is still being served, ends the process at once.

#include <functional>

// Installs both handlers; on_signal runs on the GUI thread for the first
// signal. False when the handlers could not be installed. SIGPIPE is ignored
// from then on, for good: a write to a pipe or socket whose reader went away
// fails with EPIPE instead of ending the program without saving.
bool Exit_Signals_Install(std::function<void()> on_signal);
// Restores the default handlers and forgets a signal seen.
void Exit_Signals_Remove();

// The handler itself (async-signal-safe): the first call wakes the GUI
// thread, a later one calls _exit(128 + signal).
void Exit_Signal_Handler(int signal_number);
