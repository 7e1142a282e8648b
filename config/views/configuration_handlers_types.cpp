// The Configuration page's choices: the type combo boxes, the injection kind,
// the polarity pair, the level sensor's thresholds, the gas type, the RPM
// signal, and the displays other pages show by these choices.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QPushButton>

#include "config/configuration_defaults.h"
#include "record/configuration_record.h"
#include "config/configuration_types_apply.h"
#include "config/extended_params.h"
#include "config/param_change.h"
#include "record/type_tables.h"
#include "config/views/configuration_handlers.h"
#include "config/views/configuration_handlers_parts.h"
#include "config/views/configuration_page.h"
#include "config/views/configuration_show.h"
#include "config/views/extended_params_page.h"
#include "frame/frame_state.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/user_message.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/acb_page.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/clb_page.h"
#include "frame/views/pages/gen_page.h"
#include "frame/view_steps.h"
#include "link/link_state.h"
#include "link/live_work_mode.h"
#include "link/param_neighbours.h"
#include "config/views/firmware_gates_view.h"
#include "platform/views/vcl_controls.h"

using namespace cfg_handlers;

namespace {

using C = Configuration_Class;
using V = Cfg_View;

// The code marked by both the gas type and the CNG variator; the character has to be escaped in
// the source.
constexpr std::uint8_t Code_Backslash = '\\';

// A name of the list is the choice; any other text gives way to the stored
// one. True when the combo's text was stored.
bool Store_Or_Restore(QComboBox* combo, bool listed, QString& field)
{
    if (!combo)
        return false;
    // The caller decides whether the text is listed, since each list has its own lookup. The
    // stored field changes on this path alone.
    if (listed) {
        field = combo->currentText();
        return true;
    }
    // Signals are held back so that putting the old choice back does not reach slots connected to
    // the combo as a new change.
    const QSignalBlocker quiet(combo);
    const int index = combo->findText(field, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The search is case-sensitive. A stored text that is not in the list gives -1, which clears
    // the selection; an editable combo then still shows that text, so the user sees what the
    // record holds.
    combo->setCurrentIndex(index);
    if (index < 0 && combo->isEditable())
        combo->setEditText(field);
    return false;
}

void On_Choice(QComboBox* combo, std::function<void()> handler)
{
    // Qt emits activated for a user's choice, also when the same entry is chosen again, but not
    // for setCurrentIndex. Filling the page therefore does not run these handlers. The combo is
    // the context object, so the connection ends with it.
    if (combo)
        QObject::connect(combo, &QComboBox::activated, combo, [h = std::move(handler)](int) { h(); });
}

void ComboBox_CFG_Inject_TypeChange()
{
    QComboBox* combo = View_CFG->ComboBox_CFG_Inject_Type;
    C& c = Configuration;
    const QString text = combo->currentText();
    // An index of 0 or below counts as not listed.
    const bool listed = List_Index_Of(text, Inject_Type_List) > 0;
    // This comparison must come before Store_Or_Restore, which overwrites the old type. The
    // message is left out when there was no former type, when the same type is chosen again and
    // while the page is being filled.
    if (listed && text != c.Inject_Type && !c.Inject_Type.isEmpty() && Main_Shown && Controls_Ready)
        Show_Msg_OK(QStringLiteral("Error_MSG_Run_ACB"), 0);  // the calibration was made for the old injectors
    if (!Store_Or_Restore(combo, listed, c.Inject_Type))
        return;
    // The defaults for the new injectors are set before they are applied and before the code is
    // marked, so that the mark covers the finished values.
    Configuration_Default_Inject();
    Inject_Type_Apply();
    Parameter_Changed('F');
    Configuration_Mark_Changed();
}

void ComboBox_CFG_Liambda_TypeChange()
{
    QComboBox* combo = View_CFG->ComboBox_CFG_Liambda_Type;
    const bool listed = List_Index_Of(combo->currentText(), Liambda_Type_List) > 0;
    if (!Store_Or_Restore(combo, listed, Configuration.Liambda_Type))
        return;
    // No code is marked in this handler; CFG_Support_Lambda_Changed is left to follow up the new
    // type.
    Liambda_Type_Apply();
    CFG_Support_Lambda_Changed();
}

void ComboBox_CFG_Level_TypeChange()
{
    QComboBox* combo = View_CFG->ComboBox_CFG_Level_Type;
    // The result is not used: after a restore the type is applied, shown and marked 'S' just as
    // after a new choice.
    Store_Or_Restore(combo, Level_Type_Index_Of(combo->currentText()) > 0, Configuration.Level_Type);
    Level_Type_Apply();
    Level_Sensor_Show();
    Parameter_Changed('S');
    if (combo->currentText() == Level_Type_Software)
        Level_Mode[1] = 255;  // the level display is drawn anew for the software sensor
}

// One threshold: its bar, its voltage text and its field in the record. Pointers to members let
// the table exist before the page does; they are resolved through View_CFG and Configuration when
// a bar moves.
struct Level_Bar {
    QSlider* V::*Bar;
    QLineEdit* V::*Edit;
    int C::*Field;
};

// The order of the rows matters: the index also gives the parameter code, from 'T' for the first
// row to 'X' for the fifth.
const Level_Bar Level_Bars[] = {
    {&V::TrackBar_CFG_Level1, &V::Edit_CFG_Level1, &C::Level1},
    {&V::TrackBar_CFG_Level2, &V::Edit_CFG_Level2, &C::Level2},
    {&V::TrackBar_CFG_Level3, &V::Edit_CFG_Level3, &C::Level3},
    {&V::TrackBar_CFG_Level4, &V::Edit_CFG_Level4, &C::Level4},
    {&V::TrackBar_CFG_Level5, &V::Edit_CFG_Level5, &C::Level5},
};

void Level_Bar_Change(int k, int position)
{
    if (Configuration.Level_Type == Level_Type_Software)
        return;  // the software sensor has no thresholds
    const Level_Bar& bar = Level_Bars[k];
    // While the program fills the page the bar shows the record's value as
    // near as its range goes; the record keeps the value (the ECU's word may
    // lie beyond the bar), so that it goes back unchanged.
    if (Controls_Ready)
        Configuration.*bar.Field = position;
    // The text comes from the record, not from the bar. If the record holds 1100 and the bar stops
    // at 1023, the text still gives the voltage for 1100 while the page is filled; once the user
    // moves the bar, both agree.
    Set_Text(View_CFG->*bar.Edit, Level_Volts_Text(Configuration.*bar.Field));
    Level_Leds_Show();
    Parameter_Changed(static_cast<std::uint8_t>('T' + k));
}

// ---- injection kind ----

void Injection_Kind(bool not_sequential, bool mono)
{
    // The three radios arrive as two flags: sequential is false and false, not sequential is true
    // and false, mono is false and true.
    V& v = *View_CFG;
    C& c = Configuration;
    // A user's change: the transfer's end reads the ECU again. While the
    // program fills the page the radios show the record, which keeps both
    // flags as they are (an ECU may hold a pair no single radio shows).
    if (Controls_Ready) {
        Inject_Mode_Changed = 1;
        c.NoSequentInject = not_sequential;
        c.MonoInject = mono;
    }
    // The panel and the save-map controls follow the radio even while the page is filled, since
    // they change no value of the record.
    ACB_Show_Panel(mono);
    Parameter_Changed('R');
    const bool sequential = !not_sequential && !mono;
    Enable_Control(v.CheckBox_CFG_Save_Map, sequential);
    Enable_Control(v.Label_CFG_Save_Map, sequential);
    // While the program fills the page the other values are the ECU's or the
    // file's: the show sets their boxes itself, and must not change them.
    if (!Controls_Ready)
        return;
    // This runs ahead of the branches because the sequential one, and the check box step further
    // down, ask whether the filter's controls are enabled.
    if (!mono)
        Allow_Petrol_Filter();
    // Petrol pass and petrol filter exclude each other. Sequential turns pass off and may turn
    // filter on, not sequential does the reverse, and mono turns both off. The one being turned on
    // depends on its label being enabled.
    if (sequential) {
        Enable_Petrol_Pass(false);
        if (Own_Enabled(v.Label_CFG_Petrol_Filter_ON))
            Enable_Petrol_Filter(true);
    } else if (not_sequential) {
        Enable_Petrol_Filter(false);
        if (Own_Enabled(v.Label_CFG_Petrol_Pass_ON))
            Enable_Petrol_Pass(true);
    } else {
        Enable_Petrol_Pass(false);
        Enable_Petrol_Filter(false);
    }
    if (sequential) {
        // With MAZDA_ON_Inject set the automatic MAP correction is not released here, though the
        // injection is sequential.
        if (!c.MAZDA_ON_Inject)
            Allow_Auto_Corr_MAP();
        // A box the firmware lacks stays as it is, so its flag is never sent.
        if (Own_Enabled(v.CheckBox_CFG_Petrol_Filter_ON))
            Set_Checked(v.CheckBox_CFG_Petrol_Filter_ON, true);
    } else {
        // Both boxes are unchecked as well as locked; otherwise a disabled box would stay checked
        // for an injection kind that cannot use it, with no way for the user to clear it.
        Enable_Auto_Corr_MAP(false);
        Set_Checked(v.CheckBox_CFG_Save_Map, false);
        Set_Checked(v.CheckBox_CFG_Auto_Corr_Map, false);
    }
}

// ---- polarity: one of the two boxes is always checked ----

void Polarity_Click(bool plus, bool checked)
{
    // The two boxes call this function for each other, because a check box handler also runs on
    // changes made by the program. The branches are arranged so that this ends after one nested
    // call.
    V& v = *View_CFG;
    QCheckBox* self = plus ? v.CheckBox_CFG_Polarity_Plius : v.CheckBox_CFG_Polarity_Minus;
    QCheckBox* other = plus ? v.CheckBox_CFG_Polarity_Minus : v.CheckBox_CFG_Polarity_Plius;
    if (checked) {
        if (plus)
            Polarity_Plius_Draw();
        else
            Polarity_Minus_Draw();
        // Say Plus is checked while Minus was on. Unchecking Minus here runs this function for
        // Minus with checked false; it finds Plus already checked, so it leaves both boxes alone
        // and just marks 'R'.
        Set_Checked(other, false);
        // Stored after the nested call has returned, and followed by the mark at the end, so that
        // the last mark sees the new polarity.
        Configuration.Polarity_Pulse = plus;
    } else if (!other || !other->isChecked()) {
        // The user unchecked the one box that was on. Checking it again runs the first branch for
        // it, which redraws and stores the same polarity. When the other box is the one now
        // checked, nothing needs doing.
        Set_Checked(self, true);
    }
    Parameter_Changed('R');
}

// A picture that acts on a click.
class Picture_Click : public QObject {
public:
    // The picture becomes the parent, so Qt deletes this object together with it and nobody has to
    // keep the pointer.
    Picture_Click(QWidget* picture, std::function<void()> handler) : QObject(picture), handler_(std::move(handler))
    {
        picture->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            handler_();
        // False lets the event go on to the picture, so its normal handling is unchanged.
        return false;
    }

private:
    std::function<void()> handler_;
};

void On_Picture(QWidget* picture, std::function<void()> handler)
{
    if (picture)
        new Picture_Click(picture, std::move(handler));
}

void Check_If_Unchecked(QCheckBox* box)
{
    if (box && !box->isChecked())
        box->setChecked(true);
}

// ---- gas type ----

void Gas_Type_Click(bool lpg)
{
    V& v = *View_CFG;
    // While the program fills the page the record already holds the gas type and its influences.
    // Running this block then would replace them with defaults, so just the recolouring is done.
    if (Controls_Ready) {
        Configuration.LPG_on = lpg;
        if (lpg)
            CFG_Default_Infl_CollPress();
        else
            CFG_Set_Infl_CollPress_All(0);
        // LPG sets both influences to 10 and CNG to 20, the same 20 the influence default button
        // uses for CNG.
        Infl_TempGas_Pair_To(lpg ? 10 : 20);
        // If the box was checked, this runs CheckBox_CFG_CNG_VariatorClick with false, which puts
        // PG_Time back to 20 and releases the AutoCalibration buttons. It is done before the box
        // is disabled below.
        if (lpg)
            Set_Checked(v.CheckBox_CFG_CNG_Variator, false);
        // The variator exists for CNG only, on firmware that has CNG.
        const bool variator = !lpg && Own_Enabled(v.RadioButton_CFG_CNG);
        Enable_Control(v.CheckBox_CFG_CNG_Variator, variator);
        Enable_Control(v.Label_CFG_CNG_Variator, variator);
        Parameter_Changed(Code_Backslash);
    }
    Configuration_Mark_Changed();
}

void CheckBox_CFG_CNG_VariatorClick(bool checked)
{
    V& v = *View_CFG;
    C& c = Configuration;
    // The flag, the cylinder update and the AutoCalibration buttons follow the box in every case,
    // also when a record is being shown. What comes after the Controls_Ready test is for a user's
    // change.
    c.CNG_Variator = checked;
    Configuration_Cylinders_Changed();
    if (Acb_View* a = View_ACB) {
        // While the variator is on, these AutoCalibration buttons are locked; unchecking it
        // releases them. The page may be absent, in which case this is skipped.
        for (QWidget* w : std::initializer_list<QWidget*>{a->Button_ACB_SCR_Clear_All, a->Button_ACB_SCR_Clear_Symbol,
                                                          a->Button_ACB_SCR_Default})
            Enable_Control(w, !checked);
    }
    if (!Controls_Ready)
        return;  // a shown record keeps its switch-over time
    // Checking the variator sets the time to 0, unchecking it gives 20. An earlier time of the
    // user's is not brought back.
    c.PG_Time = checked ? 0 : 20;
    Set_Position(v.UpDown_CFG_PG_Time, c.PG_Time);
    // An up-down's handler runs on user steps, not on a position set by the program, so the text
    // has to be written here too.
    Ext_Show_Text(v.Edit_CFG_PG_Time, c.PG_Time, 10);
    Parameter_Changed(Code_Backslash);
}

// ---- RPM signal ----

void RPM_Scaler_Caption()
{
    V& v = *View_CFG;
    if (!v.Button_CFG_RPM_Scaler)
        return;
    // The virtual wording is also used when RPM_Sensitiv_On is false, whatever the check box says.
    // Caption and hint are picked by the same test so that they match.
    const bool virtual_signal = Configuration.RPM_Virtual || !RPM_Sensitiv_On;
    v.Button_CFG_RPM_Scaler->setText(
        Lang_Text(virtual_signal ? QStringLiteral("Button_CFG_RPM_Scaler_V") : QStringLiteral("Button_CFG_RPM_Scaler")));
    v.Button_CFG_RPM_Scaler->setToolTip(
        Wrap_Text(Lang_Text(virtual_signal ? QStringLiteral("RPM_Scaler_V_Hint") : QStringLiteral("RPM_Scaler_Hint"))));
}

void CheckBox_CFG_RPM_VirtualClick(bool checked)
{
    V& v = *View_CFG;
    C& c = Configuration;
    // The flag and the signal's controls are set before the Controls_Ready test, so that a shown
    // record gets the right controls as well.
    c.RPM_Virtual = checked;
    CFG_Enable_RPM_Signal(!checked);
    if (!Controls_Ready) {
        RPM_Scaler_Caption();
        return;  // a shown record keeps its filter and influences
    }
    if (checked) {
        // The window is closed from here and not by its button, so the button is released first;
        // left down, it would show an open window.
        if (View_Steps.RPM_Window_Open && View_Steps.RPM_Window_Open()) {
            if (v.Button_CFG_RPM_set)
                v.Button_CFG_RPM_set->Set_Down(false);
            Run_Hook(View_Steps.Close_RPM_Window);
        }
        // Going virtual resets the collector-pressure influences by gas type: the defaults for
        // LPG, 0 for CNG. Going back to a real signal does not touch them.
        if (c.LPG_on)
            CFG_Default_Infl_CollPress();
        else
            CFG_Set_Infl_CollPress_All(0);
    } else {
        // This comes after CFG_Enable_RPM_Signal, so RPM_Sensitiv_On has the last word on whether
        // the sensitivity controls can be used with a real signal.
        for (QWidget* w : std::initializer_list<QWidget*>{v.Label_CFG_RPM_Sensitiv, v.Edit_CFG_RPM_Sensitiv,
                                                          v.UpDown_CFG_RPM_Sensitiv})
            Enable_Control(w, RPM_Sensitiv_On);
    }
    RPM_Scaler_Caption();
    // Without a real signal there is nothing to filter automatically.
    Set_Checked(v.CheckBox_CFG_RPM_AutoFilter, !checked);
    // The record takes what the box really shows after the change. With no box on the page it
    // takes the opposite of the virtual flag directly.
    c.RPM_AutoFilter = v.CheckBox_CFG_RPM_AutoFilter ? v.CheckBox_CFG_RPM_AutoFilter->isChecked() : !checked;
    Parameter_Changed(0x9F);
    Configuration_Mark_Changed();
}

}  // namespace

void cfg_handlers::Infl_TempGas_Pair_To(int value)
{
    V& v = *View_CFG;
    // The setters take no argument, so each position must be in place before its setter is called.
    // Setting the position alone would not run a handler, as those answer user steps.
    Set_Position(v.UpDown_CFG_Infl_TempGas_S, value);
    CFG_Infl_TempGas_S_Changed();
    Set_Position(v.UpDown_CFG_Infl_TempGas_B, value);
    CFG_Infl_TempGas_B_Changed();
}

void RPM_Source_Apply()
{
    // Unlike the page's private handlers, this one can be called from elsewhere, so it tests for
    // the page before using the combo.
    QComboBox* combo = View_CFG ? View_CFG->ComboBox_CFG_RPM_Source : nullptr;
    if (!combo)
        return;
    // Written at once, beside the gas-to-petrol time: an unsent edit of the
    // time waits for Transmit.
    Parameter_Changed_Forced_Alone('E', [combo] {
        Store_Or_Restore(combo, List_Index_Of(combo->currentText(), RPM_Source_List) > 0, Configuration.RPM_Source);
        Configuration_Main_Take(&Configuration_Class::RPM_Source);  // also chosen again as it is
    });
    const View_Step_Table& hooks = View_Steps;
    // The open RPM window is told after the write above, and from the record: if the combo held an
    // unlisted text, the window gets the restored source.
    if (hooks.RPM_Window_Open && hooks.RPM_Window_Open() && hooks.RPM_Window_Source)
        hooks.RPM_Window_Source(Configuration.RPM_Source);
}

void Show_Lambda_Displays(bool visible)
{
    if (Gen_View* g = View_GEN) {
        for (QWidget* w : std::initializer_list<QWidget*>{g->Label_GEN_Liambda, g->Image_GEN_Liambda,
                                                          g->TrackBar_GEN_Liambda, g->Label_GEN_Lean, g->Label_GEN_Rich})
            Show_Control(w, visible);
    }
    if (Clb_View* b = View_CLB) {
        for (QWidget* w : std::initializer_list<QWidget*>{b->Label_CLB_Liambda, b->Image_CLB_Liambda,
                                                          b->TrackBar_CLB_Liambda, b->Label_CLB_Lean, b->Label_CLB_Rich})
            Show_Control(w, visible);
    }
}

void Show_Temperature_Controls(bool on)
{
    // Each page is tested separately, so one that is absent does not stop the others. On these two
    // pages the displays are hidden, while the Configuration page keeps its controls visible and
    // merely disables them.
    if (Gen_View* g = View_GEN) {
        for (QWidget* w : std::initializer_list<QWidget*>{g->Label_GEN_Temp, g->Label_GEN_TempVap, g->Label_GEN_TempGas,
                                                          g->Label_GEN_TempInside, g->Image_GEN_TempVap,
                                                          g->Image_GEN_TempGas, g->Image_GEN_TempInside})
            Show_Control(w, on);
    }
    if (Clb_View* b = View_CLB) {
        Show_Control(b->Label_CLB_TempGas, on);
        Show_Control(b->Image_CLB_TempGas, on);
    }
    if (Cfg_View* v = View_CFG) {
        for (QWidget* w : std::initializer_list<QWidget*>{v->Label_CFG_PG_Temper, v->Edit_CFG_PG_Temper,
                                                          v->UpDown_CFG_PG_Temper})
            Enable_Control(w, on);
    }
}

void ACB_Show_Panel(bool mono)
{
    Acb_View* a = View_ACB;
    if (!a || !a->Panel_ACB)
        return;
    Panel_Control* panel = a->Panel_ACB;
    // The size is taken from the parent each time mono is chosen, so that the panel covers the
    // page as large as it is now. Raising it afterwards puts it above the page's other controls.
    if (mono && panel->parentWidget())
        panel->setGeometry(panel->parentWidget()->rect());
    panel->setVisible(mono);
    if (mono)
        panel->raise();
}

void Bind_Configuration_Type_Handlers()
{
    V* view = View_CFG;
    if (!view)
        return;
    V& v = *view;
    On_Choice(v.ComboBox_CFG_Inject_Type, ComboBox_CFG_Inject_TypeChange);
    On_Choice(v.ComboBox_CFG_Liambda_Type, ComboBox_CFG_Liambda_TypeChange);
    On_Choice(v.ComboBox_CFG_Level_Type, ComboBox_CFG_Level_TypeChange);
    On_Choice(v.ComboBox_CFG_RPM_Source, RPM_Source_Apply);
    // The lambda uses the combo without a test: the combo's own signal is what runs it, and
    // On_Choice connects nothing for a missing one.
    On_Choice(v.ComboBox_CFG_Map_Type, [] { MAP_Type_Select(View_CFG->ComboBox_CFG_Map_Type->currentText()); });

    for (int k = 0; k < 5; ++k) {
        // valueChanged also fires when the program moves a bar, which is why Level_Bar_Change
        // looks at Controls_Ready. The index is captured by value, since the loop variable is gone
        // when the bar moves.
        if (QSlider* bar = v.*Level_Bars[k].Bar)
            QObject::connect(bar, &QSlider::valueChanged, bar, [k](int position) { Level_Bar_Change(k, position); });
    }

    On_Radio(v.RadioButton_CFG_SequentInjection, [] { Injection_Kind(false, false); });
    On_Radio(v.RadioButton_CFG_NoSequentInjection, [] { Injection_Kind(true, false); });
    On_Radio(v.RadioButton_CFG_MonoInjection, [] { Injection_Kind(false, true); });

    On_Check(v.CheckBox_CFG_Polarity_Plius, [](bool checked) { Polarity_Click(true, checked); });
    On_Check(v.CheckBox_CFG_Polarity_Minus, [](bool checked) { Polarity_Click(false, checked); });
    On_Picture(v.Image_CFG_Plius, [] { Check_If_Unchecked(View_CFG->CheckBox_CFG_Polarity_Plius); });
    On_Picture(v.Image_CFG_Minus, [] { Check_If_Unchecked(View_CFG->CheckBox_CFG_Polarity_Minus); });
    // A click on this picture swaps the polarity by checking the box that is off; Polarity_Click
    // then clears the other. Unchecking the active box instead would have no effect, as it would
    // be checked again at once. If neither is checked, Plus is taken.
    On_Picture(v.Image_CFG_Polarity, [] {
        V& page = *View_CFG;
        const bool plus = page.CheckBox_CFG_Polarity_Plius && page.CheckBox_CFG_Polarity_Plius->isChecked();
        Check_If_Unchecked(plus ? page.CheckBox_CFG_Polarity_Minus : page.CheckBox_CFG_Polarity_Plius);
    });

    On_Radio(v.RadioButton_CFG_LPG, [] { Gas_Type_Click(true); });
    On_Radio(v.RadioButton_CFG_CNG, [] { Gas_Type_Click(false); });
    On_Check(v.CheckBox_CFG_CNG_Variator, CheckBox_CFG_CNG_VariatorClick);
    On_Check(v.CheckBox_CFG_RPM_Virtual, CheckBox_CFG_RPM_VirtualClick);
}
