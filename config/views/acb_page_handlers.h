#pragma once
// The AutoCalibration page: its handlers (options, factors, step times, group
// editor, script choice, Save/Load/Default, inner page change, Script, Start),
// the page set-up, the script display, the lock of the controls during a run,
// the lambda diagram and the page's part of every live answer. The page is
// reached through View_ACB; a control the running program lacks is skipped.

#include <QString>

// Connects the page's controls, binds the page's ACB_Page_View and registers
// the run's step after every answer; once per window. Unbind_ACB_Page lets
// go of the view before the controls go.
void Bind_ACB_Page();
void Unbind_ACB_Page();

// Main window creation: diagram size, lambda scale, settings shown, factors.
void ACB_Page_Init();
// The inner page changed (or was set): prompt, controls and waits of the page.
void ACB_Page_Setup();
// The cylinder count changed: script, choice and groups read again.
void ACB_Cylinders_Changed();
// The settings shown: the calibration's script, the adjustment's times.
void ACB_Show_Page();
void ADJ_Show_Page();
// ADJ_Enable_Controls: the adjustment sub-page's controls.
void ADJ_Page_Enable_Controls();

// The script list with its translated names, and the chosen one.
QString ACB_Script_Caption(const QString& name);
void ACB_Fill_Script_List();
void ACB_Show_Script_Name();
void ACB_Script_Changed();
// Parses the edited group string into steps and sets up the editor.
void ACB_Edit_Script();
void ACB_Select_Step(bool enable, int step);

// Locks (off) or frees (on) the page and its neighbours during a run.
void ACB_Enable_Controls(bool on);
void ACB_Enable_Script_Controls(bool on);

// The message of a group string the calibration cannot run; such a string
// read from the settings file is replaced by the default one.
QString ACB_Unusable_Script_Text(const QString& groups);
void ACB_Replace_Unusable_Script();

// Button_ACB_StartStop is down (Live_Data_Host::ACB_Running).
bool ACB_Start_Down();
// The engine started (Start enabled while connected) or stopped (Start
// disabled; a run stops).
void ACB_Engine_Changed(bool running);
// From Stop until the run is released the Start button stays disabled,
// whoever else enables it.
void ACB_Start_Lock_Update();
bool ACB_Start_Locked();

// Image_ACB_Liambda_Diagram from the trace.
void ACB_Draw_Lambda();
// The page's displays after a live answer (while the page is shown).
void ACB_Show_Values();

// Start/Stop pressed (by mouse or key): the overwrite question first, then
// the run starts or stops.
void Button_ACB_StartStopClick();
// Stop, as the button gives it while it is down (a close during a run).
void ACB_Press_Stop();
