// Marking the values of the Configuration page that differ from their
// defaults: one table row per control, with the default it is compared with
// and the controls that must be enabled for the comparison to count.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <initializer_list>

#include "record/configuration_record.h"
#include "config/views/configuration_show.h"
#include "frame/settings.h"
#include "frame/views/pages/cfg_page.h"
#include "link/firmware_versions.h"
#include "link/link_state.h"
#include "platform/views/vcl_controls.h"

namespace {

using C = Configuration_Class;

// The one colour for all marks, built from the three shared Non_Default components.
const QColor Mark_Colour(Non_Default_Red, Non_Default_Green, Non_Default_Blue);

enum class Unmet { Normal, Keep };  // what a row does while its condition is false

// Plain function pointers keep the table constant. Everything is looked up on each pass: the
// control in the given view, the value in Configuration. A row can therefore outlive a page and
// follow a newly loaded record.
struct Mark_Row {
    QWidget* (*Control)(const Cfg_View&);
    bool (*Differs)();
    bool (*Compared)(const Cfg_View&);  // nullptr: always compared
    // Rows that name no choice fall back to the normal colour while their condition is false.
    Unmet Otherwise = Unmet::Normal;
};

bool Enabled(std::initializer_list<const QWidget*> controls)
{
    for (const QWidget* control : controls)
        if (!control || !Own_Enabled(control))
            return false;
    return true;
}

// Edits show their field on the window colour; check boxes and radio buttons
// stand on the button face.
void Colour(QWidget* control, bool marked)
{
    if (!control)
        return;
    if (qobject_cast<QLineEdit*>(control)) {
        // The normal colour comes from the application's palette for this kind of control, not
        // from the control's own palette, which may still hold the mark from an earlier pass.
        Set_Palette_Colour(control, QPalette::Base,
                           marked ? Mark_Colour : QApplication::palette(control).color(QPalette::Base));
        return;
    }
    const QColor colour = marked ? Mark_Colour : QApplication::palette(control).color(QPalette::Button);
    // Without this Qt does not fill the widget's background, and the Window colour would not show.
    // Window and Button get the same colour, so the control looks uniform whichever role its style
    // paints with.
    control->setAutoFillBackground(true);
    Set_Palette_Colour(control, QPalette::Window, colour);
    Set_Palette_Colour(control, QPalette::Button, colour);
}

// Decides which defaults apply to the PWM duty and period: 560 and 1120 from Firmware_Fast_Tick
// on, 280 and 140 before it.
bool Fast_Tick()
{
    return ECU_Version >= Firmware_Fast_Tick;
}

int Infl_CollPress_Default()
{
    // Asked again on every pass, so a change of fuel shifts the default and with it the marks: an
    // influence of 20 is normal with LPG and marked without it.
    return Configuration.LPG_on ? 20 : 0;
}

int Infl_TempGas_Default()
{
    return Configuration.LPG_on ? 10 : 20;
}

// The record's own default of the second lambda influence (CFG_Ext_Default).
int Infl_Lambda_Default()
{
    // Depends on CNG_On and not on Configuration.LPG_on, which the two defaults above use.
    return CNG_On ? 50 : 0;
}

// The three macros produce lambdas without captures, which convert to the function pointers of
// Mark_Row.
#define W(name) [](const Cfg_View& v) -> QWidget* { return v.name; }
// The value is placed inside the lambda, so a default such as Fast_Tick() ? 560 : 280 is worked
// out at each comparison and not once when the table is built.
#define DIFF(field, value) [] { return Configuration.field != (value); }
// Takes a variable number of arguments, since a condition may list several controls separated by
// commas. The rows write v.Name, which refers to this lambda's parameter.
#define WHILE(...) [](const Cfg_View& v) { return Enabled({__VA_ARGS__}); }

// A field shown in several controls has a row for each, so that they change colour together:
// RPM_CollPress_1 appears in 1R and 2L, and both Check_Sensors buttons are marked when the field
// is false. Conditions often test a label, whose enabled state stands for the whole group. The
// literals are in the record's units, not in those shown in the edits.
const Mark_Row Mark_Table[] = {
    {W(Edit_CFG_PG_Temper), DIFF(PG_Temper, 40), nullptr},
    {W(Edit_CFG_PG_Pressure), DIFF(PG_Pressure, 3), nullptr},
    {W(Edit_CFG_PG_RPM), DIFF(PG_RPM, 1000), nullptr},
    {W(Edit_CFG_PG_Time), DIFF(PG_Time, 20), nullptr},
    {W(Edit_CFG_PG_Delay), DIFF(PG_Delay, 5), nullptr},
    {W(CheckBox_CFG_PG_Preheating), DIFF(PG_Preheating, true), nullptr},
    {W(Edit_CFG_PG_Preheating), DIFF(PG_Preheating_ms, 10), WHILE(v.Edit_CFG_PG_Preheating)},
    {W(CheckBox_CFG_GP_Buzzer), DIFF(GP_Buzzer, true), nullptr},
    {W(Edit_CFG_GP_Pressure), DIFF(GP_Pressure, 5), nullptr},
    {W(Edit_CFG_GP_TempVap), DIFF(GP_TempVap, 20), WHILE(v.UpDown_CFG_GP_TempVap)},
    {W(Edit_CFG_GP_Time), DIFF(GP_Time, 10), nullptr},
    {W(CheckBox_CFG_GP_RPM_Temp), DIFF(GP_RPM_Temp, false), WHILE(v.CheckBox_CFG_GP_RPM_Temp)},
    {W(Edit_CFG_GP_RPM_Petrol), DIFF(GP_RPM_Petrol, 5000), WHILE(v.CheckBox_CFG_GP_RPM_Temp)},
    {W(Edit_CFG_GP_RPM_Gas), DIFF(GP_RPM_Gas, 4500), WHILE(v.CheckBox_CFG_GP_RPM_Temp)},
    {W(CheckBox_CFG_RPM_AutoFilter), DIFF(RPM_AutoFilter, true), WHILE(v.Label_CFG_RPM_AutoFilter)},
    {W(CheckBox_CFG_Save_Map), DIFF(Save_Map, false), nullptr},
    {W(Edit_CFG_SaveMap_TempVap), DIFF(SaveMap_TempVap, 50), nullptr},
    {W(Edit_CFG_SaveMap_RPM_From), DIFF(SaveMap_RPM_From, 1500), WHILE(v.Label_CFG_SaveMap_RPM)},
    {W(Edit_CFG_SaveMap_RPM_To), DIFF(SaveMap_RPM_To, 3500), WHILE(v.Label_CFG_SaveMap_RPM)},
    {W(CheckBox_CFG_Auto_Corr_Map), DIFF(Auto_Corr_MAP, false), WHILE(v.Label_CFG_Auto_Corr_Map)},
    {W(Edit_CFG_Inject_Range), DIFF(Inject_Range, 32), nullptr},
    {W(Edit_CFG_Inject_Start), DIFF(Inject_Start, 5000), WHILE(v.Label_CFG_Inject_PWM), Unmet::Keep},
    {W(Edit_CFG_Inject_PWM_DutyCycle), DIFF(Inject_Duty, Fast_Tick() ? 560 : 280), WHILE(v.Label_CFG_Inject_PWM),
     Unmet::Keep},
    {W(Edit_CFG_Inject_PWM_Freq), DIFF(Inject_Period, Fast_Tick() ? 1120 : 140), WHILE(v.Label_CFG_Inject_PWM),
     Unmet::Keep},
    {W(Edit_CFG_Inject_Corr_Count), DIFF(Inject_Corr_Count, 50), WHILE(v.Label_CFG_Inject_Corr), Unmet::Keep},
    {W(Edit_CFG_Inject_Corr_Factor), DIFF(Inject_Corr_Factor, 100), WHILE(v.Label_CFG_Inject_Corr), Unmet::Keep},
    {W(Edit_CFG_Pressure_1_Bar), DIFF(Pressure_1_Bar, Pressure_1_Bar_Default), nullptr},
    {W(RadioButton_CFG_Check_Sensors1), DIFF(Check_Sensors, true), nullptr},
    {W(RadioButton_CFG_Check_Sensors2), DIFF(Check_Sensors, true), nullptr},
    {W(CheckBox_CFG_Sensor_OFF), DIFF(Sensor_OFF, false), nullptr},
    {W(Edit_CFG_Influence_DifferentPressure), DIFF(Inf_Diff_Press, 30), nullptr},
    {W(Edit_CFG_Influence_CollectorPressure_Big), DIFF(Inf_Coll_Press_Big, 20), nullptr},
    {W(Edit_CFG_Influence_CollectorPressure), DIFF(Inf_Coll_Press, 20), nullptr},
    {W(Edit_CFG_Influence_TempGas), DIFF(Inf_Temp_Gas, 10), nullptr},
    {W(Edit_CFG_Influence_Lambda), DIFF(Inf_Lambda, 0), nullptr},
    {W(Edit_CFG_RPM_CollPress_1R), DIFF(RPM_CollPress_1, 800), nullptr},
    {W(Edit_CFG_RPM_CollPress_2L), DIFF(RPM_CollPress_1, 800), nullptr},
    {W(Edit_CFG_RPM_CollPress_2R), DIFF(RPM_CollPress_2, 1200), nullptr},
    {W(Edit_CFG_RPM_CollPress_3L), DIFF(RPM_CollPress_2, 1200), nullptr},
    {W(Edit_CFG_RPM_CollPress_3R), DIFF(RPM_CollPress_3, 3000), nullptr},
    {W(Edit_CFG_RPM_CollPress_4R), DIFF(RPM_CollPress_3, 3000), nullptr},
    {W(Edit_CFG_Infl_CollPress_B0), DIFF(Infl_CollPress_B0, Infl_CollPress_Default()), nullptr},
    {W(Edit_CFG_Infl_CollPress_B1), DIFF(Infl_CollPress_B1, Infl_CollPress_Default()), nullptr},
    {W(Edit_CFG_Infl_CollPress_B2), DIFF(Infl_CollPress_B2, Infl_CollPress_Default()), nullptr},
    {W(Edit_CFG_Infl_CollPress_B3), DIFF(Infl_CollPress_B3, Infl_CollPress_Default()), nullptr},
    {W(Edit_CFG_Infl_CollPress_S0), DIFF(Infl_CollPress_S0, Infl_CollPress_Default()), nullptr},
    {W(Edit_CFG_Infl_CollPress_S1), DIFF(Infl_CollPress_S1, Infl_CollPress_Default()), nullptr},
    {W(Edit_CFG_Infl_CollPress_S2), DIFF(Infl_CollPress_S2, Infl_CollPress_Default()), nullptr},
    {W(Edit_CFG_Infl_CollPress_S3), DIFF(Infl_CollPress_S3, Infl_CollPress_Default()), nullptr},
    {W(Edit_CFG_Infl_DiffPress_B), DIFF(Infl_DiffPress_B, 30), nullptr},
    {W(Edit_CFG_Infl_DiffPress_S), DIFF(Infl_DiffPress_S, 50), nullptr},
    {W(Edit_CFG_Infl_TempGas_B), DIFF(Infl_TempGas_B, Infl_TempGas_Default()), nullptr},
    {W(Edit_CFG_Infl_TempGas_S), DIFF(Infl_TempGas_S, Infl_TempGas_Default()), nullptr},
    {W(Edit_CFG_Infl_Lambda), DIFF(Infl_Lambda, Infl_Lambda_Default()), nullptr},
    {W(CheckBox_CFG_Inject_Auto), DIFF(Inject_Auto, true), WHILE(v.Label_CFG_Inject_Auto)},
    {W(Edit_CFG_Inject_Auto), DIFF(Inject_AutoTempGas, 30), WHILE(v.Edit_CFG_Inject_Auto)},
    {W(CheckBox_CFG_GP_Link), DIFF(GP_Link, false), nullptr},
    {W(CheckBox_CFG_RPM_Virtual), DIFF(RPM_Virtual, false), nullptr},
    {W(CheckBox_CFG_Inject_SC), DIFF(Inject_SC, false), WHILE(v.Label_CFG_Inject_SC)},
    {W(CheckBox_CFG_Inject_PMC), DIFF(Inject_PMC, false), WHILE(v.Label_CFG_Inject_PMC)},
    {W(CheckBox_CFG_Inject_Corr), DIFF(Inject_Corr, false), WHILE(v.Label_CFG_Inject_Corr)},
    {W(CheckBox_CFG_PG_Petrol_Valve), DIFF(PG_Petrol_Valve, false), WHILE(v.Label_CFG_PG_Petrol_Valve)},
    {W(CheckBox_CFG_PG_GAS_Accident), DIFF(PG_GAS_Accident, true), WHILE(v.Label_CFG_PG_GAS_Accident)},
    {W(CheckBox_CFG_MAZDA_ON_Inject), DIFF(MAZDA_ON_Inject, false), WHILE(v.CheckBox_CFG_MAZDA_ON_Inject)},
    {W(Edit_CFG_MAZDA_Factor_Inject), DIFF(MAZDA_Factor_Inject, 100),
     WHILE(v.CheckBox_CFG_MAZDA_ON_Inject, v.Label_CFG_MAZDA_Factor_Inject)},
    {W(Edit_CFG_GAS_Accident_Count), DIFF(GAS_Accident_Count, 0),
     WHILE(v.Label_CFG_GAS_Accident_Count, v.Label_CFG_PG_GAS_Accident)},
    {W(Edit_CFG_GP_Pressure_High), DIFF(GP_Pressure_High, 30), WHILE(v.Label_CFG_GP_Pressure_High)},
    {W(CheckBox_CFG_GP_RPM_Petrol_Idle), DIFF(GP_RPM_Petrol_Idle_ON, false), WHILE(v.CheckBox_CFG_GP_RPM_Petrol_Idle)},
    {W(Edit_CFG_GP_RPM_Petrol_Idle), DIFF(GP_RPM_Petrol_Idle, 1100), WHILE(v.CheckBox_CFG_GP_RPM_Petrol_Idle)},
    {W(CheckBox_CFG_GP_Cut_Off_Mode_Time), DIFF(GP_Cut_Off_Mode_Time_ON, false),
     WHILE(v.CheckBox_CFG_GP_Cut_Off_Mode_Time)},
    {W(Edit_CFG_GP_Cut_Off_Mode_Time), DIFF(GP_Cut_Off_Mode_Time, 20), WHILE(v.CheckBox_CFG_GP_Cut_Off_Mode_Time)},
    {W(Edit_CFG_Petrol_Filter_Factor), DIFF(Petrol_Filter_Factor, 50),
     [](const Cfg_View& v) {
         // The factor counts only while the filter is in use, so the box must be checked as well
         // as enabled. Enabled comes first because it also rejects an absent box before isChecked
         // is called on it.
         return Enabled({v.CheckBox_CFG_Petrol_Filter_ON}) && v.CheckBox_CFG_Petrol_Filter_ON->isChecked();
     }},
};

#undef W
#undef DIFF
#undef WHILE

}  // namespace

// Goes through the whole table each time and keeps no memory of the last pass, so it can be called
// after any change and in any number. PG_RPM set to 1200 is marked against its default of 1000,
// and loses the mark on the next pass once it is 1000 again.
void Configuration_Mark_Changed()
{
    Cfg_View* page = View_CFG;
    if (!page)
        return;
    const Cfg_View& v = *page;
    for (const Mark_Row& row : Mark_Table) {
        QWidget* control = row.Control(v);
        // A page need not have every control of the table; rows without one are passed over.
        if (!control)
            continue;
        // A disabled control is never marked: it gets the normal colour.
        if (!Own_Enabled(control)) {
            // This test comes before the row's own condition, so even a row with Unmet::Keep loses
            // its mark when its control itself is disabled.
            Colour(control, false);
            continue;
        }
        const bool compared = !row.Compared || row.Compared(v);
        // Leaves whatever colour the control has, marked or not, for as long as the condition is
        // false; the next pass that meets the condition decides afresh.
        if (!compared && row.Otherwise == Unmet::Keep)
            continue;
        // When the condition is false, Differs is not called and the control gets the normal
        // colour, whatever the record holds.
        Colour(control, compared && row.Differs());
    }
}
