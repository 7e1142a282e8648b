#pragma once
// Calibration scripts: the built-in script records, the program builders, the
// interpreter that runs a program a slice at a time, the prompt texts, and the
// page logic that drives it once per answer (tick counts, countdown, gauge,
// lambda trace, Start/Stop, the settings keys).

#include <QString>

#include "config/acb_state.h"

// Script records and the script list (ACB_Fill_Script_List is the page's).
void ACB_SCR_Create_List(int count);
// Condition 202: true when no group is left, else the next accumulated group
// is in ACB_Group_Cylinders with its step's ticks.
bool ACB_Next_Group();
// A cylinder group string is usable for `cylinders` cylinders: digits
// 1..cylinders, each once, 1 to 6 non-empty '+'-separated groups.
bool ACB_Group_String_Valid(const QString& groups, int cylinders);
// For the page's script list: the Name of built-in record `row` (0..3, empty
// outside), and the copy of its group string and step times for the
// configuration's injector count into the settings.
QString ACB_SCR_Record_Name(int row);
void ACB_Copy_Script_Steps(int row);

// Builders and the interpreter.
void ACB_Select_Script();
void ACB_Build_Stop_Script();
void ACB_Script_Run();
QString ACB_Prompt_Text(int n);

// Page logic.
void ACB_Compute_Ticks();
void ACB_Timer_Tick();
void ACB_Prepare_Run();
void ACB_Lambda_Scale();
void ACB_Add_Lambda_Sample();
// Start (Button_ACB_StartStop down) or Stop (up) of the active sub-page.
void ACB_Start_Stop();
// Settings keys into the open settings file.
void ACB_Save_Settings();
void ADJ_Save_Settings();
