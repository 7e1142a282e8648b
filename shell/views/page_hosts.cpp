/*
 * Turns events of the link, the live data and the exchange into changes on the shared pages: panel
 * looks, enabled states, gauges and captions. The link and exchange hosts work on one window's
 * widget pointers (views_) and find other controls by name; a pointer is commonly tested first, as
 * a window may lack the control. A connection change touches the most: besides enabling or
 * disabling the ECU controls it ends or resets what depended on the earlier state, so the order of
 * its steps matters. Several live-data methods only forward to free functions, and the exchange
 * host also answers questions from button positions.
 */
#include "shell/views/page_hosts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QPushButton>

#include "config/acb_actions.h"
#include "config/acb_script.h"
#include "config/acb_state.h"
#include "config/views/acb_page_handlers.h"
#include "config/views/calibration_chart_page.h"
#include "config/views/configuration_page.h"
#include "config/views/configuration_show.h"
#include "config/views/firmware_gates_view.h"
#include "config/views/gen_cylinders.h"
#include "frame/frame_host.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/views/port_cell.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/about_page.h"
#include "frame/views/pages/acb_page.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/clb_page.h"
#include "frame/views/pages/err_page.h"
#include "frame/views/pages/frame_controls.h"
#include "frame/views/pages/stg_page.h"
#include "frame/views/window_controls.h"
#include "link/colour_values.h"
#include "link/firmware_gates.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "link/views/frame_handlers.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "shell/views/general_page_handlers.h"

namespace {

// The maximum that UpDown_CFG_Inject_Num returns to when the connection is lost.
constexpr int Inject_Num_Limit = 8;
// Buttons are numbered from 1 to this count, and each takes one bit of the mask in
// Gas_Fors_Buttons_Down.
constexpr int Gas_Fors_Buttons = 8;

// Looked up by name through Controls_Named, so one entry can reach several controls. The password
// button is left out because Pages_Enable_ECU_Controls treats it separately.
const char* const ECU_Controls[] = {
    "CheckBox_CLB_Idling",   "Label_CLB_Idling",       "Button_WorkMode",        "Button_CFG_Receiv",
    "Button_CFG_Transmitt",  "Button_CLB_Receiv",      "Button_CLB_Transmitt",   "Button_ACB_StartStop",
    "Button_ACB_Test_Transmitt", "Button_ACB_Test_Receiv", "Button_ERR_Clear",
};

// The panel's fill goes through Set_Colour and its text colour through the palette. The palette is
// read after Set_Colour, so a change that call makes to it is kept.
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

// Base colours the field of a line edit, Window the background of other widgets; setting both,
// with auto-fill on, makes the colour show on either kind.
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

// A window without the box counts as not simulating.
bool Sim_Box_Checked()
{
    const auto* box = Main_Control_As<QCheckBox>(QStringLiteral("CheckBox_Sim"));
    return box && box->isChecked();
}

}  // namespace

// Switching off disables the password button directly, but switching on goes through
// Allow_Password_SC instead of a plain enable.
void Pages_Enable_ECU_Controls(bool on)
{
    for (const char* name : ECU_Controls)
        for (QWidget* control : Controls_Named(QLatin1String(name)))
            control->setEnabled(on);
    if (on)
        Allow_Password_SC();
    else if (View_CFG && View_CFG->Button_CFG_User_Password)
        View_CFG->Button_CFG_User_Password->setEnabled(false);
    Gas_Fors_Enable(on);
}

// ---- link -------------------------------------------------------------------

void Pages_Link_Host::Show_Port_Status(const Status_Look& look)
{
    Show_Look(views_.Frame->Panel_PortStatus, look);
    Show_Port_Cell(views_.Frame->Panel_PortStatus, look.Text);
}

void Pages_Link_Host::Show_Connect_Status(const Status_Look& look)
{
    Show_Look(views_.Frame->Panel_ConnectStatus, look);
}

void Pages_Link_Host::Show_Exchange_Colour(unsigned colour)
{
    if (views_.Frame->Panel_ProtokolStatus)
        views_.Frame->Panel_ProtokolStatus->Set_Colour(Colour_From_Value(colour));
}

// The Tx fields are the default, so a kind that is neither Rx nor Rx_Error lands there.
void Pages_Link_Host::Show_Service_Frame(Service_Frame which, int count, const QString& hex)
{
    const Frame_View& f = *views_.Frame;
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

void Pages_Link_Host::Show_Service_Indicator(Service_Indicator which, unsigned colour)
{
    Set_Background(which == Service_Indicator::Exchange ? views_.CFG->Edit_CFG_St_Indic : views_.CFG->Edit_CFG_Ct_Indic,
                   colour);
}

void Pages_Link_Host::Show_Connection(bool connected)
{
    if (connected)
        Show_Connected();
    else
        Show_Disconnected();
}

void Pages_Link_Host::Show_Connected()
{
    Enable_ECU_Controls(true);
    // The button is raised first, so ACB_Start_Stop already finds it up when it runs.
    if (Speed_Button* start = views_.ACB->Button_ACB_StartStop; start && start->Down()) {
        start->Set_Down(false);
        ACB_Start_Stop();
    }
    // A real ECU replaces the simulated one.
    if (Sim_Box_Checked())
        Simulator_Close();
    // The simulator box stays locked while an ECU is connected; Show_Disconnected unlocks it.
    Set_Enabled("CheckBox_Sim", false);
    Set_Enabled("Label_Sim", false);
    Show_Control(views_.Frame->Panel_ProtokolStatus, true);
    Show_Control(views_.Frame->Button_Select_ComPort, false);
}

void Pages_Link_Host::Show_Disconnected()
{
    // Nothing stays forced for an ECU out of reach: petrol goes first when it is back.
    Gas_Fors_Release();
    // The last answer's values are no longer the car's.
    GEN_Show_Not_Live();
    if (QCheckBox* idling = views_.CLB->CheckBox_CLB_Idling)
        idling->setChecked(false);
    // Unchecking the box emits its toggled signal; zeroing the point afterwards overrides whatever
    // a directly connected slot left in it.
    CLB_Idle_Point = 0;
    Transfer_Broken();
    if (views_.ERR->Label_ERR_CPU_Freq_MHz)
        views_.ERR->Label_ERR_CPU_Freq_MHz->setText(QStringLiteral("0"));
    Show_Control(views_.ERR->Label_ERR_Quartz_Freq_Err, false);
    Enable_ECU_Controls(false);
    // Comes after Enable_ECU_Controls(false) so that the work-mode button, one of ECU_Controls,
    // ends up enabled while the simulator box is ticked.
    if (Sim_Box_Checked() && views_.Frame->Button_WorkMode)
        views_.Frame->Button_WorkMode->setEnabled(true);
    Set_Enabled("CheckBox_Sim", true);
    Set_Enabled("Label_Sim", true);
    if (Frame_Host_Get().Automatic_Calibration_Shown()) {
        const Acb_View& acb = *views_.ACB;
        // Tab 1 is the adjustment page and picks the test prompt; another tab, or no tab control,
        // gives the plain connect prompt.
        const bool adjustment = acb.PageControl_ACB && acb.PageControl_ACB->currentIndex() == 1;
        if (acb.Label_ACB_Prompt)
            acb.Label_ACB_Prompt->setText(
                Lang_Text(adjustment ? QStringLiteral("ACB_Prompt_Test_Connect") : QStringLiteral("ACB_Prompt_Connect")));
        if (acb.Gauge_ACB_Process)
            acb.Gauge_ACB_Process->setValue(0);
    }
    if (auto* inject_num = Main_Control_As<Up_Down>(QStringLiteral("UpDown_CFG_Inject_Num")))
        inject_num->Set_Max(Inject_Num_Limit);
    Show_Control(views_.Frame->Panel_ProtokolStatus, false);
    Show_Control(views_.Frame->Button_Select_ComPort, true);
}

// Also runs at every disconnect, with or without a transfer under way; it sets fixed states, so
// repeating it changes nothing.
void Pages_Link_Host::Transfer_Broken()
{
    Show_Control(views_.Frame->Gauge_Transmit, false);
    Show_Control(views_.Frame->Button_Input, true);
}

void Pages_Link_Host::Show_ECU_Identity()
{
    About_Program_Show();
}

void Pages_Link_Host::Show_Firmware_Gates(const Firmware_Gates& gates)
{
    Show_Firmware_Gates_On_Pages(gates);
}

// ---- live data --------------------------------------------------------------

Pages_Live_Host::Pages_Live_Host(const Page_Views& views)
    : Tool_Windows_Live_Host(views.Timer_Error, views.Timer_Short_Pulse, views.Timer_Cut_Off),
      led_automat_(views.Timer_Led_Automat)
{
}

void Pages_Live_Host::Automat_Blink(bool on)
{
    Led_Automat_Blink(led_automat_, on);
}

// The leading :: is needed: without it the name would resolve to this method, which would call
// itself endlessly. The same holds for Level_Leds_Show and Level_Sensor_Show.
void Pages_Live_Host::GEN_Cylinders_Show(bool preheating)
{
    ::GEN_Cylinders_Show(preheating);
}

void Pages_Live_Host::Level_Leds_Show()
{
    ::Level_Leds_Show();
}

void Pages_Live_Host::Level_Leds(const Level_Led_State& state)
{
    Level_Leds_Set(state);
}

void Pages_Live_Host::Level_Sensor_Show()
{
    ::Level_Sensor_Show();
}

// Answers from ACB_Start_Down, not from the global ACB_Running that ACB_Inject_Mode_Shown tests.
bool Pages_Live_Host::ACB_Running()
{
    return ACB_Start_Down();
}

void Pages_Live_Host::ACB_Engine(bool running)
{
    ACB_Engine_Changed(running);
}

// Means that arrive while the start is not down are dropped, so they don't enter the samples.
void Pages_Live_Host::ACB_Petrol_Mean(int petrol_time_avg)
{
    if (ACB_Start_Down())
        ACB_Add_Live_Sample(petrol_time_avg);
}

// ---- exchange ---------------------------------------------------------------

void Pages_Exchange_Host::Transfer_Gauge_Progress(int step, bool done)
{
    Set_Gauge_Progress(views_.Frame->Gauge_Transmit, step, done);
}

void Pages_Exchange_Host::Error_Status_Visible(bool visible)
{
    if (Panel_Control* panel = views_.Frame->Panel_ErrorStatus)
        panel->setVisible(visible);
}

void Pages_Exchange_Host::Reply_Delay_Position(int position)
{
    if (Up_Down* delay = views_.STG->UpDown_Reply_Delay)
        delay->Set_Position(position);
}

void Pages_Exchange_Host::ACB_Inject_Mode_Shown(bool mono)
{
    const Acb_View& acb = *views_.ACB;
    // A running adjustment keeps its page; the release frees the controls.
    if (mono && acb.PageControl_ACB && !::ACB_Running) {
        // Blocks currentChanged, so this forced return to the first page doesn't run the handlers
        // of a tab change.
        const QSignalBlocker blocker(acb.PageControl_ACB);
        acb.PageControl_ACB->setCurrentIndex(0);
    }
    // In mono the adjustment tab loses its caption, even when a running adjustment kept its page
    // open. Leaving mono restores the caption but does not reopen the tab.
    Set_Control_Caption(acb.TabSheet_ACB_Adjustment,
                        mono ? QString() : Lang_Text(QStringLiteral("TabSheet_ACB_Adjustment")));
    if (mono)
        ACB_Unlock_Controls();
}

bool Pages_Exchange_Host::ACB_Stopping()
{
    return ::ACB_Stopping != 0;
}

// The end of the transfer is reported before the view timer restarts. Without settings, or with
// ACB_Animate off, the timer is left as it was.
void Pages_Exchange_Host::ACB_Resume_After_Transfer(bool written)
{
    ACB_Transfer_Ended(written);
    if (Settings && Settings->ACB_Animate && views_.Timer_ACB_View)
        views_.Timer_ACB_View->Set_Enabled(true);
}

bool Pages_Exchange_Host::Map_View_Shown()
{
    const Speed_Button* map = views_.CLB->Button_CLB_Mapa;
    return map && map->Down();
}

// Button n sets bit n - 1: with buttons 1 and 3 down the result is 1 | 4 = 5. A button the window
// lacks reads as up.
unsigned Pages_Exchange_Host::Gas_Fors_Buttons_Down()
{
    unsigned down = 0;
    for (int button = 1; button <= Gas_Fors_Buttons; ++button) {
        const Speed_Button* b = views_.Frame->Gas_Fors(button);
        if (b && b->Down())
            down |= 1U << (button - 1);
    }
    return down;
}
