/*
 * Enables and disables the Configuration page's controls by parameter code. One constant table
 * links each code to its controls and to a rule; the public functions walk the table and Apply
 * decides, control by control, whether the request is carried out, overridden or ignored. The
 * rules look at the live state of other controls and at Configuration, so a result holds only for
 * the moment of the call: after a gate or a setting changes, the codes that depend on it have to
 * be applied again.
 */
#include "link/views/param_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>

#include "record/configuration_record.h"
#include "record/type_tables.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/clb_page.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"

namespace {

using Control_Of = QWidget* (*)(const Cfg_View&);

// The rules differ once the gate is disabled or the condition fails: Gated then forces the control
// off, while the While_ rules ignore the request, even one to disable.
enum class Rule {
    Plain,             // the requested state
    Gated,             // the requested state while the gate is enabled, else disabled
    While_Gate,        // the requested state while the gate is enabled, else left alone
    While_Condition,   // the requested state while the condition holds, else left alone
    RPM_Filter,        // disabled under the automatic filter, else as While_Gate
};

// One control under one code; a code with several controls has several entries. Gate serves Gated,
// While_Gate and RPM_Filter, Condition only While_Condition. An entry that needs one of them but
// leaves it null is treated as if the gate were disabled or the condition false.
struct Control_Entry {
    std::uint8_t Code;
    const char* Name;
    Control_Of Control;
    Rule How = Rule::Plain;
    Control_Of Gate = nullptr;
    bool (*Condition)() = nullptr;
};

// Expands to two initializers, Name and Control, from one identifier, so the text and the member
// cannot drift apart. The lambda captures nothing and so converts to a plain function pointer; the
// member is read from the view at each call, which lets the table exist before any page does.
#define ZG_CTL(name) #name, [](const Cfg_View& v) -> QWidget* { return v.name; }
#define ZG_GATE(name) [](const Cfg_View& v) -> QWidget* { return v.name; }

// Compares the position of the configured type in Inject_Type_List with Inject_Type_Another. While
// they differ, requests for the injection start and PWM controls are ignored.
bool Inject_Type_Is_Another()
{
    return List_Index_Of(Configuration.Inject_Type, Inject_Type_List) == Inject_Type_Another;
}

// True when neither of the two other injection modes is set; CheckBox_CFG_Save_Map takes requests
// only then.
bool Sequent_Injection()
{
    return !Configuration.NoSequentInject && !Configuration.MonoInject;
}

// Codes are plain bytes, written as characters where printable: 'A' is 65 and '\\' is 92. Codes in
// the range without an entry, such as 'J', switch nothing. No gate named here is itself a control
// of the table, so the order of entries does not change which controls end up enabled; it does set
// the order of Parameter_Control_Names. Keep both points in mind when adding an entry.
const Control_Entry Entries[] = {
    {'A', ZG_CTL(UpDown_CFG_PG_Temper)},
    {'B', ZG_CTL(UpDown_CFG_PG_Pressure)},
    {'C', ZG_CTL(UpDown_CFG_PG_RPM)},
    {'D', ZG_CTL(UpDown_CFG_GP_Pressure)},
    {'E', ZG_CTL(UpDown_CFG_GP_Time)},
    {'E', ZG_CTL(ComboBox_CFG_RPM_Source)},
    {'F', ZG_CTL(ComboBox_CFG_Inject_Type)},
    {'F', ZG_CTL(UpDown_CFG_Inject_Num)},
    {'G', ZG_CTL(UpDown_CFG_Inject_Range)},
    {'H', ZG_CTL(UpDown_CFG_Inject_Start), Rule::While_Condition, nullptr, Inject_Type_Is_Another},
    {'I', ZG_CTL(UpDown_CFG_Inject_PWM_DutyCycle), Rule::While_Condition, nullptr, Inject_Type_Is_Another},
    {'I', ZG_CTL(UpDown_CFG_Inject_PWM_Freq), Rule::While_Condition, nullptr, Inject_Type_Is_Another},
    {'K', ZG_CTL(UpDown_CFG_Support_DifferentPressure)},
    {'K', ZG_CTL(UpDown_CFG_Support_CollectorPressure)},
    {'L', ZG_CTL(UpDown_CFG_Influence_DifferentPressure)},
    {'M', ZG_CTL(UpDown_CFG_Influence_CollectorPressure)},
    {'M', ZG_CTL(UpDown_CFG_Influence_CollectorPressure_Big)},
    {'N', ZG_CTL(UpDown_CFG_Influence_TempGas)},
    {'O', ZG_CTL(UpDown_CFG_Period_Save_Map)},
    {'O', ZG_CTL(ComboBox_CFG_Liambda_Type)},
    {'O', ZG_CTL(UpDown_CFG_Support_Lambda)},
    {'O', ZG_CTL(UpDown_CFG_Support_TempGas)},
    {'Q', ZG_CTL(UpDown_CFG_Influence_Lambda)},
    {'R', ZG_CTL(UpDown_CFG_PG_Time)},
    {'R', ZG_CTL(CheckBox_CFG_Liambda_Sensor)},
    {'R', ZG_CTL(CheckBox_CFG_Save_Map), Rule::While_Condition, nullptr, Sequent_Injection},
    {'R', ZG_CTL(RadioButton_CFG_MonoInjection)},
    {'R', ZG_CTL(RadioButton_CFG_NoSequentInjection)},
    {'R', ZG_CTL(RadioButton_CFG_SequentInjection)},
    {'R', ZG_CTL(RadioButton_CFG_Check_Sensors1)},
    {'R', ZG_CTL(RadioButton_CFG_Check_Sensors2)},
    {'R', ZG_CTL(CheckBox_CFG_Sensor_OFF)},
    {'R', ZG_CTL(CheckBox_CFG_Polarity_Plius)},
    {'R', ZG_CTL(CheckBox_CFG_Polarity_Minus)},
    {'R', ZG_CTL(CheckBox_CFG_PG_Preheating)},
    {'R', ZG_CTL(CheckBox_CFG_Petrol_Pass_ON), Rule::Gated, ZG_GATE(Label_CFG_Petrol_Pass_ON)},
    {'R', ZG_CTL(CheckBox_CFG_Petrol_Filter_ON), Rule::Gated, ZG_GATE(Label_CFG_Petrol_Filter_ON)},
    {'T', ZG_CTL(TrackBar_CFG_Level1)},
    {'T', ZG_CTL(CheckBox_CFG_Level_Invert)},
    {'T', ZG_CTL(CheckBox_CFG_Level_90)},
    {'T', ZG_CTL(CheckBox_CFG_Level_Low)},
    {'T', ZG_CTL(CheckBox_CFG_GP_Buzzer)},
    {'U', ZG_CTL(TrackBar_CFG_Level2)},
    {'V', ZG_CTL(TrackBar_CFG_Level3)},
    {'W', ZG_CTL(TrackBar_CFG_Level4)},
    {'X', ZG_CTL(TrackBar_CFG_Level5)},
    {'Y', ZG_CTL(UpDown_CFG_Petrol_Filter), Rule::Gated, ZG_GATE(Edit_CFG_Petrol_Filter)},
    {'Z', ZG_CTL(UpDown_CFG_Pressure_1_Bar)},
    {'[', ZG_CTL(UpDown_CFG_SaveMap_TempVap)},
    {'\\', ZG_CTL(UpDown_CFG_PG_Delay)},
    {'\\', ZG_CTL(CheckBox_CFG_GP_RPM_Temp), Rule::While_Gate, ZG_GATE(Edit_CFG_GP_RPM_Petrol)},
    {'\\', ZG_CTL(Label_CFG_GP_RPM_Temp), Rule::While_Gate, ZG_GATE(Edit_CFG_GP_RPM_Petrol)},
    {'\\', ZG_CTL(CheckBox_CFG_RPM_AutoFilter), Rule::While_Gate, ZG_GATE(Edit_CFG_RPM_Filter)},
    {'\\', ZG_CTL(Label_CFG_RPM_AutoFilter), Rule::While_Gate, ZG_GATE(Edit_CFG_RPM_Filter)},
    {'\\', ZG_CTL(CheckBox_CFG_Inject_Auto), Rule::While_Gate, ZG_GATE(Edit_CFG_Inject_Auto)},
    {'\\', ZG_CTL(Label_CFG_Inject_Auto), Rule::While_Gate, ZG_GATE(Edit_CFG_Inject_Auto)},
    {'\\', ZG_CTL(CheckBox_CFG_Auto_Corr_Map), Rule::Gated, ZG_GATE(Label_CFG_Auto_Corr_Map)},
    {0x80, ZG_CTL(UpDown_CFG_RPM_Sensitiv), Rule::While_Gate, ZG_GATE(Edit_CFG_RPM_Sensitiv)},
    {0x81, ZG_CTL(UpDown_CFG_RPM_Filter), Rule::RPM_Filter, ZG_GATE(Edit_CFG_RPM_Filter)},
    {0x82, ZG_CTL(UpDown_CFG_GP_RPM_Petrol)},
    {0x82, ZG_CTL(UpDown_CFG_GP_RPM_Gas)},
    {0x84, ZG_CTL(UpDown_CFG_SaveMap_RPM_From)},
    {0x84, ZG_CTL(UpDown_CFG_SaveMap_RPM_To)},
    {0x86, ZG_CTL(UpDown_CFG_RPM_CollPress_1)},
    {0x86, ZG_CTL(UpDown_CFG_RPM_CollPress_2)},
    {0x86, ZG_CTL(UpDown_CFG_RPM_CollPress_3)},
    {0x89, ZG_CTL(UpDown_CFG_Supp_CollPress)},
    {0x8A, ZG_CTL(UpDown_CFG_Infl_CollPress_S0)},
    {0x8B, ZG_CTL(UpDown_CFG_Infl_CollPress_S1)},
    {0x8C, ZG_CTL(UpDown_CFG_Infl_CollPress_S2)},
    {0x8D, ZG_CTL(UpDown_CFG_Infl_CollPress_S3)},
    {0x8E, ZG_CTL(UpDown_CFG_Infl_CollPress_B0)},
    {0x8F, ZG_CTL(UpDown_CFG_Infl_CollPress_B1)},
    {0x90, ZG_CTL(UpDown_CFG_Infl_CollPress_B2)},
    {0x91, ZG_CTL(UpDown_CFG_Infl_CollPress_B3)},
    {0x92, ZG_CTL(UpDown_CFG_Supp_DiffPress)},
    {0x93, ZG_CTL(UpDown_CFG_Infl_DiffPress_S)},
    {0x94, ZG_CTL(UpDown_CFG_Infl_DiffPress_B)},
    {0x95, ZG_CTL(UpDown_CFG_Supp_TempGas)},
    {0x96, ZG_CTL(UpDown_CFG_Infl_TempGas_S)},
    {0x97, ZG_CTL(UpDown_CFG_Infl_TempGas_B)},
    {0x98, ZG_CTL(UpDown_CFG_Supp_Lambda)},
    {0x99, ZG_CTL(UpDown_CFG_Infl_Lambda)},
    {0x9A, ZG_CTL(Button_CFG_LevelSensor_Clr)},
    {0x9A, ZG_CTL(Button_CFG_LevelSensor_Set)},
    {0x9B, ZG_CTL(UpDown_CFG_PG_Preheating)},
    {0x9C, ZG_CTL(UpDown_CFG_GP_TempVap)},
    {0x9E, ZG_CTL(UpDown_CFG_Inject_Auto)},
};

#undef ZG_CTL
#undef ZG_GATE

// An entry without a gate gives false, which makes Gated disable its control and While_Gate skip
// it.
bool Gate_Enabled(const Cfg_View& view, const Control_Entry& e)
{
    return e.Gate && Own_Enabled(e.Gate(view));
}

// Carries out one entry. A control the page lacks is skipped before its rule is looked at.
void Apply(const Cfg_View& view, const Control_Entry& e, bool on)
{
    QWidget* control = e.Control(view);
    if (!control)
        return;
    switch (e.How) {
    case Rule::Plain:
        control->setEnabled(on);
        break;
    case Rule::Gated:
        // With the gate disabled the result is false for either request, so the control cannot
        // stay enabled by accident of its earlier state.
        control->setEnabled(on && Gate_Enabled(view, e));
        break;
    case Rule::While_Gate:
        if (Gate_Enabled(view, e))
            control->setEnabled(on);
        break;
    case Rule::While_Condition:
        if (e.Condition && e.Condition())
            control->setEnabled(on);
        break;
    case Rule::RPM_Filter:
        // The automatic filter wins over both the request and the gate. Clearing RPM_AutoFilter
        // does not bring the control back by itself; code 0x81 has to be applied again with its
        // gate enabled.
        if (Configuration.RPM_AutoFilter)
            control->setEnabled(false);
        else if (Gate_Enabled(view, e))
            control->setEnabled(on);
        break;
    }
}

}  // namespace

void Enable_Parameter_Controls(std::uint8_t code, bool on)
{
    if (!View_CFG)
        return;
    // Walks the whole table instead of stopping at the first match, because a code may own several
    // entries: 'E' switches both UpDown_CFG_GP_Time and ComboBox_CFG_RPM_Source.
    for (const Control_Entry& e : Entries)
        if (e.Code == code)
            Apply(*View_CFG, e, on);
}

void Enable_All_Parameters(bool on)
{
    for (int c = Cmd_Param_First; c <= Cmd_Param_Last; ++c)
        Enable_Parameter_Controls(static_cast<std::uint8_t>(c), on);
}

// With code 'E', on true and others false, the two 'E' controls are enabled and the rest disabled,
// apart from those whose While_ rule ignores the request. A code outside the range matches no step
// of the loop, so every code in it gets others.
void Enable_Only_Parameter(std::uint8_t code, bool on, bool others)
{
    for (int c = Cmd_Param_First; c <= Cmd_Param_Last; ++c)
        Enable_Parameter_Controls(static_cast<std::uint8_t>(c), c == code ? on : others);
}

// Reads the table alone, so it works without a page and also lists controls the page lacks. A code
// without entries gives an empty list.
QStringList Parameter_Control_Names(std::uint8_t code)
{
    QStringList names;
    for (const Control_Entry& e : Entries)
        if (e.Code == code)
            names << QString::fromLatin1(e.Name);
    return names;
}

// Without a page the gates keep the defaults of Change_List_Gates.
Change_List_Gates Current_Change_List_Gates()
{
    Change_List_Gates gates;
    if (View_CFG) {
        gates.GP_TempVap = Own_Enabled(View_CFG->Label_CFG_GP_TempVap);
        // This label is also a control of code '\\' in the table. Disabling that code while
        // Edit_CFG_Inject_Auto is enabled turns this gate false, so it matters whether the gates
        // are read before or after such a call.
        gates.Inject_Auto = Own_Enabled(View_CFG->Label_CFG_Inject_Auto);
        gates.GP_RPM_Petrol_Idle = Own_Enabled(View_CFG->CheckBox_CFG_GP_RPM_Petrol_Idle);
    }
    return gates;
}

void CLB_Idling_Tick()
{
    // In Qt setChecked emits toggled but not clicked, so a handler meant to run from here has to
    // be connected to toggled.
    if (View_CLB && View_CLB->CheckBox_CLB_Idling)
        View_CLB->CheckBox_CLB_Idling->setChecked(true);
}
