#pragma once
// The injection-type detection: the ECU finds by itself whether the petrol
// injection is sequential, not sequential or single-point, but only at idling
// speed. The window that asks it keeps this state; the exchange script
// (request 24) does the talking and reports the result.

#include <QString>

#include "frame/view_steps.h"

inline constexpr int Inject_Detect_Idle_Min = 600;
inline constexpr int Inject_Detect_Idle_Max = 950;
// Seconds the result stays shown before the window closes (then half a second more).
inline constexpr int Inject_Detect_Countdown_Start = 3;
inline constexpr int Inject_Detect_Tick_Ms = 1000;
inline constexpr int Inject_Detect_Last_Tick_Ms = 500;

// Who opened the window: Inject_Detect_Callers (frame/view_steps.h).

extern bool Inject_Detect_Running;     // the request is out; each answer turns the wheel
extern int Inject_Detect_Caller;       // 1..3
extern bool Inject_Detect_Wait_Idle;   // waiting for the engine to idle
extern int Inject_Detect_Countdown;    // seconds before the window closes
extern int Inject_Detect_Wheel;        // spoke of the busy wheel
extern int Inject_Detect_Cycle;        // the panel shown red while waiting: 1..3, 0 none
extern QString Inject_Detect_Idle_Text;

// The engine idles within the speeds the ECU's detection needs (or the ECU
// has the PMC option, which detects at any speed).
bool Inject_Detect_Can_Start(int rpm, bool pmc_on);
// -1 becomes 0 on the first answer, then 1, 2, 3, 1, 2, 3, ...
int Inject_Detect_Next_Cycle(int cycle);
// The prompt while waiting for idle: the speed, a blank and the idle text.
QString Inject_Detect_Prompt(int rpm);
// Queues the request (request 24; its script sets bit 0 of the command
// flags), only while an ECU is connected; false when nothing was queued. Closed before a
// result came, the window calls it off (Call_Off_Inject_Detect,
// link/request_codes.h).
bool Inject_Detect_Send_Request();

void Inject_Detect_Reset();
