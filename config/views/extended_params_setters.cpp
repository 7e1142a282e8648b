// The setters the Configuration page's handlers call after a control moved,
// in the order store, show, limit, mark the code, recolour; and the bulk
// setters behind the influence buttons, which go through the same setters.
#include <QCheckBox>
#include <QLineEdit>

#include "record/configuration_record.h"
#include "config/extended_params.h"
#include "config/views/configuration_show.h"
#include "config/views/extended_params_page.h"
#include "config/param_change.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/view_steps.h"
#include "link/link_state.h"
#include "platform/views/vcl_controls.h"

namespace {

using C = Configuration_Class;

// An influence or support: the field, its up-down and the edit that shows it
// scaled (null where the up-down's associate shows it).
struct Value_Control {
    int C::*Field;
    Up_Down* Cfg_View::*Up_Down_Member;
    QLineEdit* Cfg_View::*Edit_Member;
    // Stored units per displayed unit: with 100 a field value of 20 is shown as 0,2.
    int Divisor;
};

// Null when there is no page or the page lacks the control; Move takes that as the sign to write
// the record directly.
Up_Down* Up_Down_Of(const Value_Control& vc)
{
    return View_CFG ? View_CFG->*vc.Up_Down_Member : nullptr;
}

// Store the up-down's position and show it; without the up-down nothing moved.
void Store_And_Show(const Value_Control& vc)
{
    Cfg_View* v = View_CFG;
    if (!v)
        return;
    Configuration_Class& c = Configuration;
    // The field is its own fallback, so a missing up-down leaves the stored value unchanged.
    c.*vc.Field = Ext_Position(v->*vc.Up_Down_Member, c.*vc.Field);
    // This tests whether the table names an edit at all. The widget behind it may still be null,
    // which Ext_Show_Text accepts. The text comes from the record, after the store, so both agree.
    if (vc.Edit_Member)
        Ext_Show_Text(v->*vc.Edit_Member, c.*vc.Field, vc.Divisor);
}

// Last step of a setter: the record must already hold the new value when the code is marked. The
// RPM signal setters pass false and skip the recolouring.
void Finish(std::uint8_t code, bool recolour = true)
{
    Parameter_Changed(code);
    if (recolour)
        Ext_Mark_Changed();
}

// The index in this table is also the offset from Code_Infl_CollPress_S0, and the setter list in
// CFG_Set_Infl_CollPress_All uses it too. Reordering the rows would mark the wrong code.
constexpr Value_Control Infl_S[] = {
    {&C::Infl_CollPress_S0, &Cfg_View::UpDown_CFG_Infl_CollPress_S0, &Cfg_View::Edit_CFG_Infl_CollPress_S0, 100},
    {&C::Infl_CollPress_S1, &Cfg_View::UpDown_CFG_Infl_CollPress_S1, &Cfg_View::Edit_CFG_Infl_CollPress_S1, 100},
    {&C::Infl_CollPress_S2, &Cfg_View::UpDown_CFG_Infl_CollPress_S2, &Cfg_View::Edit_CFG_Infl_CollPress_S2, 100},
    {&C::Infl_CollPress_S3, &Cfg_View::UpDown_CFG_Infl_CollPress_S3, &Cfg_View::Edit_CFG_Infl_CollPress_S3, 100},
};
// Same rule as for Infl_S, with Code_Infl_CollPress_B0 as the base.
constexpr Value_Control Infl_B[] = {
    {&C::Infl_CollPress_B0, &Cfg_View::UpDown_CFG_Infl_CollPress_B0, &Cfg_View::Edit_CFG_Infl_CollPress_B0, 100},
    {&C::Infl_CollPress_B1, &Cfg_View::UpDown_CFG_Infl_CollPress_B1, &Cfg_View::Edit_CFG_Infl_CollPress_B1, 100},
    {&C::Infl_CollPress_B2, &Cfg_View::UpDown_CFG_Infl_CollPress_B2, &Cfg_View::Edit_CFG_Infl_CollPress_B2, 100},
    {&C::Infl_CollPress_B3, &Cfg_View::UpDown_CFG_Infl_CollPress_B3, &Cfg_View::Edit_CFG_Infl_CollPress_B3, 100},
};
constexpr Value_Control Supp_CollPress{&C::Supp_CollPress, &Cfg_View::UpDown_CFG_Supp_CollPress,
                                       &Cfg_View::Edit_CFG_Supp_CollPress, 100};
constexpr Value_Control Supp_DiffPress{&C::Supp_DiffPress, &Cfg_View::UpDown_CFG_Supp_DiffPress,
                                       &Cfg_View::Edit_CFG_Supp_DiffPress, 100};
constexpr Value_Control Infl_DiffPress_S{&C::Infl_DiffPress_S, &Cfg_View::UpDown_CFG_Infl_DiffPress_S,
                                         &Cfg_View::Edit_CFG_Infl_DiffPress_S, 100};
constexpr Value_Control Infl_DiffPress_B{&C::Infl_DiffPress_B, &Cfg_View::UpDown_CFG_Infl_DiffPress_B,
                                         &Cfg_View::Edit_CFG_Infl_DiffPress_B, 100};
constexpr Value_Control Supp_TempGas{&C::Supp_TempGas, &Cfg_View::UpDown_CFG_Supp_TempGas, nullptr, 1};
constexpr Value_Control Infl_TempGas_S{&C::Infl_TempGas_S, &Cfg_View::UpDown_CFG_Infl_TempGas_S,
                                       &Cfg_View::Edit_CFG_Infl_TempGas_S, 100};
constexpr Value_Control Infl_TempGas_B{&C::Infl_TempGas_B, &Cfg_View::UpDown_CFG_Infl_TempGas_B,
                                       &Cfg_View::Edit_CFG_Infl_TempGas_B, 100};
// No edit is named because this text has no fixed divisor; CFG_Supp_Lambda_Changed writes it
// through Supp_Lambda_Text.
constexpr Value_Control Supp_Lambda{&C::Supp_Lambda, &Cfg_View::UpDown_CFG_Supp_Lambda, nullptr, 1};
constexpr Value_Control Infl_Lambda{&C::Infl_Lambda, &Cfg_View::UpDown_CFG_Infl_Lambda,
                                    &Cfg_View::Edit_CFG_Infl_Lambda, 100};
constexpr Value_Control RPM_Sensitiv{&C::RPM_Sensitiv, &Cfg_View::UpDown_CFG_RPM_Sensitiv,
                                     &Cfg_View::Edit_CFG_RPM_Sensitiv, 100};
constexpr Value_Control RPM_Filter{&C::RPM_Filter, &Cfg_View::UpDown_CFG_RPM_Filter, &Cfg_View::Edit_CFG_RPM_Filter,
                                   10};
// Up-downs whose associate shows the value.
constexpr Value_Control GP_RPM_Petrol{&C::GP_RPM_Petrol, &Cfg_View::UpDown_CFG_GP_RPM_Petrol, nullptr, 1};
constexpr Value_Control GP_RPM_Gas{&C::GP_RPM_Gas, &Cfg_View::UpDown_CFG_GP_RPM_Gas, nullptr, 1};
constexpr Value_Control PG_RPM{&C::PG_RPM, &Cfg_View::UpDown_CFG_PG_RPM, nullptr, 1};
constexpr Value_Control GP_RPM_Petrol_Idle{&C::GP_RPM_Petrol_Idle, &Cfg_View::UpDown_CFG_GP_RPM_Petrol_Idle, nullptr,
                                           1};
constexpr Value_Control SaveMap_RPM_From{&C::SaveMap_RPM_From, &Cfg_View::UpDown_CFG_SaveMap_RPM_From, nullptr, 1};
constexpr Value_Control SaveMap_RPM_To{&C::SaveMap_RPM_To, &Cfg_View::UpDown_CFG_SaveMap_RPM_To, nullptr, 1};
constexpr Value_Control RPM_CollPress[] = {
    {&C::RPM_CollPress_1, &Cfg_View::UpDown_CFG_RPM_CollPress_1, nullptr, 1},
    {&C::RPM_CollPress_2, &Cfg_View::UpDown_CFG_RPM_CollPress_2, nullptr, 1},
    {&C::RPM_CollPress_3, &Cfg_View::UpDown_CFG_RPM_CollPress_3, nullptr, 1},
};

// Storing comes before limiting because the limiter shows the whole row from the record; the other
// way round it would put the old value back on the page. The code is computed, so k = 2 marks
// Code_Infl_CollPress_S0 + 2, which requires consecutive codes for the row.
void Infl_CollPress_S_Changed(int k)
{
    Store_And_Show(Infl_S[k]);
    CFG_Limit_Infl_CollPress_S();
    Finish(static_cast<std::uint8_t>(Code_Infl_CollPress_S0 + k));
}

void Infl_CollPress_B_Changed(int k)
{
    Store_And_Show(Infl_B[k]);
    CFG_Limit_Infl_CollPress_B();
    Finish(static_cast<std::uint8_t>(Code_Infl_CollPress_B0 + k));
}

// The hook may be unset, so it is tested before it is called; unset counts as closed.
bool RPM_Window_Open()
{
    return View_Steps.RPM_Window_Open && View_Steps.RPM_Window_Open();
}

// A bulk setter moves the up-down as the user would, then runs its setter.
// Without the up-down (a window that lacks it) the value goes straight into
// the record, so the setter still limits, marks and recolours it.
void Move(const Value_Control& vc, int value, void (*setter)())
{
    // The setter reads the position back from the up-down, so what is stored is what the control
    // holds after Set_Position, not necessarily the value passed in.
    if (Up_Down* u = Up_Down_Of(vc))
        u->Set_Position(value);
    else
        Configuration.*vc.Field = value;
    setter();
}

// A chain-family influence: the up-down moves, then its setter of the base
// configuration stores, shows and marks it.
void Move_Base(Up_Down* Cfg_View::*member, int C::*field, int value, void (*setter)())
{
    // Does the same as Move, but takes the two members separately because these controls have no
    // Value_Control entry.
    Up_Down* u = View_CFG ? View_CFG->*member : nullptr;
    if (u)
        u->Set_Position(value);
    else
        Configuration.*field = value;
    setter();
}

}  // namespace

// The support bears on the limits of both influence rows, so both limiters run after the store and
// before the code is marked.
void CFG_Supp_CollPress_Changed()
{
    Store_And_Show(Supp_CollPress);
    CFG_Limit_Infl_CollPress_S();
    CFG_Limit_Infl_CollPress_B();
    Finish(Code_Supp_CollPress);
}

// These wrappers take no argument so that they fit the void (*)() setters of Move and the tables
// of the bulk setter.
void CFG_Infl_CollPress_S0_Changed() { Infl_CollPress_S_Changed(0); }
void CFG_Infl_CollPress_S1_Changed() { Infl_CollPress_S_Changed(1); }
void CFG_Infl_CollPress_S2_Changed() { Infl_CollPress_S_Changed(2); }
void CFG_Infl_CollPress_S3_Changed() { Infl_CollPress_S_Changed(3); }
void CFG_Infl_CollPress_B0_Changed() { Infl_CollPress_B_Changed(0); }
void CFG_Infl_CollPress_B1_Changed() { Infl_CollPress_B_Changed(1); }
void CFG_Infl_CollPress_B2_Changed() { Infl_CollPress_B_Changed(2); }
void CFG_Infl_CollPress_B3_Changed() { Infl_CollPress_B_Changed(3); }

// One support serves both differential-pressure influences, so a change limits S as well as B.
void CFG_Supp_DiffPress_Changed()
{
    Store_And_Show(Supp_DiffPress);
    CFG_Limit_Infl_DiffPress_S();
    CFG_Limit_Infl_DiffPress_B();
    Finish(Code_Supp_DiffPress);
}

// A change of the influence itself limits only its own side; B is left alone.
void CFG_Infl_DiffPress_S_Changed()
{
    Store_And_Show(Infl_DiffPress_S);
    CFG_Limit_Infl_DiffPress_S();
    Finish(Code_Infl_DiffPress_S);
}

void CFG_Infl_DiffPress_B_Changed()
{
    Store_And_Show(Infl_DiffPress_B);
    CFG_Limit_Infl_DiffPress_B();
    Finish(Code_Infl_DiffPress_B);
}

// This is the place where the gas-temperature influences get their limits, so a new way of
// changing Supp_TempGas must come through here or call both limiters itself.
void CFG_Supp_TempGas_Changed()
{
    Store_And_Show(Supp_TempGas);
    CFG_Limit_Infl_TempGas_S();
    CFG_Limit_Infl_TempGas_B();
    Finish(Code_Supp_TempGas);
}

// The gas-temperature influences are limited when their support changes only.
void CFG_Infl_TempGas_S_Changed()
{
    Store_And_Show(Infl_TempGas_S);
    Finish(Code_Infl_TempGas_S);
}

void CFG_Infl_TempGas_B_Changed()
{
    Store_And_Show(Infl_TempGas_B);
    Finish(Code_Infl_TempGas_B);
}

void CFG_Supp_Lambda_Changed()
{
    Store_And_Show(Supp_Lambda);
    // The up-down shows the raw number and this edit the volts, whose scale depends on CNG_On and
    // the lambda type.
    if (View_CFG && View_CFG->Edit_CFG_Supp_Lambda)
        View_CFG->Edit_CFG_Supp_Lambda->setText(Supp_Lambda_Text(Configuration.Supp_Lambda));
    // Only the supply-voltage support limits its influence.
    if (CNG_On)
        CFG_Limit_Infl_Lambda();
    Finish(Code_Supp_Lambda);
}

// The limiter runs under the same CNG_On condition as for the support; otherwise the value is
// stored and marked without it.
void CFG_Infl_Lambda_Changed()
{
    Store_And_Show(Infl_Lambda);
    if (CNG_On)
        CFG_Limit_Infl_Lambda();
    Finish(Code_Infl_Lambda);
}

void CFG_RPM_Sensitiv_Changed()
{
    Store_And_Show(RPM_Sensitiv);
    const Configuration_Class& c = Configuration;
    Up_Down* u = Up_Down_Of(RPM_Sensitiv);
    // The RPM window gets the step and position from the control and the scaled text from the
    // record. Without the up-down there is no step to pass on, so the call is skipped.
    if (u && RPM_Window_Open() && View_Steps.RPM_Window_Sensitiv)
        View_Steps.RPM_Window_Sensitiv(u->Increment(), u->Position(), Ext_Number_Text(c.RPM_Sensitiv / 100.0));
    Finish(Code_RPM_Sensitiv, false);
}

void CFG_RPM_Filter_Changed()
{
    Store_And_Show(RPM_Filter);
    const Configuration_Class& c = Configuration;
    // Unlike the sensitivity, the filter is passed from the record alone, so the window is updated
    // even if the page has no up-down. A filter of 15 arrives with the text 1,5.
    if (RPM_Window_Open() && View_Steps.RPM_Window_Filter)
        View_Steps.RPM_Window_Filter(c.RPM_Filter, Ext_Number_Text(c.RPM_Filter / 10.0));
    Finish(Code_RPM_Filter, false);
}

// Both speeds share one code, so whichever of them moved, both are stored before it is marked.
void CFG_GP_RPM_Changed()
{
    Store_And_Show(GP_RPM_Petrol);
    Store_And_Show(GP_RPM_Gas);
    Finish(Code_GP_RPM);
}

void CFG_PG_RPM_Changed()
{
    Store_And_Show(PG_RPM);
    // The idle speed is stored even if its switch is off; the switch only decides which code is
    // marked.
    Store_And_Show(GP_RPM_Petrol_Idle);
    // The idle switch travels with the switch speed once the firmware has it.
    const QCheckBox* idle_box = View_CFG ? View_CFG->CheckBox_CFG_GP_RPM_Petrol_Idle : nullptr;
    // Both conditions are needed: a flag that is set while its check box is disabled still gives
    // Code_PG_RPM.
    const bool idle = Configuration.GP_RPM_Petrol_Idle_ON && Own_Enabled(idle_box);
    Finish(idle ? Code_PG_RPM_Idle : Code_PG_RPM);
}

void CFG_SaveMap_RPM_Changed()
{
    Store_And_Show(SaveMap_RPM_From);
    Store_And_Show(SaveMap_RPM_To);
    Finish(Code_SaveMap_RPM);
}

// The three speeds share one code, so they are all stored before the single mark.
void CFG_RPM_CollPress_Changed()
{
    for (const Value_Control& vc : RPM_CollPress)
        Store_And_Show(vc);
    Finish(Code_RPM_CollPress);
}

// The common up-down shows 20 as 0,2 and then the same number goes to the eight single influences.
// Without a page only the record changes.
void CFG_Default_Infl_CollPress()
{
    if (Cfg_View* v = View_CFG)
        Ext_Show_Value(v->UpDown_CFG_Infl_CollPress, v->Edit_CFG_Infl_CollPress, 20, 100);
    CFG_Set_Infl_CollPress_All(20);
}

// The value is in hundredths. Each of the eight moves runs a complete setter, so each marks its
// own code and recolours.
void CFG_Set_Infl_CollPress_All(std::int16_t value)
{
    // The position in these lists must match Infl_S and Infl_B: Move pairs entry k of the table
    // with setter k, and a mismatch would move one control and store another.
    static void (*const s_setters[])() = {CFG_Infl_CollPress_S0_Changed, CFG_Infl_CollPress_S1_Changed,
                                          CFG_Infl_CollPress_S2_Changed, CFG_Infl_CollPress_S3_Changed};
    static void (*const b_setters[])() = {CFG_Infl_CollPress_B0_Changed, CFG_Infl_CollPress_B1_Changed,
                                          CFG_Infl_CollPress_B2_Changed, CFG_Infl_CollPress_B3_Changed};
    // One at a time: each setter's limiter shows the whole row from the record.
    for (int k = 0; k < 4; ++k)
        Move(Infl_S[k], value, s_setters[k]);
    for (int k = 0; k < 4; ++k)
        Move(Infl_B[k], value, b_setters[k]);
}

namespace {

// CFG_Default_Influences fills this by position, so the order of the fields matters. The first
// five are extended parameters, the Base_ ones belong to the base configuration.
struct Influence_Values {
    int DiffPress_S, DiffPress_B, TempGas_S, TempGas_B, Lambda;
    int Base_DiffPress, Base_CollPress, Base_CollPress_Big, Base_TempGas, Base_Lambda;
};

void Set_Influences(const Influence_Values& iv)
{
    Move(Infl_DiffPress_S, iv.DiffPress_S, CFG_Infl_DiffPress_S_Changed);
    Move(Infl_DiffPress_B, iv.DiffPress_B, CFG_Infl_DiffPress_B_Changed);
    Move(Infl_TempGas_S, iv.TempGas_S, CFG_Infl_TempGas_S_Changed);
    Move(Infl_TempGas_B, iv.TempGas_B, CFG_Infl_TempGas_B_Changed);
    Move(Infl_Lambda, iv.Lambda, CFG_Infl_Lambda_Changed);
    // From here the base configuration's influences follow, each through its own setter, in the
    // same way as the extended ones above.
    Move_Base(&Cfg_View::UpDown_CFG_Influence_DifferentPressure, &C::Inf_Diff_Press, iv.Base_DiffPress,
              CFG_Influence_DifferentPressure_Changed);
    Move_Base(&Cfg_View::UpDown_CFG_Influence_CollectorPressure, &C::Inf_Coll_Press, iv.Base_CollPress,
              CFG_Influence_CollectorPressure_Changed);
    Move_Base(&Cfg_View::UpDown_CFG_Influence_CollectorPressure_Big, &C::Inf_Coll_Press_Big,
              iv.Base_CollPress_Big, CFG_Influence_CollectorPressure_Big_Changed);
    Move_Base(&Cfg_View::UpDown_CFG_Influence_TempGas, &C::Inf_Temp_Gas, iv.Base_TempGas,
              CFG_Influence_TempGas_Changed);
    Move_Base(&Cfg_View::UpDown_CFG_Influence_Lambda, &C::Inf_Lambda, iv.Base_Lambda,
              CFG_Influence_Lambda_Changed);
    // A last recolouring after the base setters makes the marks reflect the final record.
    Ext_Mark_Changed();
}

}  // namespace

// The empty braces set all ten values to 0. The collector-pressure rows S0 to B3 are not part of
// this set and keep their values.
void CFG_Clear_Influences()
{
    Set_Influences(Influence_Values{});
}

void CFG_Default_Influences()
{
    // In field order: 0,5 and 0,3 for differential pressure, 0,1 twice for gas temperature, then
    // lambda with 0,5 on CNG and 0 otherwise; the base values are 30, 20, 20, 10 and 0. The
    // collector-pressure rows have their own default in CFG_Default_Infl_CollPress.
    Set_Influences(Influence_Values{50, 30, 10, 10, CNG_On ? 50 : 0, 30, 20, 20, 10, 0});
}
