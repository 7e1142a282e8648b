// The Configuration page's buttons: defaults, receive and transmit, the
// influence set's default and clear by the help section shown, the level
// sensor's reference, the gas-accident counter, and the tool windows.
#include <QLineEdit>

#include "config/calibration_curve_rules.h"
#include "record/calibration_curve.h"
#include "record/config_file_state.h"
#include "config/config_file_transmit.h"
#include "config/configuration_defaults.h"
#include "record/configuration_record.h"
#include "config/extended_params.h"
#include "config/views/cfg_help_panel.h"
#include "config/param_change.h"
#include "config/views/configuration_handlers.h"
#include "config/views/configuration_handlers_parts.h"
#include "config/views/configuration_page.h"
#include "config/views/configuration_show.h"
#include "config/views/psw_window.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/views/pages/cfg_page.h"
#include "config/rpm_depend.h"
#include "frame/view_steps.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "config/calibration_chart.h"

using cfg_handlers::Infl_TempGas_Pair_To;

namespace {

// Help sections whose influences the two influence buttons act on.
constexpr int Topic_Influences = 13;
// With this section shown, the two influence buttons act on the RPM grid when RPM_Depend_On is
// set, otherwise on the collector-pressure influences. Sections 13 and 15 share one branch in both
// handlers.
constexpr int Topic_Collector_Pressure = 14;
constexpr int Topic_Second_Influences = 15;

void Button_CFG_DefaultClick()
{
    // The defaults go into the record before the page is shown anew, so that the controls take the
    // new values and not the ones they held.
    Configuration_Default();
    Configuration_Show();
    // The calibration points follow only when the settings join them to the configuration; with no
    // Settings object they stay as they are.
    if (Settings && Settings->Save_Load_Data) {
        CLB_Default_Points();
        CLB_Deselect_Draw();
    }
    // The grid's default size too, not only its texts.
    if (RPM_Depend_On)
        RPM_Depend_Default();
}

void Button_CFG_ReceivClick()
{
    // The click just queues the request and returns; nothing on the page changes here. Without a
    // connection it is dropped, not kept for later.
    if (ECU_Connected)
        Queue_Pending_Command(Cmd_Receive_CFG);
}

void Button_CFG_TransmittClick()
{
    if (!ECU_Connected)
        return;
    // Transmit_CLB_After_CFG is written on both paths before the transmission starts, so that a
    // value left by an earlier transfer cannot decide whether the calibration follows this one. A
    // profile that sends everything needs no calibration afterwards, hence false.
    if (Current_Profile().CFG_Transmit_Sends_All) {
        Transmit_CLB_After_CFG = false;
        Configuration_Transmit_All();
        return;
    }
    Transmit_CLB_After_CFG = Settings && Settings->Save_Load_Data;
    Configuration_Transmit();
}

void Button_CFG_Infl_DefaultClick()
{
    switch (CFG_Help_Topic) {
    case Topic_Influences:
    case Topic_Second_Influences:
        CFG_Default_Influences();
        // With CNG the pair is put to 20 after the general defaults, so that 20 is the value that
        // stays.
        if (!Configuration.LPG_on)
            Infl_TempGas_Pair_To(20);
        break;
    case Topic_Collector_Pressure:
        // The grid comes first: while it is in use the gas type plays no part. Without it LPG gets
        // its default influences and CNG gets 0 throughout, the same split Gas_Type_Click makes.
        if (RPM_Depend_On)
            RPM_Depend_Default();
        else if (Configuration.LPG_on)
            CFG_Default_Infl_CollPress();
        else
            CFG_Set_Infl_CollPress_All(0);
        break;
    default:
        break;
    }
}

void Button_CFG_Infl_ClearClick()
{
    switch (CFG_Help_Topic) {
    case Topic_Influences:
    case Topic_Second_Influences:
        CFG_Clear_Influences();
        break;
    // Clearing needs no look at the gas type, unlike the default button, because zero is the
    // cleared value for both gases.
    case Topic_Collector_Pressure:
        if (RPM_Depend_On)
            RPM_Depend_Clear_Cells();
        else
            CFG_Set_Infl_CollPress_All(0);
        break;
    default:
        break;
    }
}

// The reference goes at once, in the frame of the sensor's type, sensitivity
// and thresholds: while edits wait for Transmit, those go as the ECU holds
// them and the edits stay for the Transmit.
void Button_CFG_LevelSensor_SetClick()
{
    Cfg_View& v = *View_CFG;
    if (v.UpDown_CFG_Level_Etalon && v.UpDown_CFG_Level_Etalon->Position() != 0) {
        // The reference stepped to was an edit until now: it is this write's change.
        Parameter_Changed_Forced_Alone('S', [] { Configuration_Main_Take(&Configuration_Class::Level_Etalon); });
    } else {
        // At position 0, or with no up-down, there is no reference to write: nothing is sent and
        // the button goes grey.
        Enable_Control(v.Button_CFG_LevelSensor_Set, false);
    }
    Level_Sensor_Show();
}

void Button_CFG_LevelSensor_ClrClick()
{
    Cfg_View& v = *View_CFG;
    // Text, record and up-down are set to 0 together inside the forced write, so that the three
    // agree when the reference goes out.
    Parameter_Changed_Forced_Alone('S', [&v] {
        Set_Text(v.Edit_CFG_Level_Etalon, QStringLiteral("0"));
        Configuration.Level_Etalon = 0;
        Set_Position(v.UpDown_CFG_Level_Etalon, 0);
        Configuration_Main_Take(&Configuration_Class::Level_Etalon);  // also when it was 0
    });
}

void Button_CFG_GAS_Accident_CurrentClick()
{
    if (!ECU_Connected)
        return;
    // The shown counter drops to 0 at once, without waiting for an answer. The flag is OR-ed in,
    // which keeps other flags already waiting, and it is set before the command that carries the
    // flags is queued.
    Set_Text(View_CFG->Edit_CFG_GAS_Accident_Current, QStringLiteral("0"));
    Command_Flags |= Flag_Gas_Accident_Clear;
    Queue_Pending_Command(Cmd_Command_Flags);
}

void Button_CFG_RPM_setClick()
{
    // The handler reads the button's state after the click: down opens the window, up closes it. A
    // missing button counts as up.
    const Speed_Button* b = View_CFG->Button_CFG_RPM_set;
    if (b && b->Down())
        Run_Hook(View_Steps.Open_RPM_Window);
    else
        Run_Hook(View_Steps.Close_RPM_Window);
}

void Button_Inject_DetectClick()
{
    const Speed_Button* b = View_CFG->Button_Inject_Detect;
    if (View_Steps.Inject_Detect_Window_Show)
        View_Steps.Inject_Detect_Window_Show(Inject_Detect_By_Main_Window, b && b->Down());
}

void Button_CFG_LambdaClick()
{
    const Panel_Control* options = View_CFG->Panel_CFG_Options;
    if (!options || !View_Steps.Lambda_Window_Show)
        return;
    // Over the options panel, just below its heading.
    const QWidget* main = options->window();
    // The top comes before the left in this call. With the main window at x 200, y 100 and the
    // panel at x 10, y 40, the arguments are 195 and 211.
    View_Steps.Lambda_Window_Show(main->y() + options->y() + 55, main->x() + options->x() + 1);
}

}  // namespace

void Bind_Configuration_Button_Handlers()
{
    Cfg_View* view = View_CFG;
    if (!view)
        return;
    Cfg_View& v = *view;
    On_Click(v.Button_CFG_Default, Button_CFG_DefaultClick);
    On_Click(v.Button_CFG_Receiv, Button_CFG_ReceivClick);
    On_Click(v.Button_CFG_Transmitt, Button_CFG_TransmittClick);
    On_Click(v.Button_CFG_Infl_Default, Button_CFG_Infl_DefaultClick);
    On_Click(v.Button_CFG_Infl_Clear, Button_CFG_Infl_ClearClick);
    // The position is read at the click, not at binding. If the up-down is missing the influences
    // are all set to 0.
    On_Click(v.Button_CFG_Infl_CollPress_Set, [] {
        const Up_Down* u = View_CFG->UpDown_CFG_Infl_CollPress;
        CFG_Set_Infl_CollPress_All(static_cast<std::int16_t>(u ? u->Position() : 0));
    });
    On_Click(v.Button_CFG_LevelSensor_Set, Button_CFG_LevelSensor_SetClick);
    On_Click(v.Button_CFG_LevelSensor_Clr, Button_CFG_LevelSensor_ClrClick);
    On_Click(v.Button_CFG_GAS_Accident_Current, Button_CFG_GAS_Accident_CurrentClick);
    On_Click(v.Button_CFG_RPM_set, Button_CFG_RPM_setClick);
    On_Click(v.Button_CFG_RPM_Scaler, [] { Run_Hook(View_Steps.Show_RPM_Scaler); });
    On_Click(v.Button_Inject_Detect, Button_Inject_DetectClick);
    On_Click(v.Button_CFG_Lambda, Button_CFG_LambdaClick);
    On_Click(v.Button_CFG_User_Password, [] { PSW_Show(); });
}

void Bind_Configuration_Handlers()
{
    // The value and type parts bind ahead of the buttons. The type and button parts test View_CFG
    // themselves and do nothing without the page.
    Bind_Configuration_Value_Handlers();
    Bind_Configuration_Type_Handlers();
    Bind_Configuration_Button_Handlers();
}
