#pragma once
// The workshop program's start: the command line, the windows in their fixed
// order, the start procedure and the message loop.

#include <memory>

class QApplication;
class QString;
class TForm_ZelmarGAS;

// Creates the program's windows in their order, the main window first, and
// returns it. The message windows live until Destroy_Workshop_Windows.
std::unique_ptr<TForm_ZelmarGAS> Create_Workshop_Windows(const QString& program_path);
void Destroy_Workshop_Windows(std::unique_ptr<TForm_ZelmarGAS>& main_window);

// The program block: runs until the main window closes; the exit code.
int Run_Workshop(QApplication& app);
