#pragma once
// Per-cylinder adjustment: injection factors, their car-file keys, displays
// and transfer, the adjustment program and its actions.

#include <QString>

#include <cstdint>

#include "config/acb_state.h"

void Register_ADJ_Actions();
void ADJ_Build_Script();
void ADJ_Build_Stop_Script();
void ADJ_Prepare_Run();
void ADJ_Reset_Factors();
void ADJ_Read_Factors();   // from the open key/value file
void ADJ_Write_Factors();  // into the open key/value file
void ADJ_Show_Factors();
void ADJ_Set_Factor(int n, int percent);
void ADJ_Collect_Factors();
void ADJ_Transmit_Factors();
int ADJ_Factor_From_Ratio(std::int32_t gas_sum, std::int32_t gas_count, std::int32_t petrol_sum,
                          std::int32_t petrol_count);
// "0" without samples, else the mean in hundredths of a millisecond.
QString ACB_Average_Text(std::int32_t sum, std::int32_t count);
