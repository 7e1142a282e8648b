#pragma once
// Calibration scripts: the built-in script records, the program builders, the
// interpreter that runs a program a slice at a time, the prompt texts, and the
// page logic that drives it once per answer (tick counts, countdown, gauge,
// lambda trace, Start/Stop, the settings keys).

#include <QString>

#include <array>
#include <cstdint>

#include "config/acb_state.h"

// ---- script records ----
// One built-in script type. Times by cylinder class (0: 4 cylinders,
// 1: 5 cylinders, 2: 6 and 8) and step 1..6 (index 0..5).
struct ACB_SCR_Class {
    QString Name;
    QString Script_4;
    QString Script_5;
    QString Script_6;
    QString Script_8;
    std::array<std::array<std::int32_t, 6>, 3> Pause{};   // s
    std::array<std::array<std::int32_t, 6>, 3> Stabil{};  // s
    std::array<std::array<std::int32_t, 6>, 3> Compar{};  // us
};
inline constexpr int ACB_SCR_Max = 5;
extern std::array<ACB_SCR_Class, ACB_SCR_Max> ACB_SCR_List;
extern std::uint8_t ACB_SCR_Count;
inline const QString ACB_SCR_Another = QStringLiteral("ANOTHER");

// The records of the program's built-in scripts (Program_Profile::ACB_Scripts).
void ACB_SCR_Create_List();
// Condition 202: true when no group is left, else the next accumulated group
// is in ACB_Group_Cylinders with its step's ticks.
bool ACB_Next_Group();
// A cylinder group string is usable for `cylinders` cylinders: digits
// 1..cylinders, none twice, 1 to 6 non-empty '+'-separated groups. A count of
// 7 counts as 6.
bool ACB_Group_String_Valid(const QString& groups, int cylinders);
// For the script list: the Name of built-in record `row` (from 0, empty
// outside), and the copy of its group string and step times for the
// configuration's injector count into the settings.
QString ACB_SCR_Record_Name(int row);
void ACB_Copy_Script_Steps(int row);
// The cylinder count the scripts use: ACB_Cylinders, with 7 taken as 6.
int ACB_Script_Cylinders();

// Builders and the interpreter.
void ACB_Script_Add(std::int32_t value);
void ACB_Select_Script();
void ACB_Build_Default_Script();
void ACB_Build_OffSet_Script();
void ACB_Build_High_RPM_Script();
void ACB_Build_Stop_Script();
// One slice: cells run until an action waits, at most ACB_Slice_Cell_Cap of
// them. A jump, skip or read outside the program, or a slice over the cap, is
// a script error that stops the run (its stop program, or at once when the
// stop program itself went wrong).
inline constexpr int ACB_Slice_Cell_Cap = 2 * ACB_Script_Cells;
void ACB_Script_Run();
// The pop-up of a bad cell, once in the program's life.
void ACB_Script_Error(std::int32_t cell);
QString ACB_Prompt_Text(int n);
// Conditions 202, 210, 211 and 212 into the registry (again is harmless).
void Register_ACB_Script();

// Page logic.
void ACB_Compute_Ticks();
// Which ECU answers for the run's give-back (record/ecu_image.h).
ECU_Answering ACB_ECU_Answering();
// Once per answer of the ECU while ACB_Running.
void ACB_Timer_Tick();
// Sums, tick counts, gauge and step before a calibration run. During a run
// it only shows the gauge again: the run keeps its counts.
void ACB_Prepare_Run();
void ACB_Lambda_Scale();
void ACB_Add_Lambda_Sample();
// Start (Button_ACB_StartStop down) or Stop (up) of the active sub-page.
// Start is refused while a run or its stop program is active, and with a
// cylinder group string that cannot run.
void ACB_Start_Stop();
// The run cannot go on (its program went wrong, a transfer never ends): the
// stop program of the run's sub-page restores what Start found, and the run
// ends as failed; a fault of the stop program itself ends the run at once on
// petrol.
void ACB_Abort_Run();
// A write the run started has ended and the program goes on after
// ACB_Transfer_Wait answers. Written: what it put back counts as back in the
// ECU. Not written (a block was refused): it does not, and the close's report
// says that putting it back failed.
void ACB_Transfer_Ended(bool written = true);
// A close of the program while the stop program runs: what Start found
// still goes back (the calibration leaves out its support samples), then
// petrol and the release, without the stop program's first wait. False when
// no stop program runs.
bool ACB_Hurry_Stop();
// For a close that could not wait for the run: what the ECU holds of what the
// run changed, one line each.
QString ACB_ECU_Report();
// The probe of a chain-family ECU frees the page's controls, but never during a run.
void ACB_Unlock_Controls();
// Car-file saves wait while a run is active (the curve and influences change
// under it); the next one after the release saves.
bool ACB_Holds_Car_File_Saves();
// Settings keys into the open settings file.
void ACB_Save_Settings();
void ADJ_Save_Settings();
