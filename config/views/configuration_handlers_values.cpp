// The Configuration page's value rows: up-downs, value edits and check boxes
// that store into Configuration and mark their parameter code, the rules that
// keep pairs and chains apart, and the arrow keys of the value edits.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "config/configuration_defaults.h"
#include "record/configuration_record.h"
#include "config/extended_params.h"
#include "config/param_change.h"
#include "config/views/configuration_handlers.h"
#include "config/views/configuration_handlers_parts.h"
#include "config/views/configuration_page.h"
#include "config/views/configuration_show.h"
#include "config/views/extended_params_page.h"
#include "frame/frame_state.h"
#include "frame/user_message.h"
#include "frame/views/handler_families.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/gen_page.h"
#include "frame/view_steps.h"
#include "link/calc_unit.h"
#include "link/link_state.h"
#include "link/value_codecs.h"
#include "config/views/firmware_gates_view.h"
#include "platform/views/vcl_controls.h"
#include "config/calibration_chart.h"

namespace cfg_handlers {

// Common last step of the handlers that write Configuration themselves. The field has to be stored
// before this runs, because the recolouring compares the record with its defaults. Reporting the
// parameter and recolouring the page are independent, so a row may do either one alone.
void Mark(std::uint8_t code, bool recolour)
{
    // Code 0 stands for "nothing to report": rows without a parameter code and rows whose gate is
    // closed both come through here with 0 and may still recolour.
    if (code != 0)
        Parameter_Changed(code);
    if (recolour)
        Configuration_Mark_Changed();
}

void On_Check(QCheckBox* box, std::function<void(bool)> handler)
{
    // toggled fires on every change of state, whether from a click or from code, so these handlers
    // also run when the page is filled. Unlike On_Change there is no Controls_Ready test here; a
    // handler that must stay quiet during filling tests it itself.
    if (box)
        QObject::connect(box, &QCheckBox::toggled, box, std::move(handler));
}

void On_Radio(QRadioButton* radio, std::function<void()> handler)
{
    if (radio)
        QObject::connect(radio, &QRadioButton::toggled, radio, [h = std::move(handler)](bool on) {
            // Switching between two radio buttons fires toggled on both, once for the one going
            // off and once for the one going on. Acting on the second only keeps the store and the
            // mark to one per choice.
            if (on)
                h();
        });
}

void On_Click(Up_Down* up_down, std::function<void(Up_Down_Button)> handler)
{
    // This is an assignment, not a connection: an up-down holds one click handler, and binding it
    // again replaces the former one.
    if (up_down)
        up_down->OnClick = std::move(handler);
}

// While the page is being filled the record is the source: an edit's text
// written then is not stored back (a range narrowed by the firmware gates
// would otherwise clamp a value from a file, e.g. 8 cylinders to 4).
void On_Change(QLineEdit* edit, std::function<void()> handler)
{
    if (edit)
        QObject::connect(edit, &QLineEdit::textChanged, edit, [h = std::move(handler)](const QString&) {
            // The flag is read when the text changes, not when the handler is bound, so binding
            // may take place before the page is filled.
            if (Controls_Ready)
                h();
        });
}

}  // namespace cfg_handlers

using namespace cfg_handlers;

namespace {

using C = Configuration_Class;
using V = Cfg_View;

constexpr std::uint8_t Code_Early_Options = '\\';  // 92: the flag word of the early options

// ---- rows that store an up-down's position ----

enum class Recolour { Yes, No };

// One row describes one up-down through pointers to members, so the constant table needs no live
// page and is applied to the view at binding time. The record receives the raw position and only
// the edit is scaled: position 125 with Divisor 100 is stored as 125 and shown as 1.25.
struct Up_Down_Row {
    Up_Down* V::*Up_Down_Member;
    QLineEdit* V::*Scaled_Edit;  // shows position / Divisor; null: the associate shows it
    int Divisor;
    int C::*Field;
    std::uint8_t Code;           // 0: stored only
    Recolour Mark_Page;
    QCheckBox* V::*Send_Gate;    // marked only while this box is enabled (the firmware has the code)
};

// Several values share one code: 0xA3 also belongs to Inject_Corr_Count, 0xA4 to
// GAS_Accident_Count and 0xA7 to GP_Cut_Off_Mode_Time in the edit rows below. The rows with
// Recolour::No have no entry in the marks table, so a new colour pass would change nothing for
// them.
const Up_Down_Row Up_Down_Rows[] = {
    {&V::UpDown_CFG_PG_Preheating, nullptr, 1, &C::PG_Preheating_ms, 0x9B, Recolour::Yes, nullptr},
    {&V::UpDown_CFG_Inject_Auto, nullptr, 1, &C::Inject_AutoTempGas, 0x9E, Recolour::Yes, nullptr},
    {&V::UpDown_CFG_Inject_Corr_Factor, &V::Edit_CFG_Inject_Corr_Factor, 100, &C::Inject_Corr_Factor, 0xA3,
     Recolour::Yes, nullptr},
    {&V::UpDown_CFG_Petrol_Filter, &V::Edit_CFG_Petrol_Filter, 1000, &C::Petrol_Filter, 'Y', Recolour::No, nullptr},
    {&V::UpDown_CFG_Petrol_Filter_Factor, &V::Edit_CFG_Petrol_Filter_Factor, 100, &C::Petrol_Filter_Factor, 0xA7,
     Recolour::Yes, &V::CheckBox_CFG_Petrol_Filter_ON},
    {&V::UpDown_CFG_MAZDA_Factor_Inject, &V::Edit_CFG_MAZDA_Factor_Inject, 100, &C::MAZDA_Factor_Inject, 0xA4,
     Recolour::Yes, &V::CheckBox_CFG_MAZDA_ON_Inject},
    {&V::UpDown_CFG_Inject_PWM_Accelerator, nullptr, 1, &C::Inject_Accelerator, 0, Recolour::No, nullptr},
};

// ---- value edits whose change handler reads the number the up-down wrote ----

struct Edit_Row {
    QLineEdit* V::*Edit_Member;
    int C::*Field;
    std::uint8_t Code;
    // A closed gate holds back the code only; the number typed is still stored in the record.
    QCheckBox* V::*Send_Gate;
};

const Edit_Row Edit_Rows[] = {
    {&V::Edit_CFG_PG_Delay, &C::PG_Delay, Code_Early_Options, nullptr},
    // 0xA4 also carries the Mazda factor: the firmware has it where that box is enabled.
    {&V::Edit_CFG_GAS_Accident_Count, &C::GAS_Accident_Count, 0xA4, &V::CheckBox_CFG_MAZDA_ON_Inject},
    {&V::Edit_CFG_GP_Cut_Off_Mode_Time, &C::GP_Cut_Off_Mode_Time, 0xA7, &V::CheckBox_CFG_GP_Cut_Off_Mode_Time},
    {&V::Edit_CFG_Inject_Range, &C::Inject_Range, 'G', nullptr},
    {&V::Edit_CFG_Inject_Corr_Count, &C::Inject_Corr_Count, 0xA3, nullptr},
};

// A row without a gate is always open. Otherwise the box's own enabled state decides, not whether
// it is checked.
bool Gate_Open(const V& v, QCheckBox* V::*gate)
{
    return !gate || Own_Enabled(v.*gate);
}

// ---- check boxes that store their state ----

struct Check_Row {
    QCheckBox* V::*Box;
    bool C::*Field;
    std::uint8_t Code;
    Recolour Mark_Page;
    // Runs after the field is stored and before Mark. The order matters both ways: a helper that
    // takes no argument can find the new state in the record, and the colour pass, which skips
    // disabled controls, sees the enabling already done.
    void (*Before_Mark)(V& v, bool checked);  // what the row does besides storing
};

// The arguments go unused; the signature is only there to fit Before_Mark.
void GAS_Accident_Count_Enable(V&, bool)
{
    CFG_Enable_GAS_Accident_Count();
}

void Inject_Auto_Enable(V&, bool checked)
{
    Enable_Inject_AutoTempGas(checked);
}

void Inject_Corr_Enable(V&, bool checked)
{
    CFG_Enable_Inject_Corr(checked);
}

void Petrol_Filter_Enable(V& v, bool checked)
{
    Enable_Control(v.Edit_CFG_Petrol_Filter, checked);
    Enable_Control(v.UpDown_CFG_Petrol_Filter, checked);
}

void Petrol_Pass_Apply(V& v, bool checked)
{
    // Petrol pass takes every second cylinder: the count steps by two and
    // the pulse averaging of the General page is out of use.
    if (v.UpDown_CFG_Inject_Num)
        v.UpDown_CFG_Inject_Num->Set_Increment(checked ? 2 : 1);
    // The General page may not exist yet. When it does, averaging is unchecked before its box is
    // locked. Leaving petrol pass unlocks the box again but does not restore the former check.
    if (Gen_View* g = View_GEN) {
        if (checked)
            Set_Checked(g->CheckBox_GEN_Averaging, false);
        Enable_Control(g->CheckBox_GEN_Averaging, !checked);
    }
}

// The radio button on the page has the last word. Without one the record decides: injection counts
// as sequential when neither NoSequentInject nor MonoInject is set.
bool Sequential_Chosen(const V& v)
{
    if (v.RadioButton_CFG_SequentInjection)
        return v.RadioButton_CFG_SequentInjection->isChecked();
    return !Configuration.NoSequentInject && !Configuration.MonoInject;
}

void MAZDA_Apply(V& v, bool checked)
{
    // The Mazda mode and the automatic MAP correction exclude each other
    // (a shown record keeps what it holds).
    if (checked) {
        // Only a change made on the finished page clears the other box. During filling the
        // record's own value stays, but the control is still locked by the call that follows.
        if (Controls_Ready)
            Set_Checked(v.CheckBox_CFG_Auto_Corr_Map, false);
        Enable_Auto_Corr_MAP(false);
    } else if (Sequential_Chosen(v)) {
        // Turning the Mazda mode off gives the MAP correction back only under sequential
        // injection; otherwise nothing is changed here.
        Allow_Auto_Corr_MAP();
    }
    // The list names QWidget* explicitly because label, edit and up-down are different classes,
    // and a plain braced list of them would not compile.
    for (QWidget* w : std::initializer_list<QWidget*>{v.Label_CFG_MAZDA_Factor_Inject, v.Edit_CFG_MAZDA_Factor_Inject,
                                                      v.UpDown_CFG_MAZDA_Factor_Inject})
        Enable_Control(w, checked);
}

// Checking the automatic correction also checks map saving. The link runs one way only: unchecking
// it here leaves map saving as it is, and a record being shown keeps its own combination.
void Auto_Corr_Map_Apply(V& v, bool checked)
{
    if (checked && Controls_Ready)
        Set_Checked(v.CheckBox_CFG_Save_Map, true);
}

void Level_Leds(V&, bool)
{
    Level_Leds_Show();
}

void Lambda_Displays(V&, bool checked)
{
    Show_Lambda_Displays(checked);
}

void Sensor_Controls(V&, bool checked)
{
    // The box means "off", so its state is inverted: checked disables the sensor controls.
    Sensor_Controls_Enable(!checked);
}

// Petrol_Filter_ON has no mark of its own but still recolours, since the mark of
// Petrol_Filter_Factor depends on this box being checked. The Inject_PMC, RPM_AutoFilter and
// GP_RPM_Petrol_Idle boxes are bound apart from the table because their handlers do more than a
// row can express.
const Check_Row Check_Rows[] = {
    {&V::CheckBox_CFG_PG_Preheating, &C::PG_Preheating, 'R', Recolour::Yes, nullptr},
    {&V::CheckBox_CFG_PG_Petrol_Valve, &C::PG_Petrol_Valve, 0x9F, Recolour::Yes, nullptr},
    {&V::CheckBox_CFG_PG_GAS_Accident, &C::PG_GAS_Accident, 0x9F, Recolour::Yes, GAS_Accident_Count_Enable},
    {&V::CheckBox_CFG_GP_Buzzer, &C::GP_Buzzer, 'T', Recolour::Yes, nullptr},
    {&V::CheckBox_CFG_GP_Link, &C::GP_Link, 0x9F, Recolour::Yes, nullptr},
    {&V::CheckBox_CFG_GP_Cut_Off_Mode_Time, &C::GP_Cut_Off_Mode_Time_ON, 0x9F, Recolour::Yes, nullptr},
    {&V::CheckBox_CFG_GP_RPM_Temp, &C::GP_RPM_Temp, Code_Early_Options, Recolour::Yes, nullptr},
    {&V::CheckBox_CFG_Inject_SC, &C::Inject_SC, 0x9F, Recolour::Yes, nullptr},
    {&V::CheckBox_CFG_Inject_Auto, &C::Inject_Auto, Code_Early_Options, Recolour::Yes, Inject_Auto_Enable},
    {&V::CheckBox_CFG_Inject_Corr, &C::Inject_Corr, 0x9F, Recolour::Yes, Inject_Corr_Enable},
    {&V::CheckBox_CFG_Petrol_Filter_ON, &C::Petrol_Filter_ON, Code_Early_Options, Recolour::Yes, Petrol_Filter_Enable},
    {&V::CheckBox_CFG_Petrol_Pass_ON, &C::Petrol_Pass_ON, Code_Early_Options, Recolour::No, Petrol_Pass_Apply},
    {&V::CheckBox_CFG_MAZDA_ON_Inject, &C::MAZDA_ON_Inject, 0x9F, Recolour::Yes, MAZDA_Apply},
    {&V::CheckBox_CFG_Save_Map, &C::Save_Map, 'R', Recolour::Yes, nullptr},
    {&V::CheckBox_CFG_Auto_Corr_Map, &C::Auto_Corr_MAP, Code_Early_Options, Recolour::Yes, Auto_Corr_Map_Apply},
    {&V::CheckBox_CFG_Level_Invert, &C::Level_Invert, 'T', Recolour::No, Level_Leds},
    {&V::CheckBox_CFG_Level_Low, &C::Level_Low, 'T', Recolour::No, nullptr},
    {&V::CheckBox_CFG_Level_90, &C::Level_90, 'T', Recolour::No, nullptr},
    {&V::CheckBox_CFG_Liambda_Sensor, &C::Liambda_Sensor, 'R', Recolour::No, Lambda_Displays},
    {&V::CheckBox_CFG_Sensor_OFF, &C::Sensor_OFF, 'R', Recolour::Yes, Sensor_Controls},
};

// ---- up-downs whose parameter's setter does store, show, mark and recolour ----

struct Setter_Row {
    Up_Down* V::*Up_Down_Member;
    QLineEdit* V::*Edit_Member;  // the value edit whose arrow keys step it by one
    // Takes no arguments, so the same function serves the click and the arrow keys and has to find
    // the new position by itself.
    void (*Setter)();
};

const Setter_Row Setter_Rows[] = {
    {&V::UpDown_CFG_PG_Pressure, &V::Edit_CFG_PG_Pressure, CFG_PG_Pressure_Changed},
    {&V::UpDown_CFG_PG_Time, &V::Edit_CFG_PG_Time, CFG_PG_Time_Changed},
    {&V::UpDown_CFG_GP_Pressure, &V::Edit_CFG_GP_Pressure, CFG_GP_Pressure_Changed},
    {&V::UpDown_CFG_GP_Pressure_High, &V::Edit_CFG_GP_Pressure_High, CFG_GP_Pressure_High_Changed},
    {&V::UpDown_CFG_GP_Time, &V::Edit_CFG_GP_Time, CFG_GP_Time_Changed},
    {&V::UpDown_CFG_Pressure_1_Bar, &V::Edit_CFG_Pressure_1_Bar, CFG_Pressure_1_Bar_Changed},
    {&V::UpDown_CFG_Support_DifferentPressure, &V::Edit_CFG_Support_DifferentPressure,
     CFG_Support_DifferentPressure_Changed},
    {&V::UpDown_CFG_Support_CollectorPressure, &V::Edit_CFG_Support_CollectorPressure,
     CFG_Support_CollectorPressure_Changed},
    {&V::UpDown_CFG_Influence_DifferentPressure, &V::Edit_CFG_Influence_DifferentPressure,
     CFG_Influence_DifferentPressure_Changed},
    {&V::UpDown_CFG_Influence_CollectorPressure, &V::Edit_CFG_Influence_CollectorPressure,
     CFG_Influence_CollectorPressure_Changed},
    {&V::UpDown_CFG_Influence_CollectorPressure_Big, &V::Edit_CFG_Influence_CollectorPressure_Big,
     CFG_Influence_CollectorPressure_Big_Changed},
    {&V::UpDown_CFG_Influence_TempGas, &V::Edit_CFG_Influence_TempGas, CFG_Influence_TempGas_Changed},
    {&V::UpDown_CFG_Influence_Lambda, &V::Edit_CFG_Influence_Lambda, CFG_Influence_Lambda_Changed},
    {&V::UpDown_CFG_Support_Lambda, &V::Edit_CFG_Support_Lambda, CFG_Support_Lambda_Changed},
    {&V::UpDown_CFG_Supp_CollPress, &V::Edit_CFG_Supp_CollPress, CFG_Supp_CollPress_Changed},
    {&V::UpDown_CFG_Infl_CollPress_S0, &V::Edit_CFG_Infl_CollPress_S0, CFG_Infl_CollPress_S0_Changed},
    {&V::UpDown_CFG_Infl_CollPress_S1, &V::Edit_CFG_Infl_CollPress_S1, CFG_Infl_CollPress_S1_Changed},
    {&V::UpDown_CFG_Infl_CollPress_S2, &V::Edit_CFG_Infl_CollPress_S2, CFG_Infl_CollPress_S2_Changed},
    {&V::UpDown_CFG_Infl_CollPress_S3, &V::Edit_CFG_Infl_CollPress_S3, CFG_Infl_CollPress_S3_Changed},
    {&V::UpDown_CFG_Infl_CollPress_B0, &V::Edit_CFG_Infl_CollPress_B0, CFG_Infl_CollPress_B0_Changed},
    {&V::UpDown_CFG_Infl_CollPress_B1, &V::Edit_CFG_Infl_CollPress_B1, CFG_Infl_CollPress_B1_Changed},
    {&V::UpDown_CFG_Infl_CollPress_B2, &V::Edit_CFG_Infl_CollPress_B2, CFG_Infl_CollPress_B2_Changed},
    {&V::UpDown_CFG_Infl_CollPress_B3, &V::Edit_CFG_Infl_CollPress_B3, CFG_Infl_CollPress_B3_Changed},
    {&V::UpDown_CFG_Supp_DiffPress, &V::Edit_CFG_Supp_DiffPress, CFG_Supp_DiffPress_Changed},
    {&V::UpDown_CFG_Infl_DiffPress_S, &V::Edit_CFG_Infl_DiffPress_S, CFG_Infl_DiffPress_S_Changed},
    {&V::UpDown_CFG_Infl_DiffPress_B, &V::Edit_CFG_Infl_DiffPress_B, CFG_Infl_DiffPress_B_Changed},
    {&V::UpDown_CFG_Infl_TempGas_S, &V::Edit_CFG_Infl_TempGas_S, CFG_Infl_TempGas_S_Changed},
    {&V::UpDown_CFG_Infl_TempGas_B, &V::Edit_CFG_Infl_TempGas_B, CFG_Infl_TempGas_B_Changed},
    {&V::UpDown_CFG_Supp_Lambda, &V::Edit_CFG_Supp_Lambda, CFG_Supp_Lambda_Changed},
    {&V::UpDown_CFG_Infl_Lambda, &V::Edit_CFG_Infl_Lambda, CFG_Infl_Lambda_Changed},
};

// ---- pairs and chains ----

// Both temperatures travel together; the switch-over one stays above the
// vaporizer's return one.
void Temperatures_Store(std::uint8_t code)
{
    V& v = *View_CFG;
    // Both fields are written whichever up-down was clicked, because Push_Apart may have moved the
    // partner as well.
    Configuration.PG_Temper = Ext_Position(v.UpDown_CFG_PG_Temper, Configuration.PG_Temper);
    Configuration.GP_TempVap = Ext_Position(v.UpDown_CFG_GP_TempVap, Configuration.GP_TempVap);
    Mark(code);
}

void UpDown_CFG_PG_TemperClick()
{
    V& v = *View_CFG;
    // Configuration still holds the value from before the click and is passed as such, so the
    // store has to come after this call. The last argument tells on which side the partner
    // belongs: true keeps it below, as here, and false keeps it above.
    Push_Apart(v.UpDown_CFG_PG_Temper, Configuration.PG_Temper, v.UpDown_CFG_GP_TempVap, true);
    Temperatures_Store('A');
}

void UpDown_CFG_GP_TempVapClick()
{
    V& v = *View_CFG;
    Push_Apart(v.UpDown_CFG_GP_TempVap, Configuration.GP_TempVap, v.UpDown_CFG_PG_Temper, false);
    Temperatures_Store(0x9C);
}

// The idle threshold stays below the switch-over speed while it is in use.
void Idle_Below_PG_RPM(bool idle_moved)
{
    V& v = *View_CFG;
    Up_Down* idle = v.UpDown_CFG_GP_RPM_Petrol_Idle;
    Up_Down* rpm = v.UpDown_CFG_PG_RPM;
    // Equal speeds already count as a conflict; only an idle threshold strictly below the
    // switch-over speed is left alone. With the idle threshold switched off, or either control
    // absent, there is no rule to keep.
    if (!Configuration.GP_RPM_Petrol_Idle_ON || !idle || !rpm || idle->Position() < rpm->Position())
        return;
    // The value the user moved stays and the other gives way by 100. Idle moved to 1200 against a
    // speed of 1100 lifts the speed to 1300; a speed moved to 1000 against an idle of 1100 lowers
    // idle to 900. Only positions change here, so each caller follows with CFG_PG_RPM_Changed.
    if (idle_moved)
        rpm->Set_Position(idle->Position() + 100);
    else
        idle->Set_Position(rpm->Position() - 100);
}

void UpDown_CFG_RPM_SensitivClick(Up_Down_Button button)
{
    // The step rule reads the position the click led to and sets the increment that the next click
    // will use.
    RPM_Sensitiv_Step_Rule(View_CFG->UpDown_CFG_RPM_Sensitiv, button);
    CFG_RPM_Sensitiv_Changed();
}

// The three break points stay in rising order; each repeats as the left edge
// of the next range. A point that cannot be made room for goes back.
void RPM_CollPress_Click(int stepped)
{
    V& v = *View_CFG;
    Up_Down* const points[3] = {v.UpDown_CFG_RPM_CollPress_1, v.UpDown_CFG_RPM_CollPress_2,
                                v.UpDown_CFG_RPM_CollPress_3};
    if (!points[0] || !points[1] || !points[2])
        return;
    // The record is not updated until the end of this function, so it still supplies the positions
    // from before the step.
    const int before[3] = {Configuration.RPM_CollPress_1, Configuration.RPM_CollPress_2,
                           Configuration.RPM_CollPress_3};
    int r[3] = {points[0]->Position(), points[1]->Position(), points[2]->Position()};
    // The stepped point is fixed. Pushing runs outwards from it, first to the points above and
    // then to those below, each compared with the neighbour just settled, so one step can shift a
    // whole chain. All of this happens in r; the controls are not touched yet.
    for (int k = stepped + 1; k < 3; ++k)
        r[k] = Push_Apart_Position(r[k - 1], r[k], points[k]->Increment(), false);
    for (int k = stepped - 1; k >= 0; --k)
        r[k] = Push_Apart_Position(r[k + 1], r[k], points[k]->Increment(), true);
    // All or nothing: if even one pushed point would leave its own range, no neighbour moves and
    // only the stepped point returns to its old value. Otherwise the order could break where a
    // control clamped its position.
    bool fits = true;
    for (int k = 0; k < 3; ++k)
        fits = fits && r[k] >= points[k]->Min() && r[k] <= points[k]->Max();
    for (int k = 0; k < 3; ++k)
        points[k]->Set_Position(fits ? r[k] : (k == stepped ? before[k] : points[k]->Position()));
    QLineEdit* const repeats[3] = {v.Edit_CFG_RPM_CollPress_2L, v.Edit_CFG_RPM_CollPress_3L,
                                   v.Edit_CFG_RPM_CollPress_4R};
    // Read back from the controls rather than from r, so the repeated edges show what was really
    // set, also after a refused step.
    for (int k = 0; k < 3; ++k)
        Set_Text(repeats[k], QString::number(points[k]->Position()));
    CFG_RPM_CollPress_Changed();
}

void Period_Save_Map_Click()
{
    V& v = *View_CFG;
    const int p = Ext_Position(v.UpDown_CFG_Period_Save_Map, 1);
    int& field = Configuration.Period_Save_Map;
    if (Map_Ctrl_Supported) {
        // With map control the field holds two 4-bit values, this one in the low half and
        // Num_Save_Map in the high half. A field of 0x35 with position 7 becomes 0x37 and shows
        // 700. Without map control the whole field is the position.
        field = (field & ~0x0F) | (p & 0x0F);
        Set_Text(v.Edit_CFG_Period_Save_Map, QString::number(p * 100));
    } else {
        field = p;
        Set_Text(v.Edit_CFG_Period_Save_Map, QString::number(p));
    }
    Mark('O', false);
}

void Num_Save_Map_Click()
{
    const int p = Ext_Position(View_CFG->UpDown_CFG_Num_Save_Map, 1);
    int& field = Configuration.Period_Save_Map;
    // Replaces the high four bits and keeps the low ones: 0x37 with position 2 becomes 0x27.
    // Positions above 15 would lose their upper bits to the mask.
    field = (field & ~0xF0) | ((p & 0x0F) << 4);
}

void Inject_Num_Change()
{
    V& v = *View_CFG;
    Up_Down* u = v.UpDown_CFG_Inject_Num;
    if (!u)
        return;
    // The record still holds the former count, which tells the direction of the step. Setting the
    // corrected position may change the edit's text and bring this handler in again; it then sees
    // 6 or 8 instead of 7 and passes the number through, so the correction ends there.
    const int n = Inject_Num_After_Step(Configuration.Inject_Num, u->Position());
    u->Set_Position(n);
    Configuration_Set_Inject_Num(n);
    Mark('F', false);
    Configuration_Cylinders_Changed();
}

void Support_TempGas_Change()
{
    V& v = *View_CFG;
    C& c = Configuration;
    // The new support value goes in first, because both the permitted influence and the upper
    // limit of its up-down are worked out from it.
    c.Sup_Temp_Gas = Ext_Position(v.UpDown_CFG_Support_TempGas, c.Sup_Temp_Gas);
    c.Inf_Temp_Gas = Inf_Temp_Gas_Limited(c.Inf_Temp_Gas, c.Sup_Temp_Gas);
    if (Up_Down* u = v.UpDown_CFG_Influence_TempGas) {
        // The limit is set before the position: after a rise in support, the old and lower maximum
        // could otherwise hold the position back.
        u->Set_Max(Influence_TempGas_Max(c.Sup_Temp_Gas));
        u->Set_Position(c.Inf_Temp_Gas);
    }
    Ext_Show_Text(v.Edit_CFG_Influence_TempGas, c.Inf_Temp_Gas, 100);
    Mark('O', false);
}

void PWM_Freq_Click()
{
    V& v = *View_CFG;
    Up_Down* u = v.UpDown_CFG_Inject_PWM_Freq;
    u->Set_Max(PWM_Period_Max(ECU_Version));  // clamps a step beyond the duty word's reach
    // The period is stored before the text and the duty are refreshed: PWM_Freq_Text takes no
    // argument, so it has to work from stored state. The duty is then applied again for the new
    // period.
    Configuration.Inject_Period = u->Position();
    Set_Text(v.Edit_CFG_Inject_PWM_Freq, PWM_Freq_Text());
    Set_PWM_Duty(Ext_Position(v.UpDown_CFG_Inject_PWM_DutyCycle, Get_PWM_Duty()));
    Mark('I');
}

void Level_Etalon_Click()
{
    V& v = *View_CFG;
    const int p = Ext_Position(v.UpDown_CFG_Level_Etalon, 0);
    // Position 0 means no reference level is chosen, so there is nothing for the button to set.
    Enable_Control(v.Button_CFG_LevelSensor_Set, p != 0);
    // The record and the page use different scales: the record gets the converted number, while
    // the edit shows the position divided by 10.
    Configuration.Level_Etalon = Level_Etalon_From_Position(p);
    Ext_Show_Text(v.Edit_CFG_Level_Etalon, p, 10);
}

void RPM_AutoFilter_Click(bool checked)
{
    V& v = *View_CFG;
    Configuration.RPM_AutoFilter = checked;
    // The label's enabled state stands for firmware that has this option. Without it the choice is
    // still stored, but neither reported nor allowed to lock the manual filter controls.
    if (Own_Enabled(v.Label_CFG_RPM_AutoFilter)) {
        Parameter_Changed(Code_Early_Options);
        for (QWidget* w : std::initializer_list<QWidget*>{v.Label_CFG_RPM_Filter, v.Edit_CFG_RPM_Filter,
                                                          v.UpDown_CFG_RPM_Filter})
            Enable_Control(w, !checked);
        // Both steps are optional hooks and are tested before they are called; the RPM window is
        // told only while it is open.
        if (View_Steps.RPM_Window_Open && View_Steps.RPM_Window_Open() && View_Steps.RPM_Window_AutoFilter)
            View_Steps.RPM_Window_AutoFilter(checked);
    }
    Configuration_Mark_Changed();
}

void Inject_PMC_Click(bool checked)
{
    Configuration.Inject_PMC = checked;
    Mark(0x9F);
    // The injectors' pressure compensation changes what the calibration means.
    if (Main_Shown && Controls_Ready) {
        // Reached only when the box changes on a shown and filled page, so loading a record does
        // not bring up the message.
        CLB_Draw();
        Show_Msg_OK(QStringLiteral("Error_MSG_Run_ACB"), 0);
    }
}

void GP_RPM_Petrol_Idle_Click(bool checked)
{
    // The flag has to be stored before the rule is applied, since Idle_Below_PG_RPM returns at
    // once while it is off. On switching on, the idle threshold stays and the switch-over speed is
    // raised if needed.
    Configuration.GP_RPM_Petrol_Idle_ON = checked;
    Idle_Below_PG_RPM(true);
    CFG_PG_RPM_Changed();
}

}  // namespace

void RPM_Sensitiv_Step_Rule(Up_Down* u, Up_Down_Button button)
{
    // Fine steps at low thresholds, coarse ones above: the step changes on
    // the way through 10 and 300.
    if (!u)
        return;
    const bool down = button == Up_Down_Button::Down;
    // The button tells from which side the boundary was reached. Going up, 9 leads to 10, then 20
    // and on by tens to 300, then 350; going down, 350 leads to 300, then 290 and on to 10, then
    // 9. At other positions the increment stays as it was.
    if (u->Position() == 10)
        u->Set_Increment(down ? 1 : 10);
    else if (u->Position() == 300)
        u->Set_Increment(down ? 10 : 50);
}

// A count of 7 is not allowed, so a step onto it is carried on in the same direction: 6 stepped to
// 7 gives 8, and 8 stepped to 7 gives 6. Any former count other than 6 also ends at 6.
int Inject_Num_After_Step(int before, int stepped)
{
    if (stepped != 7)
        return stepped;
    return before == 6 ? 8 : 6;
}

std::uint16_t Level_Etalon_From_Position(int p)
{
    // A first estimate, since 5.3644 is about 1 / 0.1864135. The loop then raises it until
    // converting back no longer falls below p, so a stored level does not come back one position
    // lower. Position 10 ends at 54, as 54 * 0.1864135 is 10.07 while 53 gives only 9.88. The
    // 0xFFFF bound ends the search at the largest 16-bit value.
    std::int32_t e = Float_To_Int(p * 5.3644);
    while (e < 0xFFFF && Float_To_Int(e * 0.1864135) < p)
        ++e;
    return static_cast<std::uint16_t>(std::clamp<std::int32_t>(e, 0, 0xFFFF));
}

QString Level_Volts_Text(int position)
{
    // Positions 0 to 1023 span 0 to 5 volts: 512 shows as 2.50 and 1023 as 5.00, with the decimal
    // sign of the default locale.
    return QLocale().toString(position * 5.0 / 1023.0, 'f', 2);
}

int Inf_Temp_Gas_Limited(int influence, int support)
{
    if (support <= 0)
        return influence;  // the ECU switches the influence off: nothing to fit
    // The scaled ratio of influence to support must not exceed 255, the largest value of one byte.
    // The early return above keeps support out of the divisor when it is 0.
    auto fits = [support](int inf) { return std::abs(inf) * 4096.0 / (support * 100.0) <= 255.0; };
    // Moves towards zero in fives without crossing it, so the sign is kept and the loop ends at 0
    // at the latest, which fits. With support 10 the limit is about 62.3, so 80 goes through 75,
    // 70 and 65 to 60.
    while (!fits(influence))
        influence = influence > 0 ? std::max(influence - 5, 0) : std::min(influence + 5, 0);
    return influence;
}

int Influence_TempGas_Max(int support)
{
    if (support <= 0)
        return 100;
    // The same limit solved for the influence and rounded down: support 10 gives 255000 / 4096 =
    // 62, while support 20 gives 124 and is cut to 100.
    return std::min(support * 25500 / 4096, 100);
}

// Needs the page to exist and does nothing without it. Run it once per page: a second run would
// connect the edits and check boxes twice, so each change would be handled twice.
void Bind_Configuration_Value_Handlers()
{
    V* view = View_CFG;
    if (!view)
        return;
    V& v = *view;

    for (const Up_Down_Row& row : Up_Down_Rows) {
        Up_Down* u = v.*row.Up_Down_Member;
        // The row is captured by value and u as a plain pointer. A null u is not dereferenced,
        // because On_Click drops the handler for an absent control.
        On_Click(u, [row, u](Up_Down_Button) {
            Configuration.*row.Field = u->Position();
            V& page = *View_CFG;
            if (row.Scaled_Edit)
                Ext_Show_Text(page.*row.Scaled_Edit, u->Position(), row.Divisor);
            // A closed gate turns the code into 0: the value is stored and shown and the page may
            // be recoloured, but no parameter is reported.
            const std::uint8_t code = Gate_Open(page, row.Send_Gate) ? row.Code : 0;
            Mark(code, row.Mark_Page == Recolour::Yes);
        });
    }
    for (const Edit_Row& row : Edit_Rows) {
        QLineEdit* e = v.*row.Edit_Member;
        On_Change(e, [row, e] {
            // A field cleared for firmware without the value is no value of 0.
            bool number = false;
            const int value = e->text().toInt(&number);
            if (!number)
                return;
            Configuration.*row.Field = value;
            Mark(Gate_Open(*View_CFG, row.Send_Gate) ? row.Code : 0);
        });
    }
    On_Change(v.Edit_CFG_SaveMap_TempVap, [e = v.Edit_CFG_SaveMap_TempVap] {
        const auto value = Edit_Digits_To_Int(e->text());
        // Text without a usable number leaves the record as it was and marks nothing.
        if (!value)
            return;
        Configuration.SaveMap_TempVap = *value;
        Mark('[');
    });
    for (const Check_Row& row : Check_Rows) {
        On_Check(v.*row.Box, [row](bool checked) {
            // Store, side effects, mark: Before_Mark and the colour pass both rely on the new
            // state being in place.
            Configuration.*row.Field = checked;
            if (row.Before_Mark)
                row.Before_Mark(*View_CFG, checked);
            Mark(row.Code, row.Mark_Page == Recolour::Yes);
        });
    }
    On_Check(v.CheckBox_CFG_Inject_PMC, Inject_PMC_Click);
    On_Check(v.CheckBox_CFG_RPM_AutoFilter, RPM_AutoFilter_Click);
    On_Check(v.CheckBox_CFG_GP_RPM_Petrol_Idle, GP_RPM_Petrol_Idle_Click);
    On_Radio(v.RadioButton_CFG_Check_Sensors1, [] {
        Configuration.Check_Sensors = true;
        Mark('R');
    });
    On_Radio(v.RadioButton_CFG_Check_Sensors2, [] {
        Configuration.Check_Sensors = false;
        Mark('R');
    });

    for (const Setter_Row& row : Setter_Rows) {
        On_Click(v.*row.Up_Down_Member, [setter = row.Setter](Up_Down_Button) { setter(); });
        // The keys end in the same setter as the click, so both ways of changing the value store
        // and mark alike.
        Bind_Value_Edit_Keys(v.*row.Edit_Member, v.*row.Up_Down_Member, Value_Key_Form::By_Key, row.Setter);
    }
    On_Click(v.UpDown_CFG_Infl_CollPress, [](Up_Down_Button) {
        // This up-down only refreshes its own text; neither the click nor the keys write to the
        // record here.
        Ext_Show_Text(View_CFG->Edit_CFG_Infl_CollPress, View_CFG->UpDown_CFG_Infl_CollPress->Position(), 100);
    });
    Bind_Value_Edit_Keys(v.Edit_CFG_Infl_CollPress, v.UpDown_CFG_Infl_CollPress, Value_Key_Form::By_Key, [] {
        Ext_Show_Text(View_CFG->Edit_CFG_Infl_CollPress, View_CFG->UpDown_CFG_Infl_CollPress->Position(), 100);
    });

    On_Click(v.UpDown_CFG_PG_Temper, [](Up_Down_Button) { UpDown_CFG_PG_TemperClick(); });
    On_Click(v.UpDown_CFG_GP_TempVap, [](Up_Down_Button) { UpDown_CFG_GP_TempVapClick(); });
    On_Click(v.UpDown_CFG_PG_RPM, [](Up_Down_Button) {
        // The rule comes before the setter, so the two speeds are already in order when
        // CFG_PG_RPM_Changed runs.
        Idle_Below_PG_RPM(false);
        CFG_PG_RPM_Changed();
    });
    On_Click(v.UpDown_CFG_GP_RPM_Petrol_Idle, [](Up_Down_Button) {
        Idle_Below_PG_RPM(true);
        CFG_PG_RPM_Changed();
    });
    On_Click(v.UpDown_CFG_GP_RPM_Petrol, [](Up_Down_Button) {
        // Keeps the petrol speed above the gas speed, whichever of the two is clicked: true here
        // holds the gas speed below, and false in the next handler holds the petrol speed above.
        Push_Apart(View_CFG->UpDown_CFG_GP_RPM_Petrol, Configuration.GP_RPM_Petrol, View_CFG->UpDown_CFG_GP_RPM_Gas,
                   true);
        CFG_GP_RPM_Changed();
    });
    On_Click(v.UpDown_CFG_GP_RPM_Gas, [](Up_Down_Button) {
        Push_Apart(View_CFG->UpDown_CFG_GP_RPM_Gas, Configuration.GP_RPM_Gas, View_CFG->UpDown_CFG_GP_RPM_Petrol,
                   false);
        CFG_GP_RPM_Changed();
    });
    On_Click(v.UpDown_CFG_SaveMap_RPM_From, [](Up_Down_Button) {
        // The map's speed range keeps From below To in the same way, with the neighbour giving way
        // to the clicked end.
        Push_Apart(View_CFG->UpDown_CFG_SaveMap_RPM_From, Configuration.SaveMap_RPM_From,
                   View_CFG->UpDown_CFG_SaveMap_RPM_To, false);
        CFG_SaveMap_RPM_Changed();
    });
    On_Click(v.UpDown_CFG_SaveMap_RPM_To, [](Up_Down_Button) {
        Push_Apart(View_CFG->UpDown_CFG_SaveMap_RPM_To, Configuration.SaveMap_RPM_To,
                   View_CFG->UpDown_CFG_SaveMap_RPM_From, true);
        CFG_SaveMap_RPM_Changed();
    });
    // Bound directly, without a wrapper, because its step rule needs to know which button was
    // pressed.
    On_Click(v.UpDown_CFG_RPM_Sensitiv, UpDown_CFG_RPM_SensitivClick);
    On_Click(v.UpDown_CFG_RPM_Filter, [](Up_Down_Button) { CFG_RPM_Filter_Changed(); });
    On_Click(v.UpDown_CFG_RPM_CollPress_1, [](Up_Down_Button) { RPM_CollPress_Click(0); });
    On_Click(v.UpDown_CFG_RPM_CollPress_2, [](Up_Down_Button) { RPM_CollPress_Click(1); });
    On_Click(v.UpDown_CFG_RPM_CollPress_3, [](Up_Down_Button) { RPM_CollPress_Click(2); });
    On_Click(v.UpDown_CFG_Period_Save_Map, [](Up_Down_Button) { Period_Save_Map_Click(); });
    On_Click(v.UpDown_CFG_Num_Save_Map, [](Up_Down_Button) { Num_Save_Map_Click(); });
    // These three hang on the edit's text instead of the click, so they follow each change of the
    // text, typed ones included, and stay quiet while the page is being filled.
    On_Change(v.Edit_CFG_Inject_Num, Inject_Num_Change);
    On_Change(v.Edit_CFG_Support_TempGas, Support_TempGas_Change);
    On_Change(v.Edit_CFG_Supp_TempGas, [] { CFG_Supp_TempGas_Changed(); });
    On_Click(v.UpDown_CFG_Inject_Start, [](Up_Down_Button) {
        // One control serves both start values, which are kept equal.
        Configuration.Inject_Start = Configuration.Inject_Start_2 = View_CFG->UpDown_CFG_Inject_Start->Position();
        Mark('H');
    });
    On_Click(v.UpDown_CFG_Inject_PWM_DutyCycle, [](Up_Down_Button) {
        Set_PWM_Duty(View_CFG->UpDown_CFG_Inject_PWM_DutyCycle->Position());
        Mark('I');
    });
    On_Click(v.UpDown_CFG_Inject_PWM_Freq, [](Up_Down_Button) { PWM_Freq_Click(); });
    On_Click(v.UpDown_CFG_Level_Etalon, [](Up_Down_Button) { Level_Etalon_Click(); });

    // The keys that go through the up-down's own click and its stepping rules.
    for (auto [edit, up_down] : {std::pair{v.Edit_CFG_RPM_Sensitiv, v.UpDown_CFG_RPM_Sensitiv},
                                 std::pair{v.Edit_CFG_RPM_Filter, v.UpDown_CFG_RPM_Filter},
                                 std::pair{v.Edit_CFG_Inject_PWM_Freq, v.UpDown_CFG_Inject_PWM_Freq},
                                 std::pair{v.Edit_CFG_Inject_Corr_Factor, v.UpDown_CFG_Inject_Corr_Factor},
                                 std::pair{v.Edit_CFG_MAZDA_Factor_Inject, v.UpDown_CFG_MAZDA_Factor_Inject}})
        Bind_Value_Edit_Keys(edit, up_down, Value_Key_Form::Step);

    // The view may be absent or of another class, in which case the cast gives null and the hook
    // is left alone.
    if (auto* page = dynamic_cast<Configuration_Page*>(CFG_View()))
        page->Pressure_1_Bar_Changed = CFG_Pressure_1_Bar_Changed;
}
