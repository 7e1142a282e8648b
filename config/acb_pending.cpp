// Placeholders for the automatic-calibration units being built side by side;
// each unit removes its own entries when it lands.
#include "config/acb_actions.h"
#include "config/acb_adjust.h"
#include "config/acb_script.h"

// acb_script
void ACB_SCR_Create_List(int) {}
// True means that no group is left, so a program looping over the groups goes straight to its
// closing steps.
bool ACB_Next_Group() { return true; }
// Refuses each string, well-formed ones too, so a Start that checks its groups ends before a
// program is built.
bool ACB_Group_String_Valid(const QString&, int) { return false; }
void ACB_Select_Script() {}
void ACB_Build_Stop_Script() {}
void ACB_Script_Run() {}
// Empty text, the same answer as for a prompt number outside the list.
QString ACB_Prompt_Text(int) { return {}; }
void ACB_Compute_Ticks() {}
void ACB_Timer_Tick() {}
void ACB_Prepare_Run() {}
void ACB_Lambda_Scale() {}
void ACB_Add_Lambda_Sample() {}
void ACB_Start_Stop() {}
void ACB_Save_Settings() {}
void ADJ_Save_Settings() {}

// acb_actions
void Register_ACB_Actions() {}
void ACB_Save_Start_Curve() {}
void ACB_Add_Live_Sample(int) {}
void ACB_Animate_Show() {}

// acb_adjust
void Register_ADJ_Actions() {}
void ADJ_Build_Script() {}
void ADJ_Build_Stop_Script() {}
void ADJ_Prepare_Run() {}
void ADJ_Reset_Factors() {}
void ADJ_Read_Factors() {}
void ADJ_Write_Factors() {}
void ADJ_Show_Factors() {}
void ADJ_Set_Factor(int, int) {}
void ADJ_Collect_Factors() {}
void ADJ_Transmit_Factors() {}
// 100 percent, the middle of the up-down's 80..120, whatever the four values are.
int ADJ_Factor_From_Ratio(std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return 100; }
QString ACB_Average_Text(std::int32_t, std::int32_t) { return QStringLiteral("0"); }
