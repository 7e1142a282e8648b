// Showing the extended parameters on the Configuration page, and the two
// enable switches.
#include <QCheckBox>
#include "frame/program_profile.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "record/configuration_record.h"
#include "config/extended_params.h"
#include "config/views/extended_params_page.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/run_hook.h"
#include "frame/view_steps.h"
#include "config/views/firmware_gates_view.h"
#include "platform/views/vcl_controls.h"

namespace {

// Firmware gates disable a feature's label; a window without the label has
// the check box to tell, and without either the field stays as it is.
enum class Gate { Open, Closed, Unknown };

// The label decides whenever it exists, even if the box has a different state. Because the answer
// is read from the widgets, the firmware gates must have been applied to the page first.
Gate Gate_Of(const QWidget* label, const QWidget* box)
{
    if (label)
        return Own_Enabled(label) ? Gate::Open : Gate::Closed;
    if (box)
        return Own_Enabled(box) ? Gate::Open : Gate::Closed;
    return Gate::Unknown;
}

// A flag whose control the firmware gates disabled is cleared; the box shows it.
void Show_Gated_Flag(bool& flag, const QWidget* label, QCheckBox* box)
{
    // The flag is a reference into the record, so a closed gate changes the configuration and not
    // just the display. With an unknown gate the flag is shown as stored.
    const Gate gate = Gate_Of(label, box);
    if (gate == Gate::Closed)
        flag = false;
    Ext_Check(box, flag);
}

// The sensitivity up-down steps finer near the bottom of its range.
void Set_Sensitiv_Step(Up_Down* u)
{
    if (!u)
        return;
    // The step depends on where the value lies: at 8 it is 2, at 100 it is 10, at 500 it is 50.
    // Each band starts one step past the end of the one before (10 + 2 = 12, 300 + 10 = 310). A
    // value between bands, such as 11 or 305, keeps the step set before.
    const int p = u->Position();
    if (p >= 2 && p <= 10)
        u->Set_Increment(2);
    else if (p >= 12 && p <= 300)
        u->Set_Increment(10);
    else if (p >= 310 && p <= 2000)
        u->Set_Increment(50);
}

void Show_RPM_Signal(Cfg_View& v)
{
    Configuration_Class& c = Configuration;
    Ext_Show_Value(v.UpDown_CFG_RPM_Sensitiv, v.Edit_CFG_RPM_Sensitiv, c.RPM_Sensitiv, 100);
    Ext_Show_Value(v.UpDown_CFG_RPM_Filter, v.Edit_CFG_RPM_Filter, c.RPM_Filter, 10);

    switch (Gate_Of(v.Label_CFG_RPM_AutoFilter, v.CheckBox_CFG_RPM_AutoFilter)) {
    case Gate::Open:
        Ext_Check(v.CheckBox_CFG_RPM_AutoFilter, c.RPM_AutoFilter);
        // The label can be open while the box itself is disabled; then the manual filter controls
        // keep the state they have.
        if (Own_Enabled(v.CheckBox_CFG_RPM_AutoFilter)) {
            // Automatic and manual filter exclude each other: the manual controls are usable only
            // while the automatic one is off.
            Enable_Control(v.Label_CFG_RPM_Filter, !c.RPM_AutoFilter);
            Enable_Control(v.Edit_CFG_RPM_Filter, !c.RPM_AutoFilter);
            Enable_Control(v.UpDown_CFG_RPM_Filter, !c.RPM_AutoFilter);
        }
        break;
    case Gate::Closed:
        Ext_Check(v.CheckBox_CFG_RPM_AutoFilter, false);
        // The field is cleared after the box, so it ends up false whatever a handler of the box
        // did in between.
        c.RPM_AutoFilter = false;
        break;
    case Gate::Unknown:
        break;
    }

    // An open RPM window shows the same settings, so it is brought in line here. Each hook is
    // tested separately because any of them may be unset.
    if (Ask_Hook(View_Steps.RPM_Window_Open, false)) {
        if (View_Steps.RPM_Window_Sensitiv && v.UpDown_CFG_RPM_Sensitiv)
            View_Steps.RPM_Window_Sensitiv(v.UpDown_CFG_RPM_Sensitiv->Increment(),
                                               v.UpDown_CFG_RPM_Sensitiv->Position(),
                                               Ext_Number_Text(c.RPM_Sensitiv / 100.0));
        if (View_Steps.RPM_Window_Filter)
            View_Steps.RPM_Window_Filter(c.RPM_Filter, Ext_Number_Text(c.RPM_Filter / 10.0));
        if (View_Steps.RPM_Window_AutoFilter)
            View_Steps.RPM_Window_AutoFilter(c.RPM_AutoFilter);
    }
    // Needs the value to be on the up-down already, since the step is chosen from its position.
    Set_Sensitiv_Step(v.UpDown_CFG_RPM_Sensitiv);
}

void Show_RPM_Switches(Cfg_View& v)
{
    Configuration_Class& c = Configuration;
    Show_Gated_Flag(c.GP_RPM_Temp, v.Label_CFG_GP_RPM_Temp, v.CheckBox_CFG_GP_RPM_Temp);
    // A null edit leaves the display to the up-down's own associate; the scaled edits are used
    // only where a divisor applies.
    Ext_Show_Value(v.UpDown_CFG_GP_RPM_Petrol, nullptr, c.GP_RPM_Petrol, 1);
    Ext_Show_Value(v.UpDown_CFG_GP_RPM_Gas, nullptr, c.GP_RPM_Gas, 1);
    Ext_Show_Value(v.UpDown_CFG_SaveMap_RPM_From, nullptr, c.SaveMap_RPM_From, 1);
    Ext_Show_Value(v.UpDown_CFG_SaveMap_RPM_To, nullptr, c.SaveMap_RPM_To, 1);
    Ext_Show_Value(v.UpDown_CFG_RPM_CollPress_1, nullptr, c.RPM_CollPress_1, 1);
    Ext_Show_Value(v.UpDown_CFG_RPM_CollPress_2, nullptr, c.RPM_CollPress_2, 1);
    Ext_Show_Value(v.UpDown_CFG_RPM_CollPress_3, nullptr, c.RPM_CollPress_3, 1);
    // These edits have no up-down of their own and repeat the limits of the neighbouring ranges.
    // With limits 1500, 2500 and 3500, 2L shows 1500, 3L shows 2500 and 4R shows 3500. They must
    // be written again whenever a limit changes.
    Ext_Show_Text(v.Edit_CFG_RPM_CollPress_2L, c.RPM_CollPress_1, 1);
    Ext_Show_Text(v.Edit_CFG_RPM_CollPress_3L, c.RPM_CollPress_2, 1);
    Ext_Show_Text(v.Edit_CFG_RPM_CollPress_4R, c.RPM_CollPress_3, 1);
}

void Show_Gas_Type(Cfg_View& v)
{
    Configuration_Class& c = Configuration;
    // Firmware without CNG runs on LPG.
    if (v.RadioButton_CFG_CNG && !Own_Enabled(v.RadioButton_CFG_CNG))
        c.LPG_on = true;
    // The chosen button first: an auto-exclusive button refuses to be
    // unchecked, and checking it clears its sibling.
    QRadioButton* chosen = c.LPG_on ? v.RadioButton_CFG_LPG : v.RadioButton_CFG_CNG;
    // Both pointers may be null on a page without the button; Ext_Check accepts that.
    QRadioButton* other = c.LPG_on ? v.RadioButton_CFG_CNG : v.RadioButton_CFG_LPG;
    Ext_Check(chosen, true);
    Ext_Check(other, false);
    // Taken after the correction above, so a disabled CNG button also disables the variator
    // controls.
    const bool cng = !c.LPG_on;
    Enable_Control(v.CheckBox_CFG_CNG_Variator, cng);
    Enable_Control(v.Label_CFG_CNG_Variator, cng);
    // The field keeps the variator while LPG is shown.
    Ext_Check(v.CheckBox_CFG_CNG_Variator, cng && c.CNG_Variator);
}

// The page's button wins over the record; the fallback counts only when the button is missing.
bool Checked(const QAbstractButton* box, bool fallback)
{
    return box ? box->isChecked() : fallback;
}

void Show_Petrol_Signal(Cfg_View& v)
{
    Configuration_Class& c = Configuration;
    // Both answers can be false: with MonoInject set and no buttons on the page, neither the
    // sequential nor the non-sequential case applies.
    const bool sequential = Checked(v.RadioButton_CFG_SequentInjection, !c.NoSequentInject && !c.MonoInject);
    const bool not_sequential = Checked(v.RadioButton_CFG_NoSequentInjection, c.NoSequentInject && !c.MonoInject);

    switch (Gate_Of(v.Label_CFG_Petrol_Filter_ON, v.CheckBox_CFG_Petrol_Filter_ON)) {
    case Gate::Open:
        Enable_Petrol_Filter(sequential);
        Ext_Check(v.CheckBox_CFG_Petrol_Filter_ON, c.Petrol_Filter_ON);
        // Runs after Enable_Petrol_Filter and therefore has the last word on these two controls:
        // while the stored filter is on, its value can be edited.
        if (c.Petrol_Filter_ON) {
            Enable_Control(v.Edit_CFG_Petrol_Filter, true);
            Enable_Control(v.UpDown_CFG_Petrol_Filter, true);
        }
        break;
    case Gate::Closed:
        c.Petrol_Filter_ON = false;
        break;
    case Gate::Unknown:
        break;
    }
    // The value is shown whatever the gate says. The divisor is 1000, so 1500 appears as 1,5.
    Ext_Show_Value(v.UpDown_CFG_Petrol_Filter, v.Edit_CFG_Petrol_Filter, c.Petrol_Filter, 1000);

    switch (Gate_Of(v.Label_CFG_Petrol_Pass_ON, v.CheckBox_CFG_Petrol_Pass_ON)) {
    case Gate::Open:
        // The counterpart of the filter above: the pass option goes with non-sequential injection,
        // the filter with sequential.
        Enable_Petrol_Pass(not_sequential);
        Ext_Check(v.CheckBox_CFG_Petrol_Pass_ON, c.Petrol_Pass_ON);
        break;
    case Gate::Closed:
        c.Petrol_Pass_ON = false;
        break;
    case Gate::Unknown:
        break;
    }
}

void Show_Options(Cfg_View& v)
{
    Configuration_Class& c = Configuration;
    Ext_Show_Value(v.UpDown_CFG_PG_Preheating, v.Edit_CFG_PG_Preheating, c.PG_Preheating_ms, 1);
    Ext_Show_Value(v.UpDown_CFG_GP_TempVap, nullptr, c.GP_TempVap, 1);

    // Like the gated switch in Show_RPM_Switches, these two may clear their field in the record;
    // the plain Ext_Check calls below only show theirs.
    Show_Gated_Flag(c.Inject_Auto, v.Label_CFG_Inject_Auto, v.CheckBox_CFG_Inject_Auto);
    Ext_Show_Value(v.UpDown_CFG_Inject_Auto, nullptr, c.Inject_AutoTempGas, 1);
    Show_Gated_Flag(c.Auto_Corr_MAP, v.Label_CFG_Auto_Corr_Map, v.CheckBox_CFG_Auto_Corr_Map);

    Ext_Check(v.CheckBox_CFG_GP_Link, c.GP_Link);
    Ext_Check(v.CheckBox_CFG_RPM_Virtual, c.RPM_Virtual);
    Ext_Check(v.CheckBox_CFG_Inject_PMC, c.Inject_PMC);
    Ext_Check(v.CheckBox_CFG_Inject_SC, c.Inject_SC);
    Ext_Check(v.CheckBox_CFG_Inject_Corr, c.Inject_Corr);
    Ext_Show_Value(v.UpDown_CFG_Inject_Corr_Count, nullptr, c.Inject_Corr_Count, 1);
    Ext_Show_Value(v.UpDown_CFG_Inject_Corr_Factor, v.Edit_CFG_Inject_Corr_Factor, c.Inject_Corr_Factor, 100);
    // Called directly because a box that already had the right state emits no signal, and its
    // dependent controls would then keep an outdated state.
    CFG_Enable_Inject_Corr(Checked(v.CheckBox_CFG_Inject_Corr, c.Inject_Corr));

    Ext_Check(v.CheckBox_CFG_PG_Petrol_Valve, c.PG_Petrol_Valve);
    Ext_Check(v.CheckBox_CFG_PG_GAS_Accident, c.PG_GAS_Accident);
    // Reads the check box just set above, so it must stay behind that line.
    CFG_Enable_GAS_Accident_Count();
    Ext_Check(v.CheckBox_CFG_MAZDA_ON_Inject, c.MAZDA_ON_Inject);
    Ext_Show_Value(v.UpDown_CFG_MAZDA_Factor_Inject, v.Edit_CFG_MAZDA_Factor_Inject, c.MAZDA_Factor_Inject, 100);
    Ext_Show_Value(v.UpDown_CFG_GAS_Accident_Count, nullptr, c.GAS_Accident_Count, 1);
    // Tenths: a stored 25 is shown as 2,5.
    Ext_Show_Value(v.UpDown_CFG_GP_Pressure_High, v.Edit_CFG_GP_Pressure_High, c.GP_Pressure_High, 10);
    Ext_Show_Value(v.UpDown_CFG_GP_RPM_Petrol_Idle, nullptr, c.GP_RPM_Petrol_Idle, 1);
    Ext_Check(v.CheckBox_CFG_GP_RPM_Petrol_Idle, c.GP_RPM_Petrol_Idle_ON);
    Ext_Show_Value(v.UpDown_CFG_GP_Cut_Off_Mode_Time, nullptr, c.GP_Cut_Off_Mode_Time, 1);
    Ext_Check(v.CheckBox_CFG_GP_Cut_Off_Mode_Time, c.GP_Cut_Off_Mode_Time_ON);
    Ext_Show_Value(v.UpDown_CFG_Petrol_Filter_Factor, v.Edit_CFG_Petrol_Filter_Factor, c.Petrol_Filter_Factor, 100);
}

}  // namespace

// Fills the page from the record, but not without side effects: closed gates clear fields and a
// disabled CNG button sets LPG_on. Supports and influences are shown first, then the limiters set
// the ranges and show the limited rows again. Each step works on the page's current state, so keep
// the order.
void CFG_Ext_Show()
{
    Cfg_View* v = View_CFG;
    if (!v)
        return;
    Show_RPM_Signal(*v);
    Show_RPM_Switches(*v);
    Show_Gas_Type(*v);
    CFG_Ext_Show_Supports();
    CFG_Ext_Show_Influences();
    CFG_Limit_Infl_CollPress_S();
    CFG_Limit_Infl_CollPress_B();
    CFG_Limit_Infl_DiffPress_S();
    CFG_Limit_Infl_DiffPress_B();
    // Comes before Show_Petrol_Signal, which reads the enabled state of the filter's label or box
    // to decide whether the stored flag survives.
    Allow_Petrol_Filter();
    Show_Petrol_Signal(*v);
    Show_Options(*v);
}

void CFG_Ext_Show_Supports()
{
    Cfg_View* v = View_CFG;
    if (!v)
        return;
    const Configuration_Class& c = Configuration;
    Ext_Show_Value(v->UpDown_CFG_Supp_CollPress, v->Edit_CFG_Supp_CollPress, c.Supp_CollPress, 100);
    Ext_Show_Value(v->UpDown_CFG_Supp_DiffPress, v->Edit_CFG_Supp_DiffPress, c.Supp_DiffPress, 100);
    Ext_Show_Value(v->UpDown_CFG_Supp_TempGas, nullptr, c.Supp_TempGas, 1);
    // The up-down takes the raw value without an edit; the volt text below depends on the gas and
    // lambda type and cannot be expressed by a divisor.
    Ext_Show_Value(v->UpDown_CFG_Supp_Lambda, nullptr, c.Supp_Lambda, 1);
    if (v->Edit_CFG_Supp_Lambda)
        v->Edit_CFG_Supp_Lambda->setText(Supp_Lambda_Text(c.Supp_Lambda));
}

void CFG_Ext_Show_Influences()
{
    Cfg_View* v = View_CFG;
    if (!v)
        return;
    const Configuration_Class& c = Configuration;
    // The common up-down has no field in the record. It starts at 20, the value that
    // CFG_Default_Infl_CollPress also uses.
    if (v->UpDown_CFG_Infl_CollPress)
        v->UpDown_CFG_Infl_CollPress->Set_Position(20);
    // The values are copied into the table before any control is touched, so a handler that runs
    // while one row is shown cannot alter what the later rows show.
    const std::pair<int, std::pair<Up_Down*, QLineEdit*>> rows[] = {
        {c.Infl_CollPress_B0, {v->UpDown_CFG_Infl_CollPress_B0, v->Edit_CFG_Infl_CollPress_B0}},
        {c.Infl_CollPress_S0, {v->UpDown_CFG_Infl_CollPress_S0, v->Edit_CFG_Infl_CollPress_S0}},
        {c.Infl_CollPress_B1, {v->UpDown_CFG_Infl_CollPress_B1, v->Edit_CFG_Infl_CollPress_B1}},
        {c.Infl_CollPress_S1, {v->UpDown_CFG_Infl_CollPress_S1, v->Edit_CFG_Infl_CollPress_S1}},
        {c.Infl_CollPress_B2, {v->UpDown_CFG_Infl_CollPress_B2, v->Edit_CFG_Infl_CollPress_B2}},
        {c.Infl_CollPress_S2, {v->UpDown_CFG_Infl_CollPress_S2, v->Edit_CFG_Infl_CollPress_S2}},
        {c.Infl_CollPress_B3, {v->UpDown_CFG_Infl_CollPress_B3, v->Edit_CFG_Infl_CollPress_B3}},
        {c.Infl_CollPress_S3, {v->UpDown_CFG_Infl_CollPress_S3, v->Edit_CFG_Infl_CollPress_S3}},
        {c.Infl_DiffPress_B, {v->UpDown_CFG_Infl_DiffPress_B, v->Edit_CFG_Infl_DiffPress_B}},
        {c.Infl_DiffPress_S, {v->UpDown_CFG_Infl_DiffPress_S, v->Edit_CFG_Infl_DiffPress_S}},
        {c.Infl_TempGas_B, {v->UpDown_CFG_Infl_TempGas_B, v->Edit_CFG_Infl_TempGas_B}},
        {c.Infl_TempGas_S, {v->UpDown_CFG_Infl_TempGas_S, v->Edit_CFG_Infl_TempGas_S}},
        {c.Infl_Lambda, {v->UpDown_CFG_Infl_Lambda, v->Edit_CFG_Infl_Lambda}},
    };
    // One divisor serves the whole table because these influences are all kept in hundredths: -35
    // shows as -0,35.
    for (const auto& [value, controls] : rows)
        Ext_Show_Value(controls.first, controls.second, value, 100);
}

// Switches only the enabled state; no value in the record or on the page is changed.
void CFG_Enable_RPM_Signal(bool on)
{
    Cfg_View* v = View_CFG;
    if (!v)
        return;
    QWidget* controls[] = {
        v->Label_CFG_RPM_Sensitiv,     v->Edit_CFG_RPM_Sensitiv,      v->UpDown_CFG_RPM_Sensitiv,
        v->CheckBox_CFG_GP_RPM_Temp,   v->Label_CFG_GP_RPM_Temp,      v->Label_CFG_GP_RPM_Gas,
        v->Edit_CFG_GP_RPM_Gas,        v->UpDown_CFG_GP_RPM_Gas,      v->Label_CFG_GP_RPM_Petrol,
        v->Edit_CFG_GP_RPM_Petrol,     v->UpDown_CFG_GP_RPM_Petrol,   v->Label_CFG_Infl_RPM,
        v->GroupBox_CFG_CollPress_RPM_S, v->GroupBox_CFG_CollPress_RPM_B,
        v->UpDown_CFG_RPM_CollPress_1, v->UpDown_CFG_RPM_CollPress_2, v->UpDown_CFG_RPM_CollPress_3,
        v->Edit_CFG_RPM_CollPress_1R,  v->Edit_CFG_RPM_CollPress_2L,  v->Edit_CFG_RPM_CollPress_2R,
        v->Edit_CFG_RPM_CollPress_3L,  v->Edit_CFG_RPM_CollPress_3R,  v->Edit_CFG_RPM_CollPress_4R,
        v->Label_CFG_RPM_CollPress_1p, v->Label_CFG_RPM_CollPress_2p,
        // Range 0 stays editable: it is the speed range without a lower bound.
        v->Edit_CFG_Infl_CollPress_S1, v->UpDown_CFG_Infl_CollPress_S1,
        v->Edit_CFG_Infl_CollPress_S2, v->UpDown_CFG_Infl_CollPress_S2,
        v->Edit_CFG_Infl_CollPress_S3, v->UpDown_CFG_Infl_CollPress_S3,
        v->Edit_CFG_Infl_CollPress_B1, v->UpDown_CFG_Infl_CollPress_B1,
        v->Edit_CFG_Infl_CollPress_B2, v->UpDown_CFG_Infl_CollPress_B2,
        v->Edit_CFG_Infl_CollPress_B3, v->UpDown_CFG_Infl_CollPress_B3,
        v->Button_CFG_RPM_set,
    };
    for (QWidget* control : controls)
        Enable_Control(control, on);
    // A virtual RPM signal needs no filter; the installer keeps them together.
    const bool filter = Current_Profile().RPM_Filter_Follows_Signal ? on : !on;
    // If the profile lets the filter follow the signal, on = false disables it; otherwise on =
    // false enables it. Show_RPM_Signal sets the same three controls from RPM_AutoFilter, so
    // whichever runs last decides.
    Enable_Control(v->Label_CFG_RPM_Filter, filter);
    Enable_Control(v->Edit_CFG_RPM_Filter, filter);
    Enable_Control(v->UpDown_CFG_RPM_Filter, filter);
}

// Takes no argument and reads the page instead, so it has to be called again after the box or the
// firmware gate changes. Without the box the count is disabled.
void CFG_Enable_GAS_Accident_Count()
{
    Cfg_View* v = View_CFG;
    if (!v)
        return;
    // The count of emergency starts means something only while they are
    // allowed and the firmware keeps the counter.
    const bool on = v->CheckBox_CFG_PG_GAS_Accident && v->CheckBox_CFG_PG_GAS_Accident->isChecked()
                    && Own_Enabled(v->Label_CFG_GAS_Accident_Current);
    // The element type is spelled out because the three pointers have different widget types, from
    // which no common list type could be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{v->Label_CFG_GAS_Accident_Count,
                                                            v->Edit_CFG_GAS_Accident_Count,
                                                            v->UpDown_CFG_GAS_Accident_Count})
        Enable_Control(control, on);
}

// The caller supplies the state, so this also works on a page without the check box, where
// Show_Options passes the record's flag.
void CFG_Enable_Inject_Corr(bool on)
{
    Cfg_View* v = View_CFG;
    if (!v)
        return;
    QWidget* controls[] = {
        v->Label_CFG_Inject_Corr_Count,  v->Edit_CFG_Inject_Corr_Count,  v->UpDown_CFG_Inject_Corr_Count,
        v->Label_CFG_Inject_Corr_Factor, v->Edit_CFG_Inject_Corr_Factor, v->UpDown_CFG_Inject_Corr_Factor,
    };
    for (QWidget* control : controls)
        Enable_Control(control, on);
}
