#pragma once
// The diagnostic windows of the program: the injection chart, the
// injection-type detection, the firing-order diagnostic and the min/max
// table. Made at start-up, they live for the whole run; their openers, their
// step after every answer, their subscription to the live record and the
// live decoder's questions are bound here.

#include <functional>

#include "link/live_data_host.h"

// on: creates the windows and binds them; want_reread is run when the
// detection window closes (the main window reads the ECU again). off: unbinds,
// closes and deletes them.
void Bind_Diagnostic_Windows(bool on, std::function<void()> want_reread = {});

class QWidget;

// A tool window shown and raised (on), or closed when it is open.
void Show_Tool_Window(QWidget* window, bool on);

// Button_GEN_Inject down (shown, with the detection button's firmware gate
// and the line settings) or up (closed).
void Inject_Window_Show(bool down);
// CheckBox_Extremum ticked or not.
void Min_Max_Window_Show(bool on);

// What the live decoder asks of the windows (the program's Live_Data_Host forwards
// here), and what they show of each answer.
// The injection windows want the injection timing.
bool Diagnostic_Inject_Windows_Active();
bool Diagnostic_PID_Collecting();
int Diagnostic_PID_Interval_In_Order(int cylinder);
void Diagnostic_PID_Show_Intervals();
void Diagnostic_Inject_Detect_Show(Inject_Detect_Kind kind);
