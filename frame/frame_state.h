#pragma once
// Flags of the program frame that shared units read.

// The main window has been shown once: OK pop-ups are ignored before that.
extern bool Main_Shown;
// Every window and control exists; handlers that react to programmatic changes
// do nothing before that.
extern bool Controls_Ready;

// Both flags back to false, as before the main window is made.
void Frame_State_Reset();
