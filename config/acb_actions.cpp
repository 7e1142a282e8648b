// Placeholder for the acb actions unit while it is being built; replaced by the unit itself.
#include "config/acb_actions.h"

void Register_ACB_Actions() {}
void ACB_Save_Start_Curve() {}
void ACB_Add_Live_Sample(int) {}
void ACB_Animate_Show() {}
