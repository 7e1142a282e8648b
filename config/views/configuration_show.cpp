// The Configuration page from the record: the whole show, the About page's
// program box, the car data, the base value setters and the influence limiters.
#include "config/views/configuration_show.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QCheckBox>

#include "config/config_file_keys.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "config/configuration_show_rules.h"
#include "config/configuration_types_apply.h"
#include "config/configuration_view.h"
#include "config/extended_params.h"
#include "config/param_change.h"
#include "config/views/configuration_handlers.h"
#include "config/views/configuration_page.h"
#include "config/views/extended_params_page.h"
#include "frame/frame_state.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/views/pages/about_page.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/view_steps.h"
#include "link/firmware_versions.h"
#include "link/link_state.h"
#include "link/value_codecs.h"

namespace {

using C = Configuration_Class;

// The page's change handlers neither store nor send while the show fills the
// controls; whatever way the show ends, the page is ready again after it.
class Controls_Filling {
public:
    // This is a plain flag, not a count: the end of an inner guard would set it true while an
    // outer show was still filling controls, so guards must not be nested.
    Controls_Filling() { Controls_Ready = false; }
    ~Controls_Filling() { Controls_Ready = true; }
    Controls_Filling(const Controls_Filling&) = delete;
    Controls_Filling& operator=(const Controls_Filling&) = delete;
};

// Up-down positions are 16-bit words, as the ECU's values are; the up-down
// then holds it within its range.
int Word_Of(int value)
{
    // The low 16 bits are kept and read as signed: 65535 becomes -1 and 40000 becomes -25536,
    // while values from -32768 to 32767 pass unchanged.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

// The up-down works in the record's own whole units and the divisor goes only to the text. That is
// why Run_Setter can later copy a position straight back into the field without scaling it.
void Show(Up_Down* up_down, QLineEdit* edit, int value, int divisor)
{
    // A page may lack the up-down; the text is shown all the same.
    if (up_down)
        up_down->Set_Position(Word_Of(value));
    Ext_Show_Text(edit, value, divisor);
}

void Show_Save_Map_Period(Cfg_View& v, const C& c)
{
    // Without settings, or with the service display off, the save-map controls are left exactly as
    // they are, their visibility included.
    if (!Settings || !Settings->Service_Display)
        return;
    Show_Control(v.Label_CFG_Num_Save_Map, Save_Map_Packed);
    Show_Control(v.Edit_CFG_Num_Save_Map, Save_Map_Packed);
    Show_Control(v.UpDown_CFG_Num_Save_Map, Save_Map_Packed);
    Up_Down* period = v.UpDown_CFG_Period_Save_Map;
    if (Save_Map_Packed) {
        // In packed form one byte holds two values: the low four bits are the period's position
        // and the next four the number. For 0x35 the position is 5, shown as 500, and the number
        // is 3.
        const int position = c.Period_Save_Map & 0x0F;
        if (period) {
            period->Set_Increment(1);
            // The range is set before the position, since the up-down holds a position within the
            // range it has at that moment.
            period->Set_Max(15);
            period->Set_Position(position);
        }
        // Show can only pass on a divisor, and this text is the position multiplied by 100, so it
        // is written directly.
        Set_Text(v.Edit_CFG_Period_Save_Map, QString::number(position * 100));
        Show(v.UpDown_CFG_Num_Save_Map, v.Edit_CFG_Num_Save_Map, (c.Period_Save_Map >> 4) & 0x0F, 1);
    } else {
        if (period) {
            // Unpacked, the whole field is the period. Increment and maximum are set again here
            // because an earlier packed show may have left them at 1 and 15, and a period of 200
            // would then be held at 15.
            period->Set_Increment(10);
            period->Set_Max(255);
        }
        Show(period, v.Edit_CFG_Period_Save_Map, c.Period_Save_Map, 1);
    }
}

void Show_Polarity(Cfg_View& v, bool positive)
{
    // Only the box that becomes checked fires its click handler, as the page's
    // pair of boxes works like a radio pair.
    QCheckBox* on = positive ? v.CheckBox_CFG_Polarity_Plius : v.CheckBox_CFG_Polarity_Minus;
    QCheckBox* off = positive ? v.CheckBox_CFG_Polarity_Minus : v.CheckBox_CFG_Polarity_Plius;
    // The box that goes off is cleared first and silently, so whatever the other box's handler
    // does, it finds only one of the pair checked.
    if (off) {
        const QSignalBlocker quiet(off);
        off->setChecked(false);
    }
    Ext_Check(on, true);
    // The picture is drawn directly, so it follows the record even when the box already had the
    // right state and no handler ran.
    if (positive)
        Polarity_Plius_Draw();
    else
        Polarity_Minus_Draw();
}

void Show_Injection_Kind(Cfg_View& v, const C& c)
{
    Ext_Check(v.RadioButton_CFG_NoSequentInjection, c.NoSequentInject);
    Ext_Check(v.RadioButton_CFG_MonoInjection, c.MonoInject);
    // Sequential injection has no flag of its own here: it is what remains when both other flags
    // are clear.
    if (!c.NoSequentInject && !c.MonoInject)
        Ext_Check(v.RadioButton_CFG_SequentInjection, true);
}

// Steps 2 to 5 of the show: switching, influences and supports, sensor check.
void Show_Switching(Cfg_View& v, C& c)
{
    Show(v.UpDown_CFG_PG_Temper, v.Edit_CFG_PG_Temper, c.PG_Temper, 1);
    Show(v.UpDown_CFG_PG_Pressure, v.Edit_CFG_PG_Pressure, c.PG_Pressure, 10);
    Show(v.UpDown_CFG_PG_RPM, v.Edit_CFG_PG_RPM, c.PG_RPM, 1);
    Show(v.UpDown_CFG_PG_Time, v.Edit_CFG_PG_Time, c.PG_Time, 10);
    Show(v.UpDown_CFG_PG_Delay, v.Edit_CFG_PG_Delay, c.PG_Delay, 1);
    // Preheating the firmware lacks, or that needs the sensors switched off, is off.
    if (v.Label_CFG_PG_Preheating && !Own_Enabled(v.Label_CFG_PG_Preheating))
        c.PG_Preheating = false;
    // The correction above writes the record and not just the box, so a show can clear a stored
    // flag. When the page has no preheating label, the flag stays as stored.
    Ext_Check(v.CheckBox_CFG_PG_Preheating, c.PG_Preheating);

    Ext_Check(v.CheckBox_CFG_GP_Buzzer, c.GP_Buzzer);
    Show(v.UpDown_CFG_GP_Pressure, v.Edit_CFG_GP_Pressure, c.GP_Pressure, 10);
    Show(v.UpDown_CFG_GP_Time, v.Edit_CFG_GP_Time, c.GP_Time, 10);
}

void Show_Influences(Cfg_View& v, const C& c)
{
    Show(v.UpDown_CFG_Influence_DifferentPressure, v.Edit_CFG_Influence_DifferentPressure, c.Inf_Diff_Press, 100);
    Show(v.UpDown_CFG_Support_DifferentPressure, v.Edit_CFG_Support_DifferentPressure, c.Sup_Diff_Press, 10);
    // The limiter reads the influence and the support from the record, not from the controls, then
    // stores the limited influence and shows it again with its new maximum. Running it after the
    // plain show makes the limited value the last one written to the controls.
    CFG_Limit_Influence_DifferentPressure();
    Show(v.UpDown_CFG_Influence_CollectorPressure_Big, v.Edit_CFG_Influence_CollectorPressure_Big,
         c.Inf_Coll_Press_Big, 100);
    Show(v.UpDown_CFG_Influence_CollectorPressure, v.Edit_CFG_Influence_CollectorPressure, c.Inf_Coll_Press, 100);
    Show(v.UpDown_CFG_Support_CollectorPressure, v.Edit_CFG_Support_CollectorPressure, c.Sup_Coll_Press, 10);
    // Both collector pressure influences are limited against the same support, so one support
    // value calls for both limiters.
    CFG_Limit_Influence_CollectorPressure();
    CFG_Limit_Influence_CollectorPressure_Big();
    Show(v.UpDown_CFG_Influence_TempGas, v.Edit_CFG_Influence_TempGas, c.Inf_Temp_Gas, 100);
    Show(v.UpDown_CFG_Support_TempGas, v.Edit_CFG_Support_TempGas, c.Sup_Temp_Gas, 1);
    // The support's edit showing a new value re-limits its influence.
    CFG_Limit_Influence_TempGas();
    Show(v.UpDown_CFG_Influence_Lambda, v.Edit_CFG_Influence_Lambda, c.Inf_Lambda, 100);
    // The lambda support's text is in volts worked out by Lambda_Volts_Text, not the field over a
    // fixed divisor, so Show cannot be used and position and text are set apart.
    if (v.UpDown_CFG_Support_Lambda)
        v.UpDown_CFG_Support_Lambda->Set_Position(Word_Of(c.Sup_Lambda));
    Set_Text(v.Edit_CFG_Support_Lambda, Lambda_Volts_Text(c.Sup_Lambda));
}

void Show_Engine(Cfg_View& v, C& c)
{
    Ext_Check(c.Check_Sensors ? v.RadioButton_CFG_Check_Sensors1 : v.RadioButton_CFG_Check_Sensors2, true);
    Ext_Check(v.CheckBox_CFG_Sensor_OFF, c.Sensor_OFF);
    Ext_Check(v.CheckBox_CFG_Save_Map, c.Save_Map);
    Show_Save_Map_Period(v, c);

    Show(v.UpDown_CFG_SaveMap_TempVap, v.Edit_CFG_SaveMap_TempVap, c.SaveMap_TempVap, 1);
    Combo_Show_Name(v.ComboBox_CFG_RPM_Source, c.RPM_Source);
    // The RPM window is reached through hooks that may be unset. Each is tested before it is
    // called, and the source is passed on only while the window reports itself open.
    if (View_Steps.RPM_Window_Open && View_Steps.RPM_Window_Open() && View_Steps.RPM_Window_Source)
        View_Steps.RPM_Window_Source(c.RPM_Source);

    Show_Polarity(v, c.Polarity_Pulse);
    Show_Injection_Kind(v, c);
    ACB_Show_Panel(c.MonoInject);

    Combo_Show_Name(v.ComboBox_CFG_Inject_Type, c.Inject_Type);
    // This runs before the injector fields are shown. Since c refers to the live record and not to
    // a copy, the lines below show whatever the record holds after the call.
    Configuration_Cylinders_Changed();
    Show(v.UpDown_CFG_Inject_Num, v.Edit_CFG_Inject_Num, c.Inject_Num, 1);
    Show(v.UpDown_CFG_Inject_Range, v.Edit_CFG_Inject_Range, c.Inject_Range, 1);
    Show(v.UpDown_CFG_Pressure_1_Bar, v.Edit_CFG_Pressure_1_Bar, c.Pressure_1_Bar, 1000);
}

void Show_Sensors(Cfg_View& v, const C& c)
{
    Ext_Check(v.CheckBox_CFG_Liambda_Sensor, c.Liambda_Sensor);
    Combo_Show_Name(v.ComboBox_CFG_Liambda_Type, c.Liambda_Type);
    Liambda_Type_Apply();
    // The scale may have changed with the type: the support's volts follow it.
    Set_Text(v.Edit_CFG_Support_Lambda, Lambda_Volts_Text(Configuration.Sup_Lambda));

    if (Configuration_View* view = CFG_View())
        view->Set_Level_Type_Text(c.Level_Type);
    Ext_Check(v.CheckBox_CFG_Level_Invert, c.Level_Invert);
    Ext_Check(v.CheckBox_CFG_Level_90, c.Level_90);
    Ext_Check(v.CheckBox_CFG_Level_Low, c.Level_Low);
    Level_Sensor_Show();
    // The Pressure_1_Bar setter runs this same step after an edit, so a show and an edit settle
    // the MAP type in the same way.
    MAP_Type_From_Pressure();
}

// Base setters: the up-down's position into the field, shown, re-limited,
// marked for sending, recoloured.
struct Show_Setter_Row {
    // Pointers to members, not to controls, let a row be a compile-time constant although the page
    // is made later or replaced: each call resolves them against the current View_CFG.
    Up_Down* Cfg_View::*Up_Down_Member;
    QLineEdit* Cfg_View::*Edit_Member;
    int C::*Field;
    int Divisor;  // 0: the lambda support's volts
    // Codes need not be unique: both pressure supports share 'K' and both collector pressure
    // influences share 'M'.
    std::uint8_t Code;
    // Run after the field is stored, or null when no other value depends on it.
    void (*Relimit)();
};

// Without a page there is no position to take, so the field keeps its value, but the relimit, the
// marking for sending and the recolouring still run.
void Run_Setter(const Show_Setter_Row& row)
{
    Cfg_View* v = View_CFG;
    C& c = Configuration;
    if (v) {
        // The position is stored unscaled: with a divisor of 10, position 15 is stored as 15 and
        // only the text is divided. If the up-down is missing, the stored value is shown again.
        if (Up_Down* u = v->*row.Up_Down_Member)
            c.*row.Field = u->Position();
        // Zero is a marker here and must not reach Ext_Show_Text as a divisor.
        if (row.Divisor == 0)
            Set_Text(v->*row.Edit_Member, Lambda_Volts_Text(c.*row.Field));
        else
            Ext_Show_Text(v->*row.Edit_Member, c.*row.Field, row.Divisor);
    }
    // The limiters read the record, so the new support has to be stored before this call;
    // otherwise the influence would be limited against the old one.
    if (row.Relimit)
        row.Relimit();
    Parameter_Changed(row.Code);
    Configuration_Mark_Changed();
}

// A row has room for one relimit function, while a change of the collector pressure support
// affects two influences.
void Limit_Coll_Press_Both()
{
    CFG_Limit_Influence_CollectorPressure();
    CFG_Limit_Influence_CollectorPressure_Big();
}

void Map_Type_Follows_Pressure()
{
    MAP_Type_From_Pressure();
}

// The influence and its up-down after a limiter; the page recoloured.
void Show_Limited(Up_Down* Cfg_View::*up_down, QLineEdit* Cfg_View::*edit, int C::*field,
                  const Base_Influence_Limit& limit)
{
    // The record is written before the page is looked at, so the limit takes hold even when no
    // page exists.
    Configuration.*field = limit.Value;
    if (Cfg_View* v = View_CFG) {
        if (Up_Down* u = v->*up_down) {
            // The range comes before the value: with an old maximum of 50 and a new one of 200, a
            // value of 120 set first would be held at 50.
            u->Set_Max(limit.Max);
            // When the limiter gives no minimum, the up-down keeps the one it has.
            if (limit.Has_Min)
                u->Set_Min(limit.Min);
        }
        Show(v->*up_down, v->*edit, limit.Value, 100);
    }
    Configuration_Mark_Changed();
}

std::int64_t Pressure_Code_Of(int support_tenths)
{
    // Zero support skips the conversion and is exactly code 0; any other support is converted from
    // tenths, so 15 stands for 1.5.
    return support_tenths == 0 ? 0 : Pressure_To_Raw(10, support_tenths);
}

}  // namespace

// The page is filled group by group, and the order counts because the steps also write to the
// record: preheating may be cleared and influences lowered, and later steps read the same
// Configuration.
void Configuration_Show()
{
    const Controls_Filling filling;
    // The About page has its own view, so its box is filled before the test for the Configuration
    // page.
    About_Program_Show();
    Cfg_View* page = View_CFG;
    if (!page) {
        // Without a page the limiters still hold the record to what the ECU takes.
        CFG_Limit_Influence_DifferentPressure();
        CFG_Limit_Influence_CollectorPressure();
        CFG_Limit_Influence_CollectorPressure_Big();
        CFG_Limit_Influence_TempGas();
        return;
    }
    Cfg_View& v = *page;
    C& c = Configuration;
    Show_Switching(v, c);
    Show_Influences(v, c);
    Show_Engine(v, c);
    Show_Sensors(v, c);
    Car_Data_Show();
    CFG_Ext_Show();
    // The type lays out its controls; the timing the record holds (from the
    // ECU or a file) stays, so that it goes back unchanged.
    const C timing = c;
    // The copy has to be taken before this call. Only the five timing fields below are put back;
    // anything else the call changes in the record stays changed.
    Inject_Type_Apply();
    c.Inject_Start = timing.Inject_Start;
    c.Inject_Start_2 = timing.Inject_Start_2;
    c.Inject_Duty = timing.Inject_Duty;
    c.Inject_Period = timing.Inject_Period;
    c.Inject_Accelerator = timing.Inject_Accelerator;
    // Recolouring waits until the timing is restored, so that the marks are judged on the values
    // the record finally holds.
    Configuration_Mark_Changed();
    Run_Hook(View_Steps.Lambda_Show_Corrector);
}

void About_Program_Show()
{
    if (!View_ABOUT)
        return;
    const About_View& a = *View_ABOUT;
    const C& c = Configuration;
    Set_Text(a.Edit_About_Ver, c.Program_Version);
    Set_Text(a.Edit_About_Date, c.Program_Date);
    Set_Text(a.Edit_About_Work_Gas, Work_Hours_Text(c.Work_Gas));
    Set_Text(a.Edit_About_Work_Petrol, Work_Hours_Text(c.Work_Petrol));
    if (a.GroupBox_About_Program) {
        a.GroupBox_About_Program->setTitle(Lang_Text(QStringLiteral("GroupBox_About_Program")) + QStringLiteral("  ")
                                           + ECU_Model_Text);
        // The title is set even when the box is then hidden for want of a program name, so it is
        // right as soon as a name arrives and the box is shown.
        a.GroupBox_About_Program->setVisible(!c.Program_Name.isEmpty());
    }
    // One non-zero counter, gas or petrol, is enough to show the working hours.
    Show_Control(a.GroupBox_About_Work, c.Work_Gas != 0 || c.Work_Petrol != 0);
}

void Car_Data_Show()
{
    Cfg_View* page = View_CFG;
    if (!page)
        return;
    Cfg_View& v = *page;
    const C& c = Configuration;
    // "Default" stands for no car file: it is no car number.
    const QString file = Settings ? Strip_Ext(Settings->CFG_File_Name) : QString();
    // The comparison ignores case, and missing settings also leave the field empty.
    Set_Text(v.Edit_Car_Num, file.compare(No_CFG_File_Name, Qt::CaseInsensitive) == 0 ? QString() : file);
    Set_Text(v.Edit_Car_Model, c.Car_Model);
    Set_Text(v.Edit_Car_Engine, c.Car_Engine);
    Set_Text(v.Edit_Car_Jet, c.Car_Jet);
    Set_Text(v.Label_Date_Save_set, c.Date_Save);
    Set_Text(v.Edit_Date_Mounting_set, c.Date_Mounting);
    Set_Text(v.Edit_User_Name, c.User_Name);
    Set_Text(v.Edit_User_Phone, c.User_Phone);
    Set_Text(v.Edit_User_Address, c.User_Address);
    if (v.Memo_Car_Comments) {
        // Showing is no edit: the record keeps the comment's bytes as read
        // (a lone 0x1D or 0x1A of an older file stays as it is).
        const QSignalBlocker quiet(v.Memo_Car_Comments);
        v.Memo_Car_Comments->setPlainText(Car_Comments_From_File(c.Car_Comments));
    }
}

// Each use makes one setter function with its own constant row. The control name is pasted into
// both the up-down and the edit member, while the field is given apart because the names differ,
// as with Support_DifferentPressure and Sup_Diff_Press.
#define CFG_SETTER(name, control, field, divisor, code, relimit)                                            \
    void name()                                                                                             \
    {                                                                                                       \
        static constexpr Show_Setter_Row row{&Cfg_View::UpDown_CFG_##control, &Cfg_View::Edit_CFG_##control,   \
                                        &C::field, divisor, code, relimit};                                 \
        Run_Setter(row);                                                                                    \
    }

// A divisor here must equal the one the show uses for the same field, such as 100 for influences
// and 1000 for Pressure_1_Bar. Otherwise the text would change its scale as soon as the user moved
// the up-down.
CFG_SETTER(CFG_GP_Pressure_Changed, GP_Pressure, GP_Pressure, 10, 'D', nullptr)
CFG_SETTER(CFG_GP_Pressure_High_Changed, GP_Pressure_High, GP_Pressure_High, 10, 0xA5, nullptr)
CFG_SETTER(CFG_GP_Time_Changed, GP_Time, GP_Time, 10, 'E', nullptr)
CFG_SETTER(CFG_PG_Time_Changed, PG_Time, PG_Time, 10, 'R', nullptr)
CFG_SETTER(CFG_PG_Pressure_Changed, PG_Pressure, PG_Pressure, 10, 'B', nullptr)
CFG_SETTER(CFG_Support_DifferentPressure_Changed, Support_DifferentPressure, Sup_Diff_Press, 10, 'K',
           CFG_Limit_Influence_DifferentPressure)
CFG_SETTER(CFG_Support_CollectorPressure_Changed, Support_CollectorPressure, Sup_Coll_Press, 10, 'K',
           Limit_Coll_Press_Both)
CFG_SETTER(CFG_Influence_DifferentPressure_Changed, Influence_DifferentPressure, Inf_Diff_Press, 100, 'L', nullptr)
CFG_SETTER(CFG_Influence_CollectorPressure_Big_Changed, Influence_CollectorPressure_Big, Inf_Coll_Press_Big, 100,
           'M', nullptr)
CFG_SETTER(CFG_Influence_CollectorPressure_Changed, Influence_CollectorPressure, Inf_Coll_Press, 100, 'M', nullptr)
CFG_SETTER(CFG_Influence_TempGas_Changed, Influence_TempGas, Inf_Temp_Gas, 100, 'N', nullptr)
CFG_SETTER(CFG_Support_Lambda_Changed, Support_Lambda, Sup_Lambda, 0, 'P', nullptr)
CFG_SETTER(CFG_Influence_Lambda_Changed, Influence_Lambda, Inf_Lambda, 100, 'Q', nullptr)
CFG_SETTER(CFG_Pressure_1_Bar_Changed, Pressure_1_Bar, Pressure_1_Bar, 1000, 'Z', Map_Type_Follows_Pressure)

#undef CFG_SETTER

void CFG_Limit_Influence_DifferentPressure()
{
    // The influence is stored in hundredths for display but limited against the support's pressure
    // code, so the support is converted first.
    const C& c = Configuration;
    Show_Limited(&Cfg_View::UpDown_CFG_Influence_DifferentPressure, &Cfg_View::Edit_CFG_Influence_DifferentPressure,
                 &C::Inf_Diff_Press,
                 Limit_Base_Influence(Base_Influence::DiffPress, c.Inf_Diff_Press, Pressure_Code_Of(c.Sup_Diff_Press),
                                      false));
}

void CFG_Limit_Influence_CollectorPressure()
{
    // The last argument becomes true from firmware Firmware_Signed_Coll_Press on, so the result
    // depends on ECU_Version at the time of the call. The two other limiters built on
    // Limit_Base_Influence pass false for every version.
    const C& c = Configuration;
    Show_Limited(&Cfg_View::UpDown_CFG_Influence_CollectorPressure, &Cfg_View::Edit_CFG_Influence_CollectorPressure,
                 &C::Inf_Coll_Press,
                 Limit_Base_Influence(Base_Influence::CollPress, c.Inf_Coll_Press, Pressure_Code_Of(c.Sup_Coll_Press),
                                      ECU_Version >= Firmware_Signed_Coll_Press));
}

void CFG_Limit_Influence_CollectorPressure_Big()
{
    // This uses the same support as the limiter above but its own influence kind and field, so the
    // two results may differ.
    const C& c = Configuration;
    Show_Limited(&Cfg_View::UpDown_CFG_Influence_CollectorPressure_Big,
                 &Cfg_View::Edit_CFG_Influence_CollectorPressure_Big, &C::Inf_Coll_Press_Big,
                 Limit_Base_Influence(Base_Influence::CollPress_Big, c.Inf_Coll_Press_Big,
                                      Pressure_Code_Of(c.Sup_Coll_Press), false));
}

void CFG_Limit_Influence_TempGas()
{
    // The temperature support goes in as stored, with no pressure conversion, and only a maximum
    // is set. Unlike Show_Limited, this does not recolour the page; Configuration_Show does that
    // at its end.
    C& c = Configuration;
    const Temp_Gas_Limit limit = Limit_Temp_Gas_Influence(c.Inf_Temp_Gas, c.Sup_Temp_Gas);
    c.Inf_Temp_Gas = limit.Value;
    Cfg_View* v = View_CFG;
    if (!v)
        return;
    // The maximum is set before the value, for the same reason as in Show_Limited.
    if (v->UpDown_CFG_Influence_TempGas)
        v->UpDown_CFG_Influence_TempGas->Set_Max(limit.Max);
    Show(v->UpDown_CFG_Influence_TempGas, v->Edit_CFG_Influence_TempGas, limit.Value, 100);
}
