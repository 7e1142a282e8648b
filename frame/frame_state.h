#pragma once
// Flags of the program frame that shared units read.

#include <QString>

// The main window has been shown once: OK pop-ups are ignored before that.
extern bool Main_Shown;
// Every window and control exists; handlers that react to programmatic changes
// do nothing before that.
extern bool Controls_Ready;

// The page the main window was on when a key last reached the RPM-dependence
// grid's edit.
extern int Last_Page_Index;

// Set when the injection-type detection window closes: the next activation
// of the window that shows the configuration asks for the ECU data again.
extern bool Reread_Wanted;
// The application title: the program's base name, two blanks, "V" and its
// version; the program's name until the start-up knows its file.
extern QString Application_Title;

// The flags, the page and Reread_Wanted back to false, as before the main
// window is made (the title stays).
void Frame_State_Reset();
