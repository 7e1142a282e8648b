#pragma once
// Handlers of the main window's frame strip and new-car panel: the work-mode
// button, the gas-forcing buttons, the step-by-step and "Continue" buttons,
// the "No more show" box and the port-search button. They act on View_Frame
// and on the pages' views; requests for the ECU go through
// Queue_Pending_Command. (Which controls need a connected ECU is each
// program's own: the workshop's Enable_ECU_Controls.)

#include <cstdint>

#include "frame/gas_forcing.h"

// Work mode after the simulator's Mode button: 1 -> 2 -> 4 -> 1; any other stays.
std::uint8_t Sim_Next_Work_Mode(std::uint8_t mode);

// Any counted button down; the result also becomes the All button's state.
bool Gas_Fors_Any_Down();
void Gas_Fors_Set_All(bool down);
void Gas_Fors_Enable(bool on);
void Gas_Fors_Enable_1_4(bool on);
void Gas_Fors_Enable_5_6(bool on);
void Gas_Fors_Enable_7_8(bool on);

void Button_Gas_Fors1Click();    // shared by Button_Gas_Fors1 .. 8
void Button_Gas_Fors_AllClick();
// Forcing ends: what the user forced goes up and petrol is owed to the ECU
// until it answers (the window out of sight or closing, the link lost).
// False when nothing was forced by hand.
bool Gas_Fors_Release();
void Button_WorkModeClick();
void Button_InputClick();        // Button_Input and Button_IN_New
void Button_IN_No_NewClick();
void CheckBox_Show_New_CarClick(bool checked);
void Button_Select_ComPortClick();

// Connects the frame controls of View_Frame to the handlers above; the
// window they sit on releases forcing when it goes out of sight or closes.
void Bind_Frame_Handlers();
