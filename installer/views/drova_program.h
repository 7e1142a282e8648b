#pragma once
// The installer's program block: its windows in their order, the start-up
// wiring, the message loop, and its pictures for --screenshots.

#include <memory>

class QApplication;
class QString;
class Screens_Request;
class TForm_DrovaGAS;

// Creates the program's windows, the main window first, and returns it.
std::unique_ptr<TForm_DrovaGAS> Create_Drova_Windows(const QString& program_path);
void Destroy_Drova_Windows(std::unique_ptr<TForm_DrovaGAS>& main_window);

// The program block: runs until the main window closes; the exit code.
int Run_Drova(QApplication& app);

// --screenshots: the main window and the tool windows the program makes.
int Render_Drova_Screens(const Screens_Request& request);
