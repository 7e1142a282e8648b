#pragma once
// The start-up steps both programs run, each at its place in the program's
// own start. What one program does only stays in that program's start-up.

class Link_Driver;
class QWidget;

// The settings file read; what saves killed half-way left (the settings'
// and the car files' temporaries) removed, their folders taken from the
// settings; the automatic calibration's script list and its registry.
void Program_Start_Settings();

// The link's state as a program with the shared pages starts: no port, no
// ECU, nothing pending, the automatic work mode, and a missing temperature
// table told again at this start.
void Program_Start_Link_State();

// Once the windows exist: the branding icon; the remembered passwords read,
// old clear ones leaving the disk now (off the GUI thread), not when an ECU's
// password is first looked up; the port (or its search); the updater.
void Program_Start_Link(QWidget& main_window, Link_Driver& link);
