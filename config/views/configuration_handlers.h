#pragma once
// The Configuration page's own handlers: every parameter control stores its
// value into Configuration, marks its parameter code for sending and recolours
// the page (or runs its parameter's setter, which does all three), keeps
// related values consistent, and the page's buttons queue their requests or
// open their tool windows. Controls are reached through View_CFG; a control
// the running program lacks is skipped.
//
// Split by theme: configuration_handlers_values.cpp (up-downs, value edits,
// check boxes, arrow keys), configuration_handlers_types.cpp (type combos,
// injection kind, polarity, level sensor, gas type, RPM signal, displays),
// configuration_handlers_buttons.cpp (the buttons).

#include <QString>
#include <cstdint>

// ---- rules the handlers apply, free of controls ----

class Up_Down;
enum class Up_Down_Button;
// The RPM sensitivity's increment after a step reached u's position: 1 below
// 10, 10 up to 300, 50 above (the page's and the wizard's up-down).
void RPM_Sensitiv_Step_Rule(Up_Down* u, Up_Down_Button button);

// The cylinder count after a step of its up-down: 7 is no count the ECU
// takes, so a step onto it goes on to 8 from 6 and back to 6 otherwise.
int Inject_Num_After_Step(int before, int stepped);
// The stored reference of the software level sensor for up-down position p
// (tenths): the smallest value whose conversion back is not below p.
std::uint16_t Level_Etalon_From_Position(int p);
// A level threshold (0..1023) in volts, two decimals with the locale's separator.
QString Level_Volts_Text(int position);
// The gas-temperature influence the support allows: stepped toward 0 by 5
// until the slope byte fits; a support of 0 or below narrows nothing.
int Inf_Temp_Gas_Limited(int influence, int support);
// The largest influence the support allows on its up-down, at most 100.
int Influence_TempGas_Max(int support);

// ---- operations the handlers share with the rest of the program ----

// The lambda displays of the General and Calibration pages.
void Show_Lambda_Displays(bool visible);
// The temperature displays, and the petrol-to-gas temperature control, by
// whether the temperature table is there.
void Show_Temperature_Controls(bool on);
// Panel_ACB covers the AutoCalibration page with mono injection.
void ACB_Show_Panel(bool mono);
// The RPM source combo's change: store or restore, sent whenever connected.
void RPM_Source_Apply();

// ---- binding ----

// Connects every handler of the page (values, types, buttons, arrow keys).
void Bind_Configuration_Handlers();
// The three parts, for the binding above.
void Bind_Configuration_Value_Handlers();
void Bind_Configuration_Type_Handlers();
void Bind_Configuration_Button_Handlers();
