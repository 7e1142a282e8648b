#pragma once
// Flags of the program frame that shared units read.

// The main window has been shown once: OK pop-ups are ignored before that.
extern bool Main_Shown;
// Every window and control exists; handlers that react to programmatic changes
// do nothing before that.
extern bool Controls_Ready;

// The page the main window was on when a key last reached the RPM-dependence
// grid's edit.
extern int Last_Page_Index;

// Both flags and the page back to false, as before the main window is made.
void Frame_State_Reset();
