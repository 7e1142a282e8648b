#pragma once
// The step actions and conditions of the calibration programs: phases,
// samples, curve corrections, idle point, supports, influences, end of a run.

#include "config/acb_state.h"

// Enters the actions and conditions into the interpreter's registry (again is harmless).
void Register_ACB_Actions();
// Start saves what every stop restores: gas and petrol points and the idle point.
void ACB_Save_Start_Curve();
// One live answer while Button_ACB_StartStop is down: its petrol mean goes
// into the sums of the current phase unless ACB_Pause is set.
void ACB_Add_Live_Sample(int petrol_time_avg);
// With ACB_Animate: the Calibration page is shown and ACB_View_Page := 4.
void ACB_Animate_Show();
