#pragma once
// The Oscilloscope page's handlers and the oscilloscope's steps in the running
// program: start-up, showing and saving its settings, rebuilding, one live
// sample and draw per answer, recording to and replaying from record files.

#include <functional>

class QObject;
class QString;
class TTimer;
struct Osc_View;

// Timer_OSC_Record of the window that carries the page (owner): 2000 ms after
// a record block went to the file, the record label goes again.
TTimer* Create_OSC_Record_Timer(QObject* owner);
// Binds the page (view) with the record label's timer; nullptr unbinds.
void Bind_Oscilloscope(Osc_View* view, TTimer* record_timer);

// The steps, for the program's callers (each does nothing while unbound).
void OSC_Init();
void OSC_Show_Settings();
void OSC_Rebuild();
void OSC_Redraw();
void OSC_Add_Sample_Draw();
// The eight live values in the page's value edits (while the page is shown
// and no record file is replayed).
void OSC_Show_Values();

// For the program's pictures: a recording armed on a new file in the record
// folder and run, visited while its first block is gathered ("recording") and
// after it was written ("recording_saved"), then stopped and cleared.
void OSC_Tour_Recording(const std::function<void(const QString& stage)>& visit);
