// The handlers of the wizard's configuration steps: each stores into
// Configuration, shows the value in the wizard and mirrors it onto the
// Configuration page. A check box or radio button set on the page runs the
// page's own handler there (store, mark for sending, recolour), as a user's
// click on the page would.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

#include "config/configuration_defaults.h"
#include "record/configuration_record.h"
#include "config/configuration_types_apply.h"
#include "config/configuration_view.h"
#include "config/extended_params.h"
#include "config/param_change.h"
#include "record/type_tables.h"
#include "config/views/configuration_handlers.h"
#include "config/views/configuration_page.h"
#include "config/views/configuration_show.h"
#include "config/views/extended_params_page.h"
#include "config/views/wizard_steps.h"
#include "config/views/wizard_steps_parts.h"
#include "frame/frame_state.h"
#include "frame/language.h"
#include "frame/views/handler_families.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/view_steps.h"
#include "link/calc_unit.h"
#include "platform/views/vcl_controls.h"

namespace {

using W = Wizard_Steps_View;
using C = Configuration_Class;

// A control that acts when the left mouse button goes down on it.
class Mouse_Down : public QObject {
public:
    // The filter is a child of the control it watches and goes with it, so nobody has to keep or
    // delete it.
    Mouse_Down(QWidget* control, std::function<void()> handler) : QObject(control), handler_(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The second press of a double click arrives as another event type and is not counted, so
        // a fast double click acts once.
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            handler_();
        // The press goes on to the control, which still handles it as usual.
        return false;
    }

private:
    std::function<void()> handler_;
};

// A null control is passed over. Calling this twice for one control adds a second filter, and both
// handlers then run.
void On_Mouse_Down(QWidget* control, std::function<void()> handler)
{
    if (control)
        new Mouse_Down(control, std::move(handler));
}

// A label beside a check box or radio button: a click acts as a click on it.
void Label_Clicks(QLabel* label, QAbstractButton* target)
{
    // click() raises toggled as the user's own click does, so the handler bound to the target
    // stores the value. A radio button already on stays on and stores nothing.
    On_Mouse_Down(label, [target] {
        if (target->isEnabled())
            target->click();
    });
}

// toggled also comes from setChecked in code, hence the test of Filling, but not when the state
// stays the same. The view is held by reference and has to outlive the box.
void On_Toggle(QCheckBox* box, W& v, std::function<void(bool)> handler)
{
    QObject::connect(box, &QCheckBox::toggled, box, [&v, h = std::move(handler)](bool on) {
        if (!v.Filling)
            h(on);
    });
}

// A new choice raises toggled twice, off at the old radio and on at the new; only the second
// counts, so each choice is stored once.
void On_Chosen(QRadioButton* radio, W& v, std::function<void()> handler)
{
    QObject::connect(radio, &QRadioButton::toggled, radio, [&v, h = std::move(handler)](bool on) {
        if (on && !v.Filling)
            h();
    });
}

// The direction of the step is dropped: these handlers read the up-down's position. A handler that
// needs the direction sets OnClick itself, as the RPM threshold does.
void On_Step(Up_Down* up_down, W& v, std::function<void()> handler)
{
    up_down->OnClick = [&v, h = std::move(handler)](Up_Down_Button) {
        if (!v.Filling)
            h();
    };
}

// Clearing the choice runs OnClick too; with the test for >= 0 the handlers get only real indexes
// to look up in their lists.
void On_Group_Click(Radio_Group* group, W& v, std::function<void(int)> handler)
{
    group->OnClick = [&v, group, h = std::move(handler)] {
        if (!v.Filling && group->Item_Index() >= 0)
            h(group->Item_Index());
    };
}

// Null when there is no Configuration page; the handlers then still store into Configuration and
// leave out the mirroring.
Cfg_View* Page()
{
    return View_CFG;
}

// The page's control of the same setting: set silently (up-downs) or through
// its own handler (check boxes and radio buttons).
void Page_Position(Up_Down* Cfg_View::*member, int position)
{
    if (Cfg_View* p = Page())
        Set_Position(p->*member, position);
}

template <class Box>
void Page_Check(Box* Cfg_View::*member, bool on)
{
    if (Cfg_View* p = Page())
        Ext_Check(p->*member, on);
}

// ---- step 5: RPM signal ----

bool RPM_Window_Is_Open()
{
    // The hook may be unbound, which counts as closed.
    return View_Steps.RPM_Window_Open && View_Steps.RPM_Window_Open();
}

// Entry 0 of the source list is not offered, so radio 0 is entry 1 and the lookup adds 1.
void RPM_Source_Click(int index)
{
    // What the radio shows is what the record, the step's key and the ECU get.
    const QString name = List_Name_Of(index + 1, RPM_Source_List);
    // A second click on the same source arrives here as well and must not send the parameter
    // again.
    if (name == Configuration.RPM_Source)
        return;
    Configuration.RPM_Source = name;
    if (Cfg_View* p = Page())
        Combo_Show_Name(p->ComboBox_CFG_RPM_Source, name);
    // The page's own path: stored, sent whenever connected, the RPM window told.
    RPM_Source_Apply();
    // Without a page the parameter is marked here instead.
    if (!Page())
        Parameter_Changed_Forced('E');
}

// The step rule gets the direction and may change the up-down, so the position is read only after
// it has run. The value is in hundredths: 90 is shown as 0.9.
void RPM_Sensitiv_Click(W& v, Up_Down_Button button)
{
    Up_Down* u = v.UpDown_CFG_RPM_Sensitiv;
    RPM_Sensitiv_Step_Rule(u, button);
    C& c = Configuration;
    c.RPM_Sensitiv = u->Position();
    Ext_Show_Text(v.Edit_CFG_RPM_Sensitiv, c.RPM_Sensitiv, 100);
    if (Cfg_View* p = Page()) {
        if (p->UpDown_CFG_RPM_Sensitiv) {
            // The increment goes along with the position, so that the page's up-down goes on in
            // the same steps as this one.
            p->UpDown_CFG_RPM_Sensitiv->Set_Increment(u->Increment());
            p->UpDown_CFG_RPM_Sensitiv->Set_Position(c.RPM_Sensitiv);
        }
        Ext_Show_Text(p->Edit_CFG_RPM_Sensitiv, c.RPM_Sensitiv, 100);
    }
    if (RPM_Window_Is_Open() && View_Steps.RPM_Window_Sensitiv)
        View_Steps.RPM_Window_Sensitiv(u->Increment(), u->Position(), Ext_Number_Text(c.RPM_Sensitiv / 100.0));
}

// The value is in tenths: position 10 is shown as 1. The page's up-down is set silently, so the
// page's text has to be written here as well.
void RPM_Filter_Click(W& v)
{
    C& c = Configuration;
    c.RPM_Filter = v.UpDown_CFG_RPM_Filter->Position();
    Ext_Show_Text(v.Edit_CFG_RPM_Filter, c.RPM_Filter, 10);
    Page_Position(&Cfg_View::UpDown_CFG_RPM_Filter, c.RPM_Filter);
    if (Cfg_View* p = Page())
        Ext_Show_Text(p->Edit_CFG_RPM_Filter, c.RPM_Filter, 10);
    if (RPM_Window_Is_Open() && View_Steps.RPM_Window_Filter)
        View_Steps.RPM_Window_Filter(c.RPM_Filter, Ext_Number_Text(c.RPM_Filter / 10.0));
}

// With the automatic filter on, the manual one cannot be set: its label, edit and up-down are
// enabled just when the box is off.
void RPM_AutoFilter_Click(W& v, bool on)
{
    Configuration.RPM_AutoFilter = on;
    for (QWidget* w : std::initializer_list<QWidget*>{v.Label_CFG_RPM_Filter, v.Edit_CFG_RPM_Filter,
                                                      v.UpDown_CFG_RPM_Filter})
        Enable_Control(w, !on);
    if (Cfg_View* p = Page())
        Ext_Check(p->CheckBox_CFG_RPM_AutoFilter, on);
}

// A speed button of the page does what its own click does.
void Page_Button_Click(Speed_Button* Cfg_View::*member)
{
    // Does nothing without a page, without the button or without a handler bound to it.
    Cfg_View* p = Page();
    Speed_Button* b = p ? p->*member : nullptr;
    if (b && b->OnClick)
        b->OnClick();
}

void RPM_Set_Click(W& v)
{
    Cfg_View* p = Page();
    if (!p || !p->Button_CFG_RPM_set)
        return;
    // Running OnClick directly does not press the page's button, so it is first given the state of
    // the wizard's button.
    p->Button_CFG_RPM_set->Set_Down(v.Button_CFG_RPM_set->Down());
    Page_Button_Click(&Cfg_View::Button_CFG_RPM_set);
}

// ---- step 6: gas type ----

void Gas_Type_Click(W& v, bool lpg)
{
    Configuration.LPG_on = lpg;
    Page_Check(lpg ? &Cfg_View::RadioButton_CFG_LPG : &Cfg_View::RadioButton_CFG_CNG, true);
    // If the box was checked, this raises toggled and Variator_Click clears the variator in
    // Configuration and on the page, so LPG never keeps it.
    if (lpg)
        v.CheckBox_IN_CNG_Variator->setChecked(false);
    // The variator needs both: CNG chosen, and the CNG radio itself enabled.
    const bool variator = !lpg && Own_Enabled(v.RadioButton_IN_CNG);
    Enable_Control(v.CheckBox_IN_CNG_Variator, variator);
    Enable_Control(v.Label_IN_CNG_Variator, variator);
}

// The page's box is set before the time is read, because its handler may change PG_Time. The
// wizard then shows the new time, in tenths: 15 would read 1.5.
void Variator_Click(W& v, bool on)
{
    Configuration.CNG_Variator = on;
    if (Cfg_View* p = Page())
        Ext_Check(p->CheckBox_CFG_CNG_Variator, on);
    // The page's handler sets the switch-over time the variator needs.
    v.UpDown_CFG_PG_Time->Set_Position(Configuration.PG_Time);
    Ext_Show_Text(v.Edit_CFG_PG_Time, Configuration.PG_Time, 10);
}

// ---- step 7: gas injectors ----

void Inject_Gas_Click(int index)
{
    C& c = Configuration;
    // Entry 0 is not offered, so radio 0 is entry 1 of the type list.
    const QString type = List_Name_Of(index + 1, Inject_Type_List);
    if (type == c.Inject_Type)
        return;  // the values a loaded file gave this type stay
    // The type must be in the record first: the calls below take no argument and work from
    // Configuration.
    c.Inject_Type = type;
    if (Cfg_View* p = Page())
        Combo_Show_Name(p->ComboBox_CFG_Inject_Type, c.Inject_Type);
    // As the page's injector choice: the type's timing comes with it.
    Configuration_Default_Inject();
    Inject_Type_Apply();
    Parameter_Changed('F');
    Configuration_Mark_Changed();
}

// ---- step 8: petrol injection ----

void Injection_Kind_Click(W& v, QRadioButton* Cfg_View::*page_radio, bool not_sequential, bool mono)
{
    // While the wizard waits, the record and the page stay as they are; only the step's own
    // options are refreshed from the choice.
    const bool waiting = v.Wait_Save_Running && v.Wait_Save_Running();
    if (!waiting) {
        C& c = Configuration;
        // Two flags carry three kinds: both false is sequential, the first alone is
        // non-sequential, the second alone is mono injection. Both are written each time, so no
        // old flag is left over.
        c.NoSequentInject = not_sequential;
        c.MonoInject = mono;
        Page_Check(page_radio, true);
    }
    IN_Copy_Petrol_Options(v);
}

// Calls itself through toggled. Ticking plus while minus is on unticks minus, which comes back
// here with checked false, finds plus ticked and leaves it alone. Unticking the only ticked box
// sets it again, and that second call stores the polarity anew.
void Polarity_Click(W& v, bool plus, bool checked)
{
    QCheckBox* self = plus ? v.CheckBox_CFG_Polarity_Plius : v.CheckBox_CFG_Polarity_Minus;
    QCheckBox* other = plus ? v.CheckBox_CFG_Polarity_Minus : v.CheckBox_CFG_Polarity_Plius;
    if (checked) {
        if (plus)
            IN_Draw_Polarity_Plus(v);
        else
            IN_Draw_Polarity_Minus(v);
        other->setChecked(false);
        Configuration.Polarity_Pulse = plus;
    } else if (!other->isChecked()) {
        self->setChecked(true);  // one of the two is always checked
    }
    // The page's box that is checked unchecks its partner there.
    const bool positive = v.CheckBox_CFG_Polarity_Plius->isChecked();
    // Goes by the boxes as they stand at the end, not by the arguments: after a click that tried
    // to untick plus, plus is on again and the page keeps it.
    Page_Check(positive ? &Cfg_View::CheckBox_CFG_Polarity_Plius : &Cfg_View::CheckBox_CFG_Polarity_Minus, true);
}

// For the pictures beside the boxes: a click can tick a box but never untick it, and a disabled
// box stays as it is.
void Check_If_Unchecked(QCheckBox* box)
{
    if (box->isEnabled() && !box->isChecked())
        box->setChecked(true);
}

void Petrol_Filter_ON_Click(W& v, bool on)
{
    Configuration.Petrol_Filter_ON = on;
    // The delay can be set only while its filter is on.
    Enable_Control(v.Edit_IN_Petrol_Filter, on);
    Enable_Control(v.UpDown_IN_Petrol_Filter, on);
    if (Cfg_View* p = Page())
        Ext_Check(p->CheckBox_CFG_Petrol_Filter_ON, on);
}

// The value is in thousandths: position 1000 is shown as 1. Setting the page's up-down runs no
// handler there, so the page's text and the parameter mark are done here.
void Petrol_Filter_Click(W& v)
{
    C& c = Configuration;
    c.Petrol_Filter = v.UpDown_IN_Petrol_Filter->Position();
    Ext_Show_Text(v.Edit_IN_Petrol_Filter, c.Petrol_Filter, 1000);
    Page_Position(&Cfg_View::UpDown_CFG_Petrol_Filter, c.Petrol_Filter);
    if (Cfg_View* p = Page())
        Ext_Show_Text(p->Edit_CFG_Petrol_Filter, c.Petrol_Filter, 1000);
    Parameter_Changed('Y');
}

// ---- step 9 and 10: switch-over ----

// The two temperatures stay apart: the petrol-to-gas one above the
// vaporizer's; a push that would leave the range takes the step back.
void Temperature_Click(W& v, bool pg_moved)
{
    C& c = Configuration;
    // The record still holds the value from before the step, which is what taking the step back
    // needs; so it must not be written before this call.
    if (pg_moved)
        Push_Apart(v.UpDown_CFG_PG_Temper, c.PG_Temper, v.UpDown_CFG_GP_TempVap, true);
    else
        Push_Apart(v.UpDown_CFG_GP_TempVap, c.GP_TempVap, v.UpDown_CFG_PG_Temper, false);
    // Both values are stored whichever one was moved, because a push also changes the partner.
    c.PG_Temper = v.UpDown_CFG_PG_Temper->Position();
    c.GP_TempVap = v.UpDown_CFG_GP_TempVap->Position();
    Ext_Show_Text(v.Edit_CFG_PG_Temper, c.PG_Temper, 1);
    Ext_Show_Text(v.Edit_CFG_GP_TempVap, c.GP_TempVap, 1);
    if (Cfg_View* p = Page()) {
        Ext_Show_Value(p->UpDown_CFG_PG_Temper, p->Edit_CFG_PG_Temper, c.PG_Temper, 1);
        Ext_Show_Value(p->UpDown_CFG_GP_TempVap, p->Edit_CFG_GP_TempVap, c.GP_TempVap, 1);
    }
    Configuration_Mark_Changed();
    IN_Show_Defaults(v);
}

// A tenths value whose page setter stores, marks and recolours.
struct Setter_Row {
    Up_Down* W::*Up_Down_Member;
    QLineEdit* W::*Edit_Member;
    Up_Down* Cfg_View::*Page_Up_Down;
    // The field of the record, a whole number of tenths.
    int C::*Field;
    // Takes no argument, so the record and the page's up-down have to hold the new value before it
    // is called.
    void (*Setter)();
};

// The bound handlers keep references to these rows, so the table must live as long as the program.
// The temperatures are not in it, as moving one can move the other.
const Setter_Row Setter_Rows[] = {
    {&W::UpDown_CFG_PG_Pressure, &W::Edit_CFG_PG_Pressure, &Cfg_View::UpDown_CFG_PG_Pressure, &C::PG_Pressure,
     CFG_PG_Pressure_Changed},
    {&W::UpDown_CFG_PG_Time, &W::Edit_CFG_PG_Time, &Cfg_View::UpDown_CFG_PG_Time, &C::PG_Time, CFG_PG_Time_Changed},
    {&W::UpDown_CFG_GP_Pressure, &W::Edit_CFG_GP_Pressure, &Cfg_View::UpDown_CFG_GP_Pressure, &C::GP_Pressure,
     CFG_GP_Pressure_Changed},
    {&W::UpDown_CFG_GP_Time, &W::Edit_CFG_GP_Time, &Cfg_View::UpDown_CFG_GP_Time, &C::GP_Time, CFG_GP_Time_Changed},
};

// Example: pressure position 12 is stored as 12, shown as 1.2 and put on the page; only then does
// the page's setter run and find the new value there.
void Setter_Click(W& v, const Setter_Row& row)
{
    const int value = (v.*row.Up_Down_Member)->Position();
    Configuration.*row.Field = value;
    Ext_Show_Text(v.*row.Edit_Member, value, 10);
    Page_Position(row.Page_Up_Down, value);
    row.Setter();
    IN_Show_Defaults(v);
}

// An edit whose digits are the value (PG_RPM, PG_Delay): no parameter mark.
void Digits_Change(W& v, QLineEdit* edit, Up_Down* Cfg_View::*page_up_down, int C::*field)
{
    // While the text gives no number, the record and the page keep their last value.
    const auto value = Edit_Digits_To_Int(edit->text());
    if (!value)
        return;
    Configuration.*field = *value;
    Page_Position(page_up_down, *value);
    IN_Show_Defaults(v);
}

void Preheating_Click(W& v, bool on)
{
    Configuration.PG_Preheating = on;
    if (Cfg_View* p = Page())
        Ext_Check(p->CheckBox_CFG_PG_Preheating, on);
    Parameter_Changed('R');
    Configuration_Mark_Changed();
    IN_Show_Defaults(v);
}

// Started by a change of the edit's text, but the value comes from the up-down. It is shown
// undivided, so text and position are the same number.
void Preheating_ms_Change(W& v)
{
    C& c = Configuration;
    c.PG_Preheating_ms = v.UpDown_CFG_PG_Preheating->Position();
    if (Cfg_View* p = Page())
        Ext_Show_Value(p->UpDown_CFG_PG_Preheating, p->Edit_CFG_PG_Preheating, c.PG_Preheating_ms, 1);
    IN_Show_Defaults(v);
    Configuration_Mark_Changed();
}

// ---- steps 11, 12 and the level sensor ----

void Lambda_Click(int index)
{
    C& c = Configuration;
    // The first radio is "disconnected". The type in the record is left alone, so only the sensor
    // flag changes.
    if (index == 0) {
        c.Liambda_Sensor = false;
        Page_Check(&Cfg_View::CheckBox_CFG_Liambda_Sensor, false);
        return;
    }
    c.Liambda_Sensor = true;
    Page_Check(&Cfg_View::CheckBox_CFG_Liambda_Sensor, true);
    // No 1 is added here, unlike in the other lists: "disconnected" stands in the place of entry
    // 0, so radio 1 is entry 1.
    c.Liambda_Type = List_Name_Of(index, Liambda_Type_List);
    Liambda_Type_Apply();
    Configuration_Show();
}

void MAP_Click(int index)
{
    // The radio's names and the pressures come from two different tables, so the index is checked
    // against the one that is read.
    if (index < 0 || index >= static_cast<int>(MAP_Sensor_Box_List.size()))
        return;
    const int value = MAP_Sensor_Box_List[static_cast<std::size_t>(index)].Pressure_1_Bar;
    Configuration.Pressure_1_Bar = value;
    // Set before the page's handler below, which takes no argument.
    Page_Position(&Cfg_View::UpDown_CFG_Pressure_1_Bar, value);
    CFG_Pressure_1_Bar_Changed();
}

// The radios are filled with the level types 1 to Level_Sensor_Box_Count, so radio 0 is type 1.
void Level_Click(int index)
{
    Configuration.Level_Type = Level_Type_Name_Of(index + 1);
    if (Configuration_View* view = CFG_View())
        view->Set_Level_Type_Text(Configuration.Level_Type);
    Level_Type_Apply();
    Level_Sensor_Show();
}

}  // namespace

// The handlers turn a radio's index back into a list entry, so the entry a list starts with here
// and the index + 1 in its handler must change together.
void Wizard_Steps_Fill_Lists(Wizard_Steps_View& v)
{
    v.RadioGroup_IN_RPM_Source->Set_Items(RPM_Source_List.mid(1));
    // "ANOTHER" is the installer's own timing, not a choice for a new car.
    v.RadioGroup_IN_Inject_Gas->Set_Items(Inject_Type_List.mid(1, Inject_Type_Count - 1));
    // The text for "no sensor" replaces entry 0 of the type list, so here the radio's index is the
    // entry's number, as Lambda_Click expects.
    v.RadioGroup_IN_Lambda->Set_Items(QStringList{Lang_Text(QStringLiteral("RadioGroup_IN_Lambda_Desconnect"))}
                                      + Liambda_Type_List.mid(1));
    QStringList levels;
    for (int i = 1; i <= Level_Sensor_Box_Count; ++i)
        levels << Level_Type_Name_Of(i);
    v.RadioGroup_IN_Level->Set_Items(levels);
    // Only the first two sensors are offered; they start at entry 0, so MAP_Click uses the index
    // as it is.
    v.RadioGroup_IN_MAP->Set_Items(MAP_Type_Names().mid(0, 2));
}

// To be called once for each view: a second call would replace the OnClick handlers but add the
// signal connections and mouse filters again, and those would act twice.
void Wizard_Steps_Bind(Wizard_Steps_View& v)
{
    W* w = &v;
    // step 5
    On_Group_Click(v.RadioGroup_IN_RPM_Source, v, RPM_Source_Click);
    // Not bound by On_Step, because the step rule needs to know which button was pressed.
    v.UpDown_CFG_RPM_Sensitiv->OnClick = [w](Up_Down_Button button) {
        if (!w->Filling)
            RPM_Sensitiv_Click(*w, button);
    };
    On_Step(v.UpDown_CFG_RPM_Filter, v, [w] { RPM_Filter_Click(*w); });
    Bind_Value_Edit_Keys(v.Edit_CFG_RPM_Sensitiv, v.UpDown_CFG_RPM_Sensitiv, Value_Key_Form::Step);
    Bind_Value_Edit_Keys(v.Edit_CFG_RPM_Filter, v.UpDown_CFG_RPM_Filter, Value_Key_Form::Step);
    On_Toggle(v.CheckBox_CFG_RPM_AutoFilter, v, [w](bool on) { RPM_AutoFilter_Click(*w, on); });
    Label_Clicks(v.Label_CFG_RPM_AutoFilter, v.CheckBox_CFG_RPM_AutoFilter);
    // The three buttons need no test of Filling: they hold no value and only pass the click on to
    // the page.
    v.Button_CFG_RPM_set->OnClick = [w] { RPM_Set_Click(*w); };
    v.Button_CFG_Transmitt->OnClick = [] { Page_Button_Click(&Cfg_View::Button_CFG_Transmitt); };
    v.Button_CFG_RPM_Scaler->OnClick = [] { Page_Button_Click(&Cfg_View::Button_CFG_RPM_Scaler); };

    // step 6
    On_Chosen(v.RadioButton_IN_LPG, v, [w] { Gas_Type_Click(*w, true); });
    On_Chosen(v.RadioButton_IN_CNG, v, [w] { Gas_Type_Click(*w, false); });
    On_Toggle(v.CheckBox_IN_CNG_Variator, v, [w](bool on) { Variator_Click(*w, on); });
    Label_Clicks(v.Label_IN_LPG, v.RadioButton_IN_LPG);
    Label_Clicks(v.Label_IN_CNG, v.RadioButton_IN_CNG);
    Label_Clicks(v.Label_IN_CNG_Variator, v.CheckBox_IN_CNG_Variator);

    // step 7
    On_Group_Click(v.RadioGroup_IN_Inject_Gas, v, Inject_Gas_Click);

    // step 8
    On_Chosen(v.RadioButton_CFG_SequentInjection, v,
              [w] { Injection_Kind_Click(*w, &Cfg_View::RadioButton_CFG_SequentInjection, false, false); });
    On_Chosen(v.RadioButton_CFG_NoSequentInjection, v,
              [w] { Injection_Kind_Click(*w, &Cfg_View::RadioButton_CFG_NoSequentInjection, true, false); });
    On_Chosen(v.RadioButton_CFG_MonoInjection, v,
              [w] { Injection_Kind_Click(*w, &Cfg_View::RadioButton_CFG_MonoInjection, false, true); });
    Label_Clicks(v.Label_CFG_SequentInjection, v.RadioButton_CFG_SequentInjection);
    Label_Clicks(v.Label_CFG_NoSequentInjection, v.RadioButton_CFG_NoSequentInjection);
    Label_Clicks(v.Label_CFG_MonoInjection, v.RadioButton_CFG_MonoInjection);
    On_Toggle(v.CheckBox_CFG_Polarity_Plius, v, [w](bool on) { Polarity_Click(*w, true, on); });
    On_Toggle(v.CheckBox_CFG_Polarity_Minus, v, [w](bool on) { Polarity_Click(*w, false, on); });
    // A click on a sign chooses that polarity; on the sign already chosen it does nothing.
    On_Mouse_Down(v.Image_CFG_Plius, [w] { Check_If_Unchecked(w->CheckBox_CFG_Polarity_Plius); });
    On_Mouse_Down(v.Image_CFG_Minus, [w] { Check_If_Unchecked(w->CheckBox_CFG_Polarity_Minus); });
    // A click on the pulse swaps the polarity by ticking the box that is off: with plus on, minus
    // gets ticked and Polarity_Click then unticks plus.
    On_Mouse_Down(v.Image_CFG_Polarity, [w] {
        const bool plus = w->CheckBox_CFG_Polarity_Plius->isChecked();
        Check_If_Unchecked(plus ? w->CheckBox_CFG_Polarity_Minus : w->CheckBox_CFG_Polarity_Plius);
    });
    On_Toggle(v.CheckBox_IN_Petrol_Pass_ON, v, [](bool on) {
        Configuration.Petrol_Pass_ON = on;
        if (Cfg_View* p = Page())
            Ext_Check(p->CheckBox_CFG_Petrol_Pass_ON, on);
    });
    Label_Clicks(v.Label_IN_Petrol_Pass_ON, v.CheckBox_IN_Petrol_Pass_ON);
    On_Toggle(v.CheckBox_IN_Petrol_Filter_ON, v, [w](bool on) { Petrol_Filter_ON_Click(*w, on); });
    Label_Clicks(v.Label_IN_Petrol_Filter_ON, v.CheckBox_IN_Petrol_Filter_ON);
    On_Step(v.UpDown_IN_Petrol_Filter, v, [w] { Petrol_Filter_Click(*w); });
    Bind_Value_Edit_Keys(v.Edit_IN_Petrol_Filter, v.UpDown_IN_Petrol_Filter, Value_Key_Form::Step);
    // The button's state goes along with the call, so one button both opens and closes the
    // detection window. The hook may be unbound.
    v.Button_Inject_Detect->OnClick = [w] {
        if (View_Steps.Inject_Detect_Window_Show)
            View_Steps.Inject_Detect_Window_Show(Inject_Detect_By_Wizard, w->Button_Inject_Detect->Down());
    };

    // steps 9 and 10
    On_Step(v.UpDown_CFG_PG_Temper, v, [w] { Temperature_Click(*w, true); });
    On_Step(v.UpDown_CFG_GP_TempVap, v, [w] { Temperature_Click(*w, false); });
    Bind_Value_Edit_Keys(v.Edit_CFG_PG_Temper, v.UpDown_CFG_PG_Temper, Value_Key_Form::Step);
    Bind_Value_Edit_Keys(v.Edit_CFG_GP_TempVap, v.UpDown_CFG_GP_TempVap, Value_Key_Form::Step);
    for (const Setter_Row& row : Setter_Rows) {
        // Holds the row by reference, which is fine only because Setter_Rows is a static table.
        // The test of Filling is inside, as the arrow keys below use the same handler without
        // On_Step.
        auto handler = [w, &row] {
            if (!w->Filling)
                Setter_Click(*w, row);
        };
        (v.*row.Up_Down_Member)->OnClick = [handler](Up_Down_Button) { handler(); };
        Bind_Value_Edit_Keys(v.*row.Edit_Member, v.*row.Up_Down_Member, Value_Key_Form::By_Key, handler);
    }
    // The up-downs of these edits get no OnClick here; a step reaches the record through the text
    // it changes. Binding OnClick as well would store each step twice.
    auto digits = [w](QLineEdit* edit, Up_Down* Cfg_View::*page_up_down, int C::*field) {
        QObject::connect(edit, &QLineEdit::textChanged, edit, [w, edit, page_up_down, field] {
            if (!w->Filling)
                Digits_Change(*w, edit, page_up_down, field);
        });
    };
    digits(v.Edit_CFG_PG_RPM, &Cfg_View::UpDown_CFG_PG_RPM, &C::PG_RPM);
    digits(v.Edit_CFG_PG_Delay, &Cfg_View::UpDown_CFG_PG_Delay, &C::PG_Delay);
    Bind_Value_Edit_Keys(v.Edit_CFG_PG_RPM, v.UpDown_CFG_PG_RPM, Value_Key_Form::Step);
    Bind_Value_Edit_Keys(v.Edit_CFG_PG_Delay, v.UpDown_CFG_PG_Delay, Value_Key_Form::Step);
    On_Toggle(v.CheckBox_CFG_PG_Preheating, v, [w](bool on) { Preheating_Click(*w, on); });
    Label_Clicks(v.Label_CFG_PG_Preheating, v.CheckBox_CFG_PG_Preheating);
    // Bound to the text for the same reason: a step of this up-down is seen only by the change in
    // its edit.
    QObject::connect(v.Edit_CFG_PG_Preheating, &QLineEdit::textChanged, v.Edit_CFG_PG_Preheating, [w] {
        if (!w->Filling)
            Preheating_ms_Change(*w);
    });
    Bind_Value_Edit_Keys(v.Edit_CFG_PG_Preheating, v.UpDown_CFG_PG_Preheating, Value_Key_Form::Step);

    // steps 11, 12, level
    On_Group_Click(v.RadioGroup_IN_Lambda, v, Lambda_Click);
    On_Group_Click(v.RadioGroup_IN_MAP, v, MAP_Click);
    On_Group_Click(v.RadioGroup_IN_Level, v, Level_Click);

    // The value edits are not typed into: a click gives the focus to the step.
    for (QLineEdit* e : {v.Edit_CFG_RPM_Source, v.Edit_CFG_RPM_Sensitiv, v.Edit_CFG_RPM_Filter,
                         v.Edit_IN_Petrol_Filter, v.Edit_CFG_PG_Temper, v.Edit_CFG_PG_Pressure, v.Edit_CFG_PG_RPM,
                         v.Edit_CFG_PG_Time, v.Edit_CFG_PG_Delay, v.Edit_CFG_PG_Preheating, v.Edit_CFG_GP_Pressure,
                         v.Edit_CFG_GP_Time, v.Edit_CFG_GP_TempVap}) {
        // The group box of the step, which takes the focus instead of the edit.
        QWidget* group = e->parentWidget();
        e->setFocusPolicy(Qt::TabFocus);  // the arrow keys still reach it by Tab
        // The filter lets the press through to the edit; since that accepts focus by Tab only, the
        // press does not take the focus back from the group.
        On_Mouse_Down(e, [group] { group->setFocus(Qt::MouseFocusReason); });
    }
}
