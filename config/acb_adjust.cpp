// Placeholder for the acb adjust unit while it is being built; replaced by the unit itself.
#include "config/acb_adjust.h"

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
int ADJ_Factor_From_Ratio(std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return 100; }
QString ACB_Average_Text(std::int32_t, std::int32_t) { return QStringLiteral("0"); }
