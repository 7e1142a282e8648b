#include "installer/views/drova_hosts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QCheckBox>

#include "config/acb_script.h"
#include "config/acb_state.h"
#include "config/calibration_chart.h"
#include "record/configuration_record.h"
#include "config/ecu_password.h"
#include "installer/drova_link_state.h"
#include "installer/install_check.h"
#include "installer/main_window_texts.h"
#include "installer/views/check_calibration.h"
#include "installer/views/drova_calibration_window.h"
#include "installer/views/drova_config_window.h"
#include "config/views/configuration_page.h"
#include "config/views/configuration_show.h"
#include "installer/views/drova_info_windows.h"
#include "installer/views/drova_live_view.h"
#include "installer/views/drova_main_window.h"
#include "installer/views/drova_osc_window.h"
#include "installer/views/drova_panels.h"
#include "installer/views/drova_set_window.h"
#include "frame/settings.h"
#include "frame/views/port_cell.h"
#include "frame/views/pages/stg_page.h"
#include "shell/views/language_apply.h"
#include "link/colour_values.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/live_work_mode.h"
#include "link/protocol_families.h"
#include "link/firmware_gates.h"
#include "config/views/firmware_gates_view.h"
#include "link/views/port_search.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "tools/inject_detect.h"
#include "tools/views/loader_window.h"
#include "tools/views/rpm_scaler_window.h"
#include "tools/views/rpm_window.h"
#include "platform/state_reset.h"

namespace drova {

namespace {

QColor Colour(unsigned value)
{
    return Colour_From_Value(value);
}

// What Enable_ECU_Controls was last asked for: the lock's change applies it again.
bool ECU_Controls_On = false;

// The button column's buttons a locked ECU keeps off.
constexpr Skin_Button Locked_Column_Buttons[] = {Skin_Button::Scheme, Skin_Button::Setting, Skin_Button::Loader,
                                                 Skin_Button::Injection, Skin_Button::OSC, Skin_Button::Errors};

QColor Neutral()
{
    return QApplication::palette().color(QPalette::Button);
}

QColor Plain_Text()
{
    return QApplication::palette().color(QPalette::WindowText);
}

void Paint(Panel_Control* panel, const QColor& colour, const QColor& font)
{
    if (!panel)
        return;
    if (panel->Colour() != colour)
        panel->Set_Colour(colour);
    // A palette change is no small matter for a panel repainted while polling.
    if (panel->palette().color(QPalette::WindowText) != font) {
        QPalette p = panel->palette();
        p.setColor(QPalette::WindowText, font);
        panel->setPalette(p);
    }
}

void Paint(Panel_Control* panel, const QColor& colour, const QColor& font, const QString& text)
{
    Paint(panel, colour, font);
    if (!panel)
        return;
    panel->setText(text);
    // A long port name or program name takes a smaller font rather than being cut.
    Fit_Caption_Font(panel);
}

// The status messages' panel lies over the work hours' two panels: while it
// shows they give way.
void Show_Error_Panel(const Drova_Main_View& v, bool visible)
{
    Show_Control(v.Panel_ErrorStatus, visible);
    Show_Control(v.Panel_WorkGasStatus, !visible);
    Show_Control(v.Panel_WorkPetrolStatus, !visible);
}

}  // namespace

void Show_Link_Status(TForm_DrovaGAS& window)
{
    const Drova_Main_View& v = window.View;
    Status_Input in;
    in.Connected = ECU_Connected;
    in.Program_Name = Configuration.Program_Name;
    in.Program_Version = Configuration.Program_Version;
    in.Program_Date = Configuration.Program_Date;
    in.Work_Gas = Configuration.Work_Gas;
    in.Work_Petrol = Configuration.Work_Petrol;
    in.Work_Mode = Work_Mode;
    const Status_Texts texts = Status_Panel_Texts(in);
    if (ECU_Connected) {
        const QColor lime = Colour(Colour_Value::Lime);
        const QColor blue = Colour(Colour_Value::Blue);
        Paint(v.Panel_ConnectStatus, lime, blue, texts.Connect);
        Paint(v.Panel_ProgramVersion, lime, blue, texts.Version);
        Paint(v.Panel_ProgramDate, lime, blue, texts.Date);
        Paint(v.Panel_WorkGasStatus, lime, Plain_Text(), texts.Work_Gas);
        Paint(v.Panel_WorkPetrolStatus, Colour(Colour_Value::Yellow), Plain_Text(), texts.Work_Petrol);
        if (texts.Mode && v.Panel_ModeStatus)
            v.Panel_ModeStatus->setText(*texts.Mode);
        return;
    }
    Paint(v.Panel_ConnectStatus, Colour(Colour_Value::Red), Colour(Colour_Value::White), texts.Connect);
    for (Panel_Control* panel : {v.Panel_ProgramVersion, v.Panel_ProgramDate, v.Panel_WorkGasStatus,
                                 v.Panel_WorkPetrolStatus, v.Panel_ModeStatus})
        Paint(panel, Neutral(), Plain_Text(), QString());
}

void Enable_ECU_Controls(TForm_DrovaGAS& window, bool on)
{
    ECU_Controls_On = on;
    const Drova_Main_View& v = window.View;
    for (Skin_Button button : {Skin_Button::CLB_Default, Skin_Button::Pult_Gas, Skin_Button::Pult_Petrol})
        Enable_Control(v.Label_Btn(button), on);
    // The button column keeps Password and About for a locked ECU.
    // An ECU the workshop program serves gets nothing written from here, the
    // loader's prelude (petrol, then the boot loader) included.
    const bool old_version = ECU_Connected && !Map_Ctrl_Supported;
    for (Skin_Button button : Locked_Column_Buttons)
        Enable_Control(v.Label_Btn(button), PSW_Access && (on || button != Skin_Button::Injection)
                                                && !(old_version && button == Skin_Button::Loader));
    for (QWidget* panel : std::initializer_list<QWidget*>{v.Panel_Diagram, v.Panel_Config})
        Enable_Control(panel, PSW_Access);
    // Stop stays usable as long as the installation check runs.
    Enable_Control(v.Label_Btn(Skin_Button::Start), (on && PSW_Access) || Wizard_Running);
    Enable_Panel_ECU_Controls(on);
    // A new connection reads the ECU's curve again: edits not sent give way to it.
    Close_Calibration_Window();
    if (!on)
        Close_Config_Window();
    const bool run_shown = on && ACB_Running;
    for (QWidget* run : std::initializer_list<QWidget*>{v.Panel_Msg_Data, v.Image_Wait_Time, v.Gauge_ACB_Process})
        Show_Control(run, run_shown);
}

// --- link --------------------------------------------------------------------

void Drova_Link_Host::Show_Port_Status(const Status_Look& look)
{
    Paint(window_.View.Panel_PortStatus, Colour(look.Colour), Colour(look.Font_Colour));
    Show_Port_Cell(window_.View.Panel_PortStatus, look.Text);
}

void Drova_Link_Host::Show_Connect_Status(const Status_Look& /*look*/)
{
    // The whole bar follows the state: the ECU's panels go with its name.
    Show_Link_Status(window_);
}

void Drova_Link_Host::Show_Exchange_Colour(unsigned colour)
{
    Paint(window_.View.Panel_ProtokolStatus, Colour(colour), Colour(Colour_Value::Blue));
}

void Drova_Link_Host::Show_Connection(bool connected)
{
    if (connected)
        Show_Connected();
    else
        Show_Not_Connected();
}

void Drova_Link_Host::Show_Connected()
{
    window_.Enable_ECU_Controls(true);
    if (Wizard_Running)
        Check_Stop();
    Show_Link_Status(window_);
    if (Map_Ctrl_Supported) {
        // An earlier, unsupported ECU on this run left the panel off and its
        // notice up; this one is served here.
        Enable_Config_Panel(true);
        OLD_Version_Shown = false;
        if (Form_OLD_Version)
            Form_OLD_Version->hide();
    } else {
        // The workshop program serves this firmware: polling goes on, nothing else.
        window_.Enable_ECU_Controls(false);
        Enable_Config_Panel(false);
        Open_Info_Window(Form_OLD_Version);
    }
    Show_Control(window_.View.Panel_ProtokolStatus, true);
    Show_Control(window_.View.Button_Select_ComPort, false);
}

void Drova_Link_Host::Show_Not_Connected()
{
    Show_Control(window_.View.Gauge_Transmit, false);
    // Nothing stays forced for an ECU out of reach: petrol goes first when it is back.
    Gas_Inject_Release();
    Pult_Off(window_);
    // The last answer's values are no longer the car's.
    Live_View_Not_Live(window_);
    if (Wizard_Running)
        Check_Connection_Lost();
    constexpr int Inject_Num_Not_Connected = 6;
    if (const Drova_Config_Panel* config = window_.View.Config; config && config->UpDown_Inject_Num)
        config->UpDown_Inject_Num->Set_Max(Inject_Num_Not_Connected);
    window_.Enable_ECU_Controls(false);
    Show_Link_Status(window_);
    Show_Control(window_.View.Panel_ProtokolStatus, false);
    Show_Control(window_.View.Button_Select_ComPort, true);
}

void Drova_Link_Host::Show_Firmware_Gates(const Firmware_Gates& gates)
{
    // The ECU password: its controls, the settings window's check box among
    // them, and the connect script's password read follow the firmware.
    Enable_Password_SC(!gates.Early_Set && gates.Password_SC);
    // The configuration window's controls follow the firmware as the workshop's
    // pages do: a setting this firmware lacks is never offered.
    Show_Firmware_Gates_On_Pages(gates);
    if (const Drova_Config_Panel* config = window_.View.Config;
        config && config->UpDown_Inject_Num && gates.Inject_Num_Max > 0)
        config->UpDown_Inject_Num->Set_Max(gates.Inject_Num_Max);
}

void Drova_Link_Host::Check_Connection_Lost()
{
    Check_Link_Lost();
}

void Drova_Link_Host::Check_Stop()
{
    Wizard_Stop();
}

void Drova_Link_Host::Transfer_Broken()
{
    Show_Control(window_.View.Gauge_Transmit, false);
}

void Drova_Link_Host::Show_ECU_Identity()
{
    Show_Link_Status(window_);
}

// --- live data ---------------------------------------------------------------

Drova_Live_Host::Drova_Live_Host(TForm_DrovaGAS& window, TTimer* timer_error, TTimer* timer_short_pulse,
                                 TTimer* timer_cut_off)
    : Tool_Windows_Live_Host(timer_error, timer_short_pulse, timer_cut_off), window_(window)
{
}

void Drova_Live_Host::Status_Panel_Show(unsigned colour, const QString& text)
{
    Status_Panel_Text(colour, text);
    Show_Error_Panel(window_.View, true);
}

void Drova_Live_Host::Status_Panel_Text(unsigned colour, const QString& text)
{
    Paint(window_.View.Panel_ErrorStatus, Colour(colour), Plain_Text(), text);
}

void Drova_Live_Host::Status_Panel_Hide()
{
    Paint(window_.View.Panel_ErrorStatus, Neutral(), Plain_Text(), QString());
    Show_Error_Panel(window_.View, false);
}

void Drova_Live_Host::Transfer_Gauge_Hide()
{
    Show_Control(window_.View.Gauge_Transmit, false);
}

void Drova_Live_Host::Gas_Fors_Enable(bool on)
{
    // An unsupported firmware's buttons stay off.
    Gas_Inject_Enable(on && Map_Ctrl_Supported);
}

void Drova_Live_Host::ECU_Error_Lines(const QStringList& lines)
{
    if (Form_ERR)
        Form_ERR->Show_Lines(lines);
}

void Drova_Live_Host::Work_Mode_Panel(const QString& /*text*/, unsigned /*colour*/)
{
    Show_Mode_Panel(window_);
}

void Drova_Live_Host::Gas_Fors_Set_All(bool down)
{
    // A change to petrol or automatic mode lets every forcing button up.
    if (!down)
        Gas_Inject_All_Up();
}

void Drova_Live_Host::Gas_Fors_Buttons(const std::array<bool, 8>& flags, int count)
{
    const Drova_Injector_Panels* v = Bound_Injector_Panels();
    if (!v)
        return;
    for (int k = 1; k <= count && k <= Gas_Inject_Buttons; ++k)
        if (Speed_Button* button = v->Gas_Inject(k))
            button->Set_Down(flags[static_cast<std::size_t>(k - 1)]);
}

void Drova_Live_Host::Gas_Fors_Any_Down()
{
    Gas_Inject_Any_Down();
}

void Drova_Live_Host::Level_Leds(const Level_Led_State& state)
{
    // The configuration window's level LEDs, and the switch panel's.
    if (Form_CFG)
        Level_Leds_Set(state);
    if (!window_.View.Live)
        return;
    Pult_Led_Set leds{-1, -1, -1, -1, -1, -1, -1};
    leds[Pult_Led_Red] = static_cast<std::int8_t>(state.Red);
    for (int k = 1; k <= 5; ++k)
        leds[static_cast<std::size_t>(k)] = static_cast<std::int8_t>(state.Greens);
    leds[Pult_Led_Yellow] = static_cast<std::int8_t>(state.Yellow);
    Pult_Set(*window_.View.Live, leds);
}

void Drova_Live_Host::Show_Live_Data()
{
    drova::Show_Live_Data(window_);
    drova::OSC_Window_Live_Answer();
    if (Calibration_Window_Open())
        CLB_Draw();
    if (Config_Window_Open())
        CFG_Show_Values();
}

void Drova_Live_Host::Automat_Blink(bool on)
{
    if (Form_CFG)
        Led_Automat_Blink(Form_CFG->Timer_Led_Automat, on);
}

void Drova_Live_Host::Level_Leds_Show()
{
    ::Level_Leds_Show();
}

void Drova_Live_Host::Level_Sensor_Show()
{
    ::Level_Sensor_Show();
}

void Drova_Live_Host::Data_Saved()
{
    Check_Data_Saved();
    // The ECU's saved values: the short configuration shows them.
    Show_Config_Panel();
}

void Drova_Live_Host::Inject_Detect_Show(Inject_Detect_Kind kind)
{
    if (Check_Detect_Result(kind == Inject_Detect_Kind::Mono, kind == Inject_Detect_Kind::NoSequent))
        return;
    Tool_Windows_Live_Host::Inject_Detect_Show(kind);
}

bool Drova_Live_Host::ACB_Running()
{
    return Check_ACB_Down();
}

void Drova_Live_Host::Engine_Status(bool running)
{
    Tool_Windows_Live_Host::Engine_Status(running);
    Check_Engine_Status(running);
}

void Drova_Live_Host::ACB_Engine(bool running)
{
    Check_ACB_Engine(running);
}

void Drova_Live_Host::ACB_Petrol_Mean(int petrol_time_avg)
{
    Check_ACB_Petrol_Mean(petrol_time_avg);
}

bool Drova_Live_Host::Inject_Detect_No_Result()
{
    return Check_Detect_No_Result();
}

// --- exchange ----------------------------------------------------------------

void Drova_Exchange_Host::Transfer_Gauge_Progress(int step, bool done)
{
    Set_Gauge_Progress(window_.View.Gauge_Transmit, step, done);
}

bool Drova_Exchange_Host::ACB_Stopping()
{
    // The check's give-back waits on its write's end as a stopping
    // calibration does: both are told whether it went out.
    return ::ACB_Stopping != 0 || Check_Give_Back_Writing();
}

void Drova_Exchange_Host::ACB_Resume_After_Transfer(bool written)
{
    const bool calibration = Check_ACB_Down() || ::ACB_Stopping != 0;
    if (Check_Give_Back_Writing())
        Check_Give_Back_Write_Ended(written);
    if (calibration)
        ACB_Transfer_Ended(written);
}

void Drova_Exchange_Host::Error_Status_Visible(bool visible)
{
    Show_Error_Panel(window_.View, visible);
}

unsigned Drova_Exchange_Host::Gas_Fors_Buttons_Down()
{
    return Gas_Inject_Buttons_Down();
}

bool Drova_Exchange_Host::Map_View_Shown()
{
    if (!Form_CLB || !Calibration_Window_Open())
        return false;
    const Speed_Button* map = Form_CLB->View.Button_CLB_Mapa;
    return map && map->Down();
}

// --- frame -------------------------------------------------------------------

Drova_Frame_Host::Drova_Frame_Host(TForm_DrovaGAS& window) : Program_Frame_Host(window), window_(window) {}

void Drova_Frame_Host::Set_Window_Position()
{
    window_.Set_Window_Position();
}

void Drova_Frame_Host::Apply_Access_Lock(bool access)
{
    if (!access) {
        // Nothing stays forced, and no curve edit is sent, on a locked ECU.
        Gas_Inject_Release();
        Close_Calibration_Window();
        Close_Config_Window();
    }
    Enable_ECU_Controls(window_, ECU_Controls_On);
}

void Drova_Frame_Host::Lang_Apply_Fonts()
{
    Lang_Windows_Fonts();
}

void Drova_Frame_Host::Lang_Apply()
{
    // English has no menu of its own to switch to.
    const bool english = Settings && Settings->Language.compare(QLatin1String("English"), Qt::CaseInsensitive) == 0;
    if (const Stg_View* v = View_STG) {
        Show_Control(v->CheckBox_English_Menu, !english);
        Show_Control(v->Label_English_Menu, !english);
    }
    window_.Lang_Main_Captions();
    // The status bar's texts are in the language too.
    Show_Link_Status(window_);
    ACB_Script_List();
}

// --- wiring ------------------------------------------------------------------

namespace {

bool Holds(const std::function<bool()>& test, bool otherwise)
{
    return test ? test() : otherwise;
}

void Take(const std::function<void()>& step)
{
    if (step)
        step();
}

}  // namespace

Drova_Link_Wiring::Drova_Link_Wiring(TForm_DrovaGAS& window, TComPort& port, const Link_Timing& timing,
                                     Live_Timers timers)
    : link_(std::make_unique<Link_Driver>(port, timing)),
      link_host_(window),
      live_host_(window, timers.Timer_Error, timers.Timer_Short_Pulse, timers.Timer_Cut_Off),
      exchange_host_(window),
      frame_host_(window),
      gate_({.Running = [this] { return Wizard_Running && Holds(Check.Running, true); },
             .Advance_Wait = [this] { Take(Check.Advance_Wait); },
             .Step_Waits = [this] { return Holds(Check.Step_Waits, false); },
             .Step = [this] { Take(Check.Step); },
             .Stopped_Engine_Accepted = [this] { return Holds(Check.Stopped_Engine_Accepted, false); },
             .Engine_Off_Failure = [this] { Take(Check.Engine_Off_Failure); }})
{
    Set_Frame_Host(&frame_host_);
    Set_Link_Host(&link_host_);
    Set_Live_Data_Host(&live_host_);
    live_views_ = Subscribe_Live_Views(live_host_);
    Set_Exchange_Host(&exchange_host_);
    Register_Protocol_Families(*link_);
    link_->Bind_Events();
    Bind_Loader_Window(&window);  // the boot loader's frames (0xF1)
    Bind_Info_Windows(&window);
    Bind_OSC_Window(&window);
    Bind_SET_Window(&window, link_.get(), window.View.Panel_PortStatus);
    Bind_Calibration_Window(&window);
    Bind_Config_Window(&window);  // after the calibration window: it binds that one's Save and Load

    // The tools take their steps after each answer by their part in the
    // installation check; each window registers its own step by this name.
    using Role = Reply_Step_Gate::Tool_Role;
    gate_.Add_Registered_Tool(QStringLiteral("RPM sweep"), Role{}, [] { return RPM_Form_Running; });
    gate_.Add_Registered_Tool(QStringLiteral("Prescaler search"),
                              Role{.Holds_Check = true, .Inside_Check = true, .Accepts_Stopped_Engine = true},
                              [] { return RPM_Scaler_Running; });
    gate_.Add_Registered_Tool(QStringLiteral("Injection-type detection"), Role{.Holds_Check = true},
                              [] { return Inject_Detect_Running; });
    gate_.Add_Registered_Tool(QStringLiteral("Automatic calibration"),
                              Role{.Outside_Check = false, .Holds_Check = true, .Inside_Check = true,
                                   .Accepts_Stopped_Engine = true},
                              [] { return ACB_Running != 0; });
    // The grid's marker checks its own panel.
    gate_.Add_Registered_Tool(QStringLiteral("RPM-dependence grid"), Role{}, [] { return true; });
    gate_registration_ = gate_.Register(QStringLiteral("Installer"));
}

Drova_Link_Wiring::~Drova_Link_Wiring()
{
    gate_registration_ = {};
    live_views_.clear();
    Bind_Config_Window(nullptr);
    Bind_Calibration_Window(nullptr);
    Bind_SET_Window(nullptr, nullptr, nullptr);
    Bind_OSC_Window(nullptr);
    Bind_Info_Windows(nullptr);
    Bind_Loader_Window(nullptr);
    // The driver unbinds the port's events as it goes.
    link_.reset();
    if (&Link_Host_Get() == &link_host_)
        Set_Link_Host(nullptr);
    if (&Live_Host() == &live_host_)
        Set_Live_Data_Host(nullptr);
    if (&Exchange_Host_Get() == &exchange_host_)
        Set_Exchange_Host(nullptr);
    if (&Frame_Host_Get() == &frame_host_)
        Set_Frame_Host(nullptr);
}

}  // namespace drova

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("installer/views/drova_hosts", Binding,
    drova::ECU_Controls_On);
