#include "workshop/workshop_link_host.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "config/acb_script.h"
#include "record/config_file_state.h"
#include "config/acb_actions.h"
#include "record/configuration_record.h"
#include "config/views/acb_page_handlers.h"
#include "config/views/configuration_page.h"
#include "config/views/calibration_chart_page.h"
#include "config/views/configuration_show.h"
#include "config/views/gen_cylinders.h"
#include "shell/views/general_page_handlers.h"
#include "link/views/frame_handlers.h"
#include "frame/language.h"
#include "frame/views/main_controls.h"
#include "frame/views/text_apply.h"
#include "frame/view_steps.h"
#include "tools/views/osc_page_handlers.h"
#include "workshop/main_window.h"
#include "link/colour_values.h"
#include "link/firmware_gates.h"
#include "config/views/firmware_gates_view.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "link/views/port_search.h"
#include "workshop/form_sim.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "link/live_data.h"
#include "workshop/wizard_window.h"
#include "workshop/workshop_main_steps.h"

namespace {

constexpr int Inject_Num_Limit = 8;

void Show_Look(Panel_Control* panel, const Status_Look& look)
{
    if (!panel)
        return;
    panel->Set_Colour(Colour_From_Value(look.Colour));
    QPalette p = panel->palette();
    p.setColor(QPalette::WindowText, Colour_From_Value(look.Font_Colour));
    panel->setPalette(p);
    panel->setText(look.Text);
}

void Set_Background(QWidget* control, unsigned colour)
{
    if (!control)
        return;
    QPalette p = control->palette();
    p.setColor(QPalette::Base, Colour_From_Value(colour));
    p.setColor(QPalette::Window, Colour_From_Value(colour));
    control->setPalette(p);
    control->setAutoFillBackground(true);
}

void Set_Enabled(const char* name, bool on)
{
    if (QWidget* control = Main_Control(QLatin1String(name)))
        control->setEnabled(on);
}

bool Sim_Box_Checked()
{
    const auto* box = Main_Control_As<QCheckBox>(QStringLiteral("CheckBox_Sim"));
    return box && box->isChecked();
}

}  // namespace

void Workshop_Link_Host::Show_Port_Status(const Status_Look& look)
{
    Show_Look(window_.Frame.Panel_PortStatus, look);
}

void Workshop_Link_Host::Show_Connect_Status(const Status_Look& look)
{
    Show_Look(window_.Frame.Panel_ConnectStatus, look);
}

void Workshop_Link_Host::Show_Exchange_Colour(unsigned colour)
{
    if (window_.Frame.Panel_ProtokolStatus)
        window_.Frame.Panel_ProtokolStatus->Set_Colour(Colour_From_Value(colour));
}

void Workshop_Link_Host::Show_Service_Frame(Service_Frame which, int count, const QString& hex)
{
    const Frame_View& f = window_.Frame;
    QLineEdit* count_edit = f.Edit_Tx_byte;
    QLineEdit* bytes_edit = f.Edit_Tx_buf;
    if (which == Service_Frame::Rx) {
        count_edit = f.Edit_Rx_byte;
        bytes_edit = f.Edit_Rx_buf;
    } else if (which == Service_Frame::Rx_Error) {
        count_edit = f.Edit_Rx_Error_byte;
        bytes_edit = f.Edit_Rx_Error_buf;
    }
    Set_Text(count_edit, QString::number(count));
    Set_Text(bytes_edit, hex);
}

void Workshop_Link_Host::Show_Service_Indicator(Service_Indicator which, unsigned colour)
{
    Set_Background(which == Service_Indicator::Exchange ? window_.CFG.Edit_CFG_St_Indic : window_.CFG.Edit_CFG_Ct_Indic,
                   colour);
}

void Workshop_Link_Host::Show_Connection(bool connected)
{
    if (connected)
        Show_Connected();
    else
        Show_Disconnected();
}

void Workshop_Link_Host::Show_Connected()
{
    Enable_ECU_Controls(true);
    if (Speed_Button* start = window_.ACB.Button_ACB_StartStop; start && start->Down()) {
        start->Set_Down(false);
        ACB_Start_Stop();
    }
    // A real ECU replaces the simulated one.
    if (Sim_Box_Checked())
        Sim_Window_Close();
    Set_Enabled("CheckBox_Sim", false);
    Set_Enabled("Label_Sim", false);
    Show_Control(window_.Frame.Panel_ProtokolStatus, true);
    Show_Control(window_.Frame.Button_Select_ComPort, false);
}

void Workshop_Link_Host::Show_Disconnected()
{
    // Nothing stays forced for an ECU out of reach: petrol goes first when it is back.
    Gas_Fors_Release();
    // The last answer's values are no longer the car's.
    GEN_Show_Not_Live();
    if (QCheckBox* idling = window_.CLB.CheckBox_CLB_Idling)
        idling->setChecked(false);
    CLB_Idle_Point = 0;
    Transfer_Broken();
    if (window_.ERR.Label_ERR_CPU_Freq_MHz)
        window_.ERR.Label_ERR_CPU_Freq_MHz->setText(QStringLiteral("0"));
    Show_Control(window_.ERR.Label_ERR_Quartz_Freq_Err, false);
    Enable_ECU_Controls(false);
    if (Sim_Box_Checked() && window_.Frame.Button_WorkMode)
        window_.Frame.Button_WorkMode->setEnabled(true);
    Set_Enabled("CheckBox_Sim", true);
    Set_Enabled("Label_Sim", true);
    if (window_.PageControl_ZelmarGAS->currentIndex() == Main_Page::AutoCalibration) {
        const bool adjustment = window_.ACB.PageControl_ACB && window_.ACB.PageControl_ACB->currentIndex() == 1;
        if (window_.ACB.Label_ACB_Prompt)
            window_.ACB.Label_ACB_Prompt->setText(
                Lang_Text(adjustment ? QStringLiteral("ACB_Prompt_Test_Connect") : QStringLiteral("ACB_Prompt_Connect")));
        if (window_.ACB.Gauge_ACB_Process)
            window_.ACB.Gauge_ACB_Process->setValue(0);
    }
    if (auto* inject_num = Main_Control_As<Up_Down>(QStringLiteral("UpDown_CFG_Inject_Num")))
        inject_num->Set_Max(Inject_Num_Limit);
    Show_Control(window_.Frame.Panel_ProtokolStatus, false);
    Show_Control(window_.Frame.Button_Select_ComPort, true);
}

void Workshop_Link_Host::Transfer_Broken()
{
    Show_Control(window_.Frame.Gauge_Transmit, false);
    Show_Control(window_.Frame.Button_Input, true);
}

void Workshop_Link_Host::Wizard_Event(Wizard_Link_Event event)
{
    if (Form_ZK_Input)
        Form_ZK_Input->Link_Event(event);
}

void Workshop_Link_Host::Show_ECU_Identity()
{
    About_Program_Show();
}

void Workshop_Link_Host::Show_Firmware_Gates(const Firmware_Gates& gates)
{
    // The early firmware names this program's own version in the title.
    if (gates.Early_Set)
        window_.setWindowTitle(Main_Window_Caption());
    Show_Firmware_Gates_On_Pages(gates);
}

Workshop_Live_Host::Workshop_Live_Host(TForm_ZelmarGAS& window)
    : Tool_Windows_Live_Host(window.Timer_Error, window.Timer_Short_Pulse, window.Timer_Cut_Off), window_(window)
{
}

void Workshop_Live_Host::Automat_Blink(bool on)
{
    Led_Automat_Blink(window_.Timer_Led_Automat, on);
}

void Workshop_Live_Host::GEN_Cylinders_Show(bool preheating)
{
    ::GEN_Cylinders_Show(preheating);
}

void Workshop_Live_Host::Level_Leds_Show()
{
    ::Level_Leds_Show();
}

void Workshop_Live_Host::Level_Leds(const Level_Led_State& state)
{
    Level_Leds_Set(state);
}

void Workshop_Live_Host::Level_Sensor_Show()
{
    ::Level_Sensor_Show();
}

void Workshop_Live_Host::RPM_Decoded()
{
    Tool_Windows_Live_Host::RPM_Decoded();
    if (Wizard_Open && Form_ZK_Input)
        Form_ZK_Input->Show_Current_RPM(RPM_Current);
}

void Workshop_Live_Host::Engine_Status(bool running)
{
    if (Wizard_Open && Form_ZK_Input)
        Form_ZK_Input->Engine_Status(running);
}

void Workshop_Live_Host::Data_Saved()
{
    if (Wizard_Open && Form_ZK_Input)
        Form_ZK_Input->Data_Saved();
}

bool Workshop_Live_Host::ACB_Running()
{
    return ACB_Start_Down();
}

void Workshop_Live_Host::ACB_Engine(bool running)
{
    ACB_Engine_Changed(running);
}

void Workshop_Live_Host::ACB_Petrol_Mean(int petrol_time_avg)
{
    if (ACB_Start_Down())
        ACB_Add_Live_Sample(petrol_time_avg);
}

