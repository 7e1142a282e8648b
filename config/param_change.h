#pragma once
// The single-parameter change path. A user edit on the Configuration page
// marks its parameter code; 700 ms after the last edit the code becomes the
// pending request, so a quick series of steps on one control is sent once.
// While the code waits only that parameter's controls stay editable; a second
// after it was handed over all of them are editable again.

#include <QString>
#include <cstdint>
#include <functional>

class TTimer;

inline constexpr int Transmit_Now_Interval = 700;    // ms from the last edit to the request
inline constexpr int Transmit_Save_Interval = 1000;  // ms from the request to all controls enabled

// Code of the parameter waiting for Timer_Transmit_Now; a later edit replaces it.
extern std::uint8_t Changed_Param_Code;

// Both timers are children of the application object, created by
// Param_Change_Create (or on the first edit) and stopped until an edit.
extern TTimer* Timer_Transmit_Now;
extern TTimer* Timer_Transmit_Save;
void Param_Change_Create();

// A user edit of the parameter with this code: acts only while Controls_Ready,
// the Transmit_Now setting, ECU_Connected and an enabled window; then marks
// the code, leaves only its controls enabled, restarts Timer_Transmit_Now and
// renews the configuration's date and identifier, which its write carries.
void Parameter_Changed(std::uint8_t code);
// As Parameter_Changed without the setting and window tests, and without the
// renewal: for values that must reach the ECU whenever it is connected. A
// different code still in its quiet time is handed over first. Its write
// ends with the identifier the ECU holds (link/request_codes.h), unless it
// falls together with the user's edit of the same code still waiting: then
// it is that edit's write.
void Parameter_Changed_Forced(std::uint8_t code);
// A value written at once whose frame also carries values that wait for
// Transmit or were loaded from a car file and not sent: change() and the
// mark run as a change of their own (Configuration_Main_Change), so the
// frame carries the ECU's own values of the others, and the write ends with
// the identifier the ECU holds. With the Transmit_Now setting the edits on
// their way (Edits_On_Their_Way_Taken) go along.
void Parameter_Changed_Forced_Alone(std::uint8_t code, const std::function<void()>& change);
// With the Transmit_Now setting: the edits already on their way to the ECU
// (the code in its quiet time, the parameter codes queued) count as the
// ECU's to hold, so that a value sent alone neither sets them aside nor is
// carried out with anything else. A run that queues its own value calls it
// before it does.
void Edits_On_Their_Way_Taken();
// The Transmit_Now setting is off: an edit waits for a Transmit.
bool Edits_Wait_For_Transmit();
// Inside such a change: the RPM source as a tool chose or found it, also
// when it is the one the ECU holds.
void Take_Source(const QString& name);

// The two ticks; tests call them instead of waiting.
void Timer_Transmit_NowTimer();
void Timer_Transmit_SaveTimer();

// A changed value is still waiting: the reply dispatcher serves no pending
// request until it has become one.
bool Transmit_Now_Waiting();
// A parameter's controls are still off after its value was handed over
// (until Timer_Transmit_Save enables them all).
bool Parameter_Controls_Held();
// A change has still to go to the ECU: waiting for Timer_Transmit_Now, a
// request queued (Pending_Command, Next_Command), a block transfer open or a
// configuration's Transmit under way. A close waits for it.
bool Parameter_Write_Waits();

// No code waiting; timers already made stay, stopped and with their standard
// intervals.
void Param_Change_Reset();
