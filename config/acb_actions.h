#pragma once
// The step actions and conditions of the calibration programs: phases,
// samples, curve corrections, idle point, supports, influences, end of a run.

#include <QString>

#include <array>
#include <cstdint>

#include "config/acb_state.h"

// Enters the actions and conditions into the interpreter's registry (again is harmless).
void Register_ACB_Actions();
// Start saves what every stop restores, from a copy of what the ECU holds
// (ACB_Start_Image): gas and petrol points with the idle point, the factors
// and, later, the influences the run clears.
void ACB_Save_Start_Curve();
// The factors found at Start that it knew back into the record (the others
// stay as the run left them) and onto the adjustment's up-downs; sends nothing.
void ACB_Restore_Start_Factors();
// One live answer while Button_ACB_StartStop is down: its petrol mean goes
// into the sums of the current phase unless ACB_Pause is set. Answers of a
// stopped engine are not counted.
void ACB_Add_Live_Sample(int petrol_time_avg);
// With ACB_Animate: the calibration is brought to the front; the main
// window's view timer brings the automatic calibration back.
void ACB_Animate_Show();

// Action 199: the result shown, the Start button up, every cylinder back to
// petrol (a request the link keeps until the ECU has answered it, across a
// lost connection); the slice waits 2 s.
void ACB_End_Run();
// Action 99: the page released and ACB_Running cleared; nothing runs after it.
// Where no action 199 came before it in this program, it does that action's
// work first (without the wait).
void ACB_Release();
// A new program is built: no action 199 has run for it yet.
void ACB_Program_Begins();
// The influences that action 22 of this run cleared, back into the record and
// onto the page; nothing when this run cleared none. Sends nothing.
void ACB_Restore_Influences();
// The curve, idle point, factors and influences Start found back in the
// record and on the page, without sending them (the end of a run that can
// send no more).
void ACB_Restore_Start_Values();

// ---- the curve arithmetic (on CLB_Petrol_Point / CLB_Gas_Point) ----

using ACB_Points = std::array<std::int32_t, CLB_Points_Max>;

// What the ECU may be sent: points 0..CLB_Last_Point with every gas time in
// 0..CLB_Gas_Range and petrol times strictly rising within 0..CLB_Petrol_Range.
bool ACB_Curve_Sendable(const ACB_Points& petrol, const ACB_Points& gas);
// Gas points 1..N turned around point 0 by the ratio r; false (nothing
// changed) for a ratio that is not finite or a result that is not sendable.
bool CLB_Scale_Points(double r);
// Condition 200: the averages of the two phases match within the step's range.
bool ACB_Compare_Samples();
// Condition 208: the curve was corrected by the measured ratio (or rescaled
// to the best top point and shifted by 500 us); false when none is possible.
bool ACB_Correct_Calibration();
// Condition 213: the curve was shifted by the measured difference.
bool ACB_Offset_Correct();
// Condition 206: the idle point computed; true while the Start button is down
// and the idle gas time lies in the injector type's range.
bool ACB_Idle_Check();
// The petrol points re-spaced around the idle operating point (firmware with
// the idle-point feature); false, and the curve as it was, when x0 is 0 or
// beyond the curve or the result would not be sendable.
bool CLB_Respace_Points();
// Gas point i on the line through its neighbours; false for a zero span.
bool CLB_Reinterpolate_Point(int i);
