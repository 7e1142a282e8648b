#pragma once
// Automatic calibration and per-cylinder adjustment: the state that the script
// interpreter (acb_script), the step actions (acb_actions), the adjustment
// (acb_adjust) and the AutoCalibration page share. Everything runs on the GUI
// thread, once per answer of the ECU.
//
// Two "running" notions exist and must not be mixed up:
//   ACB_Running (here)                 a run or its stop program is active;
//                                      every answer then ticks the interpreter.
//   Live_Data_Host::ACB_Running()      Button_ACB_StartStop is down (the user
//                                      asked for a run and has not pressed Stop);
//                                      the live decoder sums samples only then.
// After Stop the button is up while ACB_Running stays set until the stop
// program releases the page.

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>

#include "record/calibration_curve.h"
#include "record/ecu_image.h"

// ---- program and interpreter ----
inline constexpr int ACB_Script_Cells = 100;
extern std::array<std::int32_t, ACB_Script_Cells> ACB_Script_Code;
extern std::int32_t ACB_Script_Pos;  // next cell; append position while building
extern std::int32_t ACB_Var;         // opcode 4, condition 212, actions 47/48
extern std::uint8_t ACB_Yield;       // an action asked to wait: the slice ends
extern std::uint8_t ACB_Script_Error_Shown;
extern QString ACB_Run_String;       // cylinder group string of the run
extern std::int32_t ACB_Str_Pos;     // parse position in ACB_Run_String

// Actions 20..199 and conditions 200..254 are entered by their owners.
using ACB_Action = void (*)();
using ACB_Condition = bool (*)();
void ACB_Register_Action(int code, ACB_Action action);
void ACB_Register_Condition(int code, ACB_Condition condition);
ACB_Action ACB_Action_Of(int code);           // nullptr when none
ACB_Condition ACB_Condition_Of(int code);     // nullptr when none

// ---- reply counts of the configured times ----
extern std::int32_t ACB_Ticks_500ms;
extern std::int32_t ACB_Ticks_1s;
extern std::int32_t ACB_Ticks_2s;
extern std::int32_t ADJ_Pause_Ticks;
extern std::int32_t ADJ_Stabil_Ticks;
// Pause and stabilisation of steps 1..6 in replies (index 0 unused).
extern std::array<std::int32_t, 7> ACB_Step_Pause_Ticks_Of;
extern std::array<std::int32_t, 7> ACB_Step_Stabil_Ticks_Of;

// ---- run state ----
extern std::uint8_t ACB_Running;        // see the head of this file
extern std::int32_t ACB_Countdown;      // replies until the next slice (runs at exactly 0)
extern std::int32_t ACB_Transfer_Wait;  // replies to wait after a transfer ends
extern std::uint8_t ACB_Step;           // 1..6, 0 before the first
extern std::uint8_t ACB_Step_Count;     // groups of the edited group string
extern std::int32_t ACB_Step_Pause_Ticks;
extern std::int32_t ACB_Step_Stabil_Ticks;
extern std::uint8_t ACB_Current_Step;   // step shown in the step editor
extern std::uint8_t ACB_Progress_Held;
extern QString ACB_Prompt_Str;
extern QString ACB_Final_Prompt;
// Keeps the prompt and shows it on the page.
void ACB_Show_Prompt(const QString& text);
extern std::uint8_t ACB_Stopping;       // Stop pressed, the stop program runs
extern std::int32_t ACB_Default_Last_Gas;  // ms: 20 with the lambda normal, else 12
extern QString ACB_Group_Cylinders;     // cylinder digits on gas in this step

// ---- lambda diagram ----
// The trace spans the program's Lambda_Trace_Samples intervals, at most these.
inline constexpr int ACB_Lambda_Samples = 400;
extern std::array<std::int32_t, ACB_Lambda_Samples + 1> ACB_Lambda_Trace;
// The intervals of the current program's trace (1 .. ACB_Lambda_Samples).
int ACB_Lambda_Intervals();
extern std::int32_t ACB_Lambda_Count;   // index of the last sample, -1 empty
extern double ACB_Lambda_Y_Scale;
extern double ACB_Lambda_X_Step;
extern int ACB_Lambda_W;
extern int ACB_Lambda_H;

// ---- step actions ----
extern std::uint8_t ACB_Pause;          // 1: live samples are not summed
extern std::uint8_t ACB_Petrol_Phase;   // 1 petrol phase, 0 gas phase
extern std::int32_t ACB_Petrol_Count;
extern std::int32_t ACB_Petrol_Sum;
extern std::int32_t ACB_Gas_Count;
extern std::int32_t ACB_Gas_Sum;
extern std::int32_t ACB_Gas_Average;
extern std::int32_t ACB_Best_Diff;
extern std::int32_t ACB_Best_Last_Gas;
extern std::array<std::int32_t, CLB_Points_Max> ACB_Prev_Gas_Point;
extern std::int8_t ACB_Shift_Count;
extern std::uint8_t ACB_Correction_Failed;
extern std::int32_t ACB_Idle_Petrol;
extern std::int32_t ACB_Idle_Gas;
inline constexpr int ACB_Influence_Count = 18;
extern std::array<std::int32_t, ACB_Influence_Count> ACB_Saved_Influence;
extern std::uint8_t ACB_Influences_Saved;  // this run cleared the influences (action 22)
extern std::array<std::int32_t, 4> ACB_Support_Sum;

// What the ECU held at Start (a copy of record/ecu_image.h): every stop gives
// back from it, only what it knows, and only to that ECU: the curve with its
// idle point, and the factors, which a calibration's writes carry too.
extern ECU_Image ACB_Start_Image;
extern std::uint8_t ADJ_Factors_Cleared;  // this run sent its factors of 100 % (action 100)

// What a run has sent the ECU that differs from what Start found, and what the
// transfer now running puts back: bits of ACB_ECU_Part. A close that cannot
// wait for the run tells the user from these what the ECU holds.
enum ACB_ECU_Part : std::uint8_t {
    ACB_ECU_Curve = 0x01,
    ACB_ECU_Influences = 0x02,
    ACB_ECU_Factors = 0x04,
};
extern std::uint8_t ACB_ECU_Changed;
extern std::uint8_t ACB_ECU_Restoring;
// The cell of the action whose write puts back ACB_ECU_Restoring: a write the
// link lost is made again from there once the ECU answers.
extern std::int32_t ACB_Restore_At;
// An action's write now puts back piece (called by the action, after its send).
void ACB_Putting_Back(std::uint8_t piece);
// The pieces whose putting back was tried and refused (the write never went out).
extern std::uint8_t ACB_ECU_Not_Written;

// Everything above back to its start-up value (tests, and a new main window).
void ACB_State_Reset();
