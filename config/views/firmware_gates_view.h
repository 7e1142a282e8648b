#pragma once
// The firmware gates on the pages: each control group enables (true) or
// disables (false) its controls and sets the capability flag it owns. The
// pages are reached through View_CFG, View_GEN, View_ACB, View_STG and
// View_Frame; a page that is not bound, or a control a program lacks, is
// skipped. Both programs' hosts show the gates through
// Show_Firmware_Gates_On_Pages.

struct Firmware_Gates;

void Enable_NoSequent_Polarity(bool on);
void Enable_PG_Delay_Big(bool on);
void Enable_PG_Preheating_Box(bool on);
void Enable_GP_RPM_Switch(bool on);
void Enable_RPM_Filter(bool on);
void Enable_RPM_Sensitiv(bool on);
void Enable_Petrol_Filter_Pass(bool on);
void Enable_Petrol_Filter(bool on);
void Enable_Petrol_Pass(bool on);
void Enable_CNG(bool on);
void Enable_PG_Preheating(bool on);
void Enable_GP_TempVap(bool on);
void Enable_Inject_Set(bool on);
void Enable_Inject_Auto(bool on);
// Stays off while the configuration's Inject_Auto is off.
void Enable_Inject_AutoTempGas(bool on);
void Enable_Auto_Corr_MAP(bool on);
void Enable_Inject_Detect(bool on);
void Enable_GP_Link_Virtual(bool on);
void Enable_RPM_Depend(bool on);
void Enable_Password_SC(bool on);
// Button_CFG_Lambda follows on, except on firmware 8.00 .. 9.00.
void Enable_Inject_Corr(bool on);
// The PMC injector box follows on only above firmware 4.00.
void Enable_PMC(bool on);
void Enable_GAS_Accident(bool on);
void Enable_Petrol_Idle(bool on);

// Single gates for the current ECU_Version, for the units that run one gate
// again on their own (injector type, lambda type, connection).
void Allow_Inject_Auto();
void Allow_Petrol_Filter();
void Allow_Auto_Corr_MAP();
void Allow_Inject_AutoTempGas();
void Allow_Inject_Corr();
void Allow_Password_SC();

// Every group, caption, list and limit of the gates, in the order the
// firmware gates apply them: the early set, or every gate by its band.
void Show_Firmware_Gates_On_Pages(const Firmware_Gates& gates);
