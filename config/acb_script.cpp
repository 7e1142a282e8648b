// Placeholder for the acb script unit while it is being built; replaced by the unit itself.
#include "config/acb_script.h"

void ACB_SCR_Create_List(int) {}
bool ACB_Next_Group() { return true; }
bool ACB_Group_String_Valid(const QString&, int) { return false; }
QString ACB_SCR_Record_Name(int) { return {}; }
void ACB_Copy_Script_Steps(int) {}
void ACB_Select_Script() {}
void ACB_Build_Stop_Script() {}
void ACB_Script_Run() {}
QString ACB_Prompt_Text(int) { return {}; }
void ACB_Compute_Ticks() {}
void ACB_Timer_Tick() {}
void ACB_Prepare_Run() {}
void ACB_Lambda_Scale() {}
void ACB_Add_Lambda_Sample() {}
void ACB_Start_Stop() {}
void ACB_Save_Settings() {}
void ADJ_Save_Settings() {}
