/*
 * Turns firmware capability gates into the state of the pages: which controls are enabled, some
 * captions, and the upper limits of two UpDown controls. Show_Firmware_Gates_On_Pages picks one of
 * two sequences, early or by version, and each runs the Enable functions one after another.
 * Several of those also set shared flags such as CNG_On and RPM_Sensitiv_On, which later steps
 * read, so the order of calls matters. The Allow functions work out the gates again from
 * ECU_Version and rerun one of them. Some steps read ECU_Version directly, so it must already
 * match the gates passed in.
 */
#include "config/views/firmware_gates_view.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <initializer_list>

#include "config/acb_script.h"
#include "record/configuration_record.h"
#include "config/extended_params.h"
#include "config/views/acb_page_handlers.h"
#include "config/ecu_password.h"
#include "config/rpm_depend.h"
#include "config/views/cfg_help_panel.h"
#include "config/level_types.h"
#include "record/type_tables.h"
#include "config/views/hints.h"
#include "frame/views/image_control.h"
#include "frame/language.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/acb_page.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/frame_controls.h"
#include "frame/views/pages/gen_page.h"
#include "frame/views/pages/stg_page.h"
#include "frame/settings.h"
#include "frame/view_steps.h"
#include "link/firmware_gates.h"
#include "link/firmware_versions.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "link/value_codecs.h"
#include "platform/views/vcl_controls.h"
#include "config/calibration_chart.h"

namespace {

// Level types the gates offer (Level_Sensor_Box_Create_List).
constexpr int Level_Types_Shown = 7;
// A chain-family name padded with a blank in its last place reads as this level.
constexpr int ACB_Adjustment_Page = 1;

const QColor Plus_On(0, 0, 0);
const QColor Plus_Off(128, 128, 128);

// Callers list controls without testing them, so a null pointer reaches Enable_Control as it is
// and must be dealt with there.
void Enable(bool on, std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls)
        Enable_Control(control, on);
}

void Show(bool on, std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls)
        Show_Control(control, on);
}

// The plus sign beside the polarity box, black while it can be chosen.
void Draw_Plus_Sign(Image_Control* image, bool on)
{
    if (!image)
        return;
    QImage& picture = image->Picture();
    // A null QImage has no pixels, so a painter could not be opened on it.
    if (picture.isNull())
        return;
    picture.fill(Qt::white);
    // Two bars, each 2 pixels thick, cross at the middle and stop 2 pixels short of the edges. In
    // a 16 x 16 picture the upright covers x 7 to 8 and y 2 to 13, and the level bar covers x 2 to
    // 13 and y 7 to 8.
    const int w = picture.width();
    const int h = picture.height();
    const QColor colour = on ? Plus_On : Plus_Off;
    QPainter painter(&picture);
    painter.fillRect(QRect(w / 2 - 1, 2, 2, h - 4), colour);
    painter.fillRect(QRect(2, h / 2 - 1, w - 4, 2), colour);
    // The painter must let go of the image before the control is told that its picture changed.
    painter.end();
    image->Picture_Changed();
}

// Settings that are not there yet count as the service display being off.
bool Service_Display_On()
{
    return Settings && Settings->Service_Display;
}

void Enable_Main_Controls()
{
    if (QWidget* pages = Main_Control(QStringLiteral("PageControl_ZelmarGAS")))
        pages->setEnabled(true);
    if (View_Frame)
        Enable(true, {View_Frame->Button_Input});
}

// The lambda group's caption and the key hints that name the ECU.
void Lang_Gate_Texts()
{
    // The lookups below belong between Lang_Load and Lang_Release; a new caption in this function
    // has to be set inside that pair.
    Lang_Load();
    // The caption depends on CNG_On, so Enable_CNG has to run first, as it does in both sequences.
    if (View_CFG)
        Set_Control_Caption(View_CFG->GroupBox_CFG_Lambda,
                            Lang_Lookup(CNG_On ? QStringLiteral("GroupBox_CFG_Power") : QStringLiteral("GroupBox_CFG_Lambda")));
    Lang_Key_Hints();
    Lang_Release();
}

// The AutoCalibration page's adjustment sheet, which firmware below 1.80 lacks.
void Show_ACB_Adjustment(bool on)
{
    Acb_View* a = View_ACB;
    if (!a)
        return;
    // A running adjustment keeps its page until it is released.
    if (!on && !ACB_Running && a->PageControl_ACB && a->PageControl_ACB->currentIndex() == ACB_Adjustment_Page) {
        // With the signals blocked, leaving the sheet does not run the handlers connected to the
        // page control, as a change of tab by the user would.
        const QSignalBlocker blocker(a->PageControl_ACB);
        a->PageControl_ACB->setCurrentIndex(0);
    }
    // The caption is set whichever page is current: the menu text when the gate is on, an empty
    // one when it is off.
    Set_Control_Caption(a->TabSheet_ACB_Adjustment,
                        on ? Lang_Text_Menu(QStringLiteral("TabSheet_ACB_Adjustment")) : QString());
}

// A maximum of zero or less means no limit is given, and the control keeps the one it has.
void Set_Inject_Num_Max(int max)
{
    if (max > 0 && View_CFG && View_CFG->UpDown_CFG_Inject_Num)
        View_CFG->UpDown_CFG_Inject_Num->Set_Max(max);
}

// Switches most gates off outright and takes just a few from g: the unlock, the adjustment sheet,
// the polarity, the big delay, the preheating box and the injector limit. The petrol filter and
// pass gate is not touched here, so its controls keep their state apart from the filter check box,
// which Enable_CNG also sets.
void Show_Early_Set(const Firmware_Gates& g)
{
    if (g.ACB_Unlock)
        ACB_Unlock_Controls();
    // Runs before Enable_GP_Link_Virtual, which picks a button caption by the flag set here.
    Enable_RPM_Sensitiv(false);
    Enable_RPM_Filter(false);
    Enable_CNG(false);
    Enable_PG_Preheating(false);
    Enable_GP_RPM_Switch(false);
    Enable_GP_TempVap(false);
    Enable_Inject_Set(false);
    Enable_Inject_Auto(false);
    Enable_Inject_AutoTempGas(false);
    Enable_Auto_Corr_MAP(false);
    Enable_Inject_Detect(false);
    Enable_GP_Link_Virtual(false);
    Enable_RPM_Depend(false);
    Enable_Password_SC(false);
    Enable_Inject_Corr(false);
    Enable_PMC(false);
    Enable_GAS_Accident(false);
    Enable_Petrol_Idle(false);
    Level_Sensor_Box_Create_List(Level_Types_Shown);
    Enable_Main_Controls();
    Lang_Gate_Texts();
    Show_ACB_Adjustment(g.ACB_Adjustment);
    Enable_NoSequent_Polarity(g.NoSequent_Polarity);
    Enable_PG_Delay_Big(g.PG_Delay_Big);
    // The box has its own gate, apart from the preheating value: here it can be enabled while the
    // value's edit field stays disabled by the call above.
    Enable_PG_Preheating_Box(g.PG_Preheating_Box);
    Set_Inject_Num_Max(g.Inject_Num_Max);
}

// Takes each gate from g. Three orders matter: Enable_RPM_Sensitiv before Enable_GP_Link_Virtual,
// Enable_CNG before Lang_Gate_Texts, and the petrol filter before Enable_CNG.
void Show_By_Version(const Firmware_Gates& g)
{
    Enable_NoSequent_Polarity(g.NoSequent_Polarity);
    Enable_PG_Delay_Big(g.PG_Delay_Big);
    Enable_GP_RPM_Switch(g.GP_RPM_Switch);
    Enable_PG_Preheating_Box(g.PG_Preheating_Box);
    Show_ACB_Adjustment(g.ACB_Adjustment);
    Enable_RPM_Filter(g.RPM_Filter);
    Enable_RPM_Sensitiv(g.RPM_Sensitiv);
    Level_Sensor_Box_Create_List(Level_Types_Shown);
    // An empty value leaves the petrol filter and pass controls as they are. Enable_CNG follows
    // and sets the filter check box too, so it has the last word on whether that box is enabled.
    if (g.Petrol_Filter_Pass)
        Enable_Petrol_Filter_Pass(*g.Petrol_Filter_Pass);
    Enable_CNG(g.CNG);
    Enable_PG_Preheating(g.PG_Preheating);
    Enable_GP_TempVap(g.GP_TempVap);
    Enable_Inject_Set(g.Inject_Set);
    Enable_Inject_Auto(g.Inject_Auto);
    Enable_Inject_AutoTempGas(g.Inject_AutoTempGas);
    Enable_Auto_Corr_MAP(g.Auto_Corr_MAP);
    Enable_Inject_Detect(g.Inject_Detect);
    Enable_GP_Link_Virtual(g.GP_Link_Virtual);
    Enable_RPM_Depend(g.RPM_Depend);
    Enable_Password_SC(g.Password_SC);
    Enable_Inject_Corr(g.Inject_Corr);
    Enable_PMC(g.PMC);
    Enable_GAS_Accident(g.GAS_Accident);
    Enable_Petrol_Idle(g.Petrol_Idle);
    Enable_Main_Controls();
    Lang_Gate_Texts();
    Set_Inject_Num_Max(g.Inject_Num_Max);
}

}  // namespace

void Enable_NoSequent_Polarity(bool on)
{
    if (Cfg_View* v = View_CFG) {
        Enable(on, {v->Label_CFG_NoSequentInjection, v->RadioButton_CFG_NoSequentInjection, v->CheckBox_CFG_Polarity_Plius,
                    v->Image_CFG_Plius, v->Image_CFG_Polarity});
        Draw_Plus_Sign(v->Image_CFG_Plius, on);
    }
}

void Enable_PG_Delay_Big(bool on)
{
    if (Cfg_View* v = View_CFG) {
        Enable(on, {v->Label_CFG_PG_Delay, v->Edit_CFG_PG_Delay, v->UpDown_CFG_PG_Delay, v->Label_CFG_InflCollPress_Big,
                    v->Edit_CFG_Influence_CollectorPressure_Big, v->UpDown_CFG_Influence_CollectorPressure_Big});
        Show(on, {v->Label_CFG_InflCollPress_Small});
    }
    // Outside the test for the page, so the level is cleared even when no configuration page is
    // bound.
    if (on)
        Clear_Padded_Protocol_Level();
}

void Enable_PG_Preheating_Box(bool on)
{
    if (Cfg_View* v = View_CFG)
        Enable(on, {v->CheckBox_CFG_PG_Preheating, v->Label_CFG_PG_Preheating});
}

void Enable_GP_RPM_Switch(bool on)
{
    // Firmware with the RPM switch lists the RPM-dependent sections in its help.
    if (on)
        CFG_Help_Set_Extended();
    else
        CFG_Help_Set_Basic();
    if (Cfg_View* v = View_CFG) {
        Enable(on, {v->GroupBox_CFG_SwitchGP_RPM, v->CheckBox_CFG_GP_RPM_Temp, v->Label_CFG_GP_RPM_Temp,
                    v->Label_CFG_GP_RPM_Petrol, v->Edit_CFG_GP_RPM_Petrol, v->UpDown_CFG_GP_RPM_Petrol,
                    v->Label_CFG_GP_RPM_Gas, v->Edit_CFG_GP_RPM_Gas, v->UpDown_CFG_GP_RPM_Gas, v->Label_CFG_SaveMap_RPM,
                    v->Label_CFG_SaveMap_RPM_From, v->Edit_CFG_SaveMap_RPM_From, v->UpDown_CFG_SaveMap_RPM_From,
                    v->Label_CFG_SaveMap_RPM_To, v->Edit_CFG_SaveMap_RPM_To, v->UpDown_CFG_SaveMap_RPM_To});
        // The influence controls need both the gate and the service display. This step just shows
        // them; turning the gate off does not hide them again.
        if (on && Service_Display_On())
            Show(true, {v->Label_CFG_Influence_Control, v->Edit_CFG_Infl_CollPress, v->UpDown_CFG_Infl_CollPress,
                        v->Button_CFG_Infl_CollPress_Set});
    }
}

void Enable_RPM_Filter(bool on)
{
    if (Cfg_View* v = View_CFG)
        Enable(on, {v->Label_CFG_RPM_Filter, v->Edit_CFG_RPM_Filter, v->UpDown_CFG_RPM_Filter, v->Label_CFG_RPM_AutoFilter,
                    v->CheckBox_CFG_RPM_AutoFilter});
}

void Enable_RPM_Sensitiv(bool on)
{
    // Set before the page is tested, so the flag is right even with no page bound.
    RPM_Sensitiv_On = on;
    if (Cfg_View* v = View_CFG)
        Enable(on, {v->Label_CFG_RPM_Sensitiv, v->Edit_CFG_RPM_Sensitiv, v->UpDown_CFG_RPM_Sensitiv, v->Button_CFG_RPM_set});
}

void Enable_Petrol_Filter_Pass(bool on)
{
    Enable_Petrol_Filter(on);
    Enable_Petrol_Pass(on);
}

void Enable_Petrol_Filter(bool on)
{
    Cfg_View* v = View_CFG;
    if (!v)
        return;
    QCheckBox* box = v->CheckBox_CFG_Petrol_Filter_ON;
    // Unchecking runs the box's click handler, as the page expects.
    if (!on && box)
        box->setChecked(false);
    Enable(on, {box, v->Label_CFG_Petrol_Filter_ON});
    // The factor fields need the gate and a ticked box. With the gate on and the box clear, the
    // user can tick the box but cannot edit the factor yet.
    const bool factor = on && box && box->isChecked();
    Enable(factor, {v->Edit_CFG_Petrol_Filter, v->UpDown_CFG_Petrol_Filter});
}

void Enable_Petrol_Pass(bool on)
{
    Cfg_View* v = View_CFG;
    if (!v)
        return;
    // The tick is taken out before the box is disabled, so a gate that is off does not leave a
    // ticked box the user cannot clear.
    if (!on && v->CheckBox_CFG_Petrol_Pass_ON)
        v->CheckBox_CFG_Petrol_Pass_ON->setChecked(false);
    Enable(on, {v->CheckBox_CFG_Petrol_Pass_ON, v->Label_CFG_Petrol_Pass_ON});
}

void Enable_CNG(bool on)
{
    // Has to be set before the chart is redrawn at the end, and before Lang_Gate_Texts chooses the
    // lambda group's caption.
    CNG_On = on;
    if (Cfg_View* v = View_CFG)
        Enable(on, {v->Label_CFG_CNG, v->RadioButton_CFG_CNG, v->CheckBox_CFG_CNG_Variator, v->Label_CFG_CNG_Variator,
                    v->CheckBox_CFG_Petrol_Filter_ON});
    if (Gen_View* g = View_GEN)
        Enable(on, {g->Button_GEN_Inject});
    CLB_Redraw();  // the point count may have changed with the gate
}

void Enable_PG_Preheating(bool on)
{
    if (Cfg_View* v = View_CFG)
        Enable(on, {v->Edit_CFG_PG_Preheating, v->UpDown_CFG_PG_Preheating});
}

void Enable_GP_TempVap(bool on)
{
    if (Cfg_View* v = View_CFG)
        Enable(on, {v->Label_CFG_GP_TempVap, v->Edit_CFG_GP_TempVap, v->UpDown_CFG_GP_TempVap});
}

void Enable_Inject_Set(bool on)
{
    if (Gen_View* g = View_GEN)
        Enable(on, {g->CheckBox_GEN_Inject_Set, g->Label_GEN_Inject_Set});
}

void Enable_Inject_Auto(bool on)
{
    if (Cfg_View* v = View_CFG)
        Enable(on, {v->CheckBox_CFG_Inject_Auto, v->Label_CFG_Inject_Auto});
}

void Enable_Inject_AutoTempGas(bool on)
{
    // Inject_Auto is read at the time of the call. When the configuration changes, the gate has to
    // be run again, for which Allow_Inject_AutoTempGas serves.
    on = on && Configuration.Inject_Auto;
    if (Cfg_View* v = View_CFG)
        Enable(on, {v->Edit_CFG_Inject_Auto, v->UpDown_CFG_Inject_Auto});
}

void Enable_Auto_Corr_MAP(bool on)
{
    if (Cfg_View* v = View_CFG)
        Enable(on, {v->Label_CFG_Auto_Corr_Map, v->CheckBox_CFG_Auto_Corr_Map});
}

void Enable_Inject_Detect(bool on)
{
    Inject_Detect_On = on;
    if (Cfg_View* v = View_CFG)
        Enable(on, {v->Button_Inject_Detect});
}

void Enable_GP_Link_Virtual(bool on)
{
    Cfg_View* v = View_CFG;
    if (!v)
        return;
    GP_Link_Enabled = on;
    Enable(on, {v->CheckBox_CFG_GP_Link, v->Label_CFG_GP_Link, v->CheckBox_CFG_RPM_Virtual, v->Label_CFG_RPM_Virtual});
    // The caption goes by RPM_Sensitiv_On and not by this gate, so it is set again whether the
    // gate is on or off.
    if (v->Button_CFG_RPM_Scaler)
        Set_Control_Caption(v->Button_CFG_RPM_Scaler,
                            Lang_Text(RPM_Sensitiv_On ? QStringLiteral("Button_CFG_RPM_Scaler")
                                                      : QStringLiteral("Button_CFG_RPM_Scaler_V")));
}

void Enable_RPM_Depend(bool on)
{
    RPM_Depend_On = on;
    // The trail is cleared on both ways through; the headers and the view are taken down just when
    // the gate goes off.
    RPM_Depend_Clear_Trail();
    if (on)
        return;
    RPM_Depend_View_Get().Free_Headers();
    if (View_Steps.RPM_Depend_Show)
        View_Steps.RPM_Depend_Show(false);
}

void Enable_Password_SC(bool on)
{
    // Told first and without a page, since the password feature does not depend on which pages are
    // bound.
    PSW_Feature_Changed(on);
    if (Stg_View* s = View_STG)
        Enable(on, {s->Label_checkPassword, s->CheckBox_checkPassword});
    if (Cfg_View* v = View_CFG)
        Enable(on, {v->Button_CFG_User_Password, v->CheckBox_CFG_Inject_SC, v->Label_CFG_Inject_SC});
}

void Enable_Inject_Corr(bool on)
{
    ERR_KS_On = on;
    Cfg_View* v = View_CFG;
    if (!v)
        return;
    Enable(on, {v->CheckBox_CFG_Inject_Corr, v->Label_CFG_Inject_Corr, v->Label_CFG_Inject_Corr_Count,
                v->Edit_CFG_Inject_Corr_Count, v->UpDown_CFG_Inject_Corr_Count, v->Label_CFG_Inject_Corr_Factor,
                v->Edit_CFG_Inject_Corr_Factor, v->UpDown_CFG_Inject_Corr_Factor});
    // Both ends belong to the range: on firmware 8.00 and on 9.00 the lambda button stays disabled
    // even with the gate on.
    const bool lambda_off_firmware = ECU_Version >= Firmware_Lambda_Off_First && ECU_Version <= Firmware_Lambda_Off_Last;
    Enable(on && !lambda_off_firmware, {v->Button_CFG_Lambda});
}

void Enable_PMC(bool on)
{
    PMC_On = on;
    // A factor of 1.0 leaves pressures unscaled when the gate is off. It is set before the page is
    // tested, so it does not depend on the page.
    Press_Factor = on ? Press_Factor_PMC : 1.0;
    Cfg_View* v = View_CFG;
    if (!v)
        return;
    // The comparison is strict. With the gate on, firmware 4.00 itself leaves this box disabled,
    // while the petrol valve and gas accident boxes below are enabled.
    Enable(on && ECU_Version > Firmware_Inject_PMC_Above, {v->CheckBox_CFG_Inject_PMC, v->Label_CFG_Inject_PMC});
    Enable(on, {v->CheckBox_CFG_PG_Petrol_Valve, v->Label_CFG_PG_Petrol_Valve, v->CheckBox_CFG_PG_GAS_Accident,
                v->Label_CFG_PG_GAS_Accident});
}

void Enable_GAS_Accident(bool on)
{
    Cfg_View* v = View_CFG;
    if (!v)
        return;
    // Enables the count fields with the rest, so this must come before the call that sets them by
    // their check box; the other way round it would undo that choice.
    Enable(on, {v->CheckBox_CFG_MAZDA_ON_Inject, v->Label_CFG_MAZDA_ON_Inject, v->Label_CFG_GAS_Accident_Current,
                v->Edit_CFG_GAS_Accident_Current, v->Button_CFG_GAS_Accident_Current, v->Label_CFG_GAS_Accident_Count,
                v->Edit_CFG_GAS_Accident_Count, v->UpDown_CFG_GAS_Accident_Count});
    // The count then follows its check box.
    CFG_Enable_GAS_Accident_Count();
    // A field that is off is left blank rather than showing an old count.
    if (v->Edit_CFG_GAS_Accident_Current)
        v->Edit_CFG_GAS_Accident_Current->setText(on ? QString::number(Gas_Accident_Count) : QString());
}

void Enable_Petrol_Idle(bool on)
{
    if (Cfg_View* v = View_CFG)
        Enable(on, {v->Label_CFG_GP_Pressure_High, v->Edit_CFG_GP_Pressure_High, v->UpDown_CFG_GP_Pressure_High,
                    v->Label_CFG_GP_RPM_Petrol_Idle, v->Edit_CFG_GP_RPM_Petrol_Idle, v->UpDown_CFG_GP_RPM_Petrol_Idle,
                    v->Label_CFG_GP_Cut_Off_Mode_Time, v->Edit_CFG_GP_Cut_Off_Mode_Time,
                    v->UpDown_CFG_GP_Cut_Off_Mode_Time, v->Label_CFG_Petrol_Filter_Factor,
                    v->Edit_CFG_Petrol_Filter_Factor, v->UpDown_CFG_Petrol_Filter_Factor,
                    v->CheckBox_CFG_GP_RPM_Petrol_Idle, v->CheckBox_CFG_GP_Cut_Off_Mode_Time});
}

// Like the other Allow functions, goes by the version alone and does not look at Early_Set.
void Allow_Inject_Auto()
{
    Enable_Inject_Auto(Gates_By_Version(ECU_Version).Inject_Auto);
}

void Allow_Petrol_Filter()
{
    // The condition tests whether a value is present, not what it is: a stored false still enters
    // and switches the controls off, while an empty one changes nothing.
    if (const std::optional<bool> on = Gates_By_Version(ECU_Version).Petrol_Filter_Pass)
        Enable_Petrol_Filter_Pass(*on);
}

void Allow_Auto_Corr_MAP()
{
    Enable_Auto_Corr_MAP(Gates_By_Version(ECU_Version).Auto_Corr_MAP);
}

void Allow_Inject_AutoTempGas()
{
    Enable_Inject_AutoTempGas(Gates_By_Version(ECU_Version).Inject_AutoTempGas);
}

void Allow_Inject_Corr()
{
    Enable_Inject_Corr(Gates_By_Version(ECU_Version).Inject_Corr);
}

void Allow_Password_SC()
{
    Enable_Password_SC(Gates_By_Version(ECU_Version).Password_SC);
}

void Show_Firmware_Gates_On_Pages(const Firmware_Gates& gates)
{
    // Exactly one sequence runs; the limit of the PWM period below is then set after either.
    if (gates.Early_Set)
        Show_Early_Set(gates);
    else
        Show_By_Version(gates);
    // The duty word counts quarter ticks below 4.00: a longer period overflows it.
    if (Cfg_View* v = View_CFG; v && v->UpDown_CFG_Inject_PWM_Freq)
        v->UpDown_CFG_Inject_PWM_Freq->Set_Max(PWM_Period_Max(ECU_Version));
}
