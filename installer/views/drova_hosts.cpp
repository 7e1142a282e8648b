#include "installer/views/drova_hosts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPalette>
#include <QProgressBar>
#include <QRegularExpression>

#include "config/acb_state.h"
#include "config/configuration_record.h"
#include "frame/frame_state.h"
#include "frame/views/text_apply.h"
#include "installer/drova_link_state.h"
#include "installer/main_window_texts.h"
#include "installer/views/drova_info_windows.h"
#include "link/colour_values.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/live_work_mode.h"
#include "link/protocol_families.h"
#include "link/views/port_search.h"
#include "platform/com_port.h"
#include "platform/views/vcl_controls.h"
#include "tools/inject_detect.h"
#include "tools/views/loader_window.h"
#include "tools/views/rpm_scaler_window.h"
#include "tools/views/rpm_window.h"

namespace drova {

namespace {

QWidget* Control(QWidget& window, const char* name)
{
    return window.findChild<QWidget*>(QLatin1String(name));
}

template <class T>
T* Control_As(QWidget& window, const char* name)
{
    return qobject_cast<T*>(Control(window, name));
}

void Set_Enabled(QWidget& window, const char* name, bool on)
{
    if (QWidget* control = Control(window, name))
        control->setEnabled(on);
}

void Set_Visible(QWidget& window, const char* name, bool on)
{
    if (QWidget* control = Control(window, name))
        control->setVisible(on);
}

QColor Neutral()
{
    return QApplication::palette().color(QPalette::Button);
}

void Paint(QWidget& window, const char* name, const QColor& colour, const QColor& font, const QString* text = nullptr)
{
    QWidget* control = Control(window, name);
    if (!control)
        return;
    if (auto* panel = qobject_cast<Panel_Control*>(control)) {
        panel->Set_Colour(colour);
    } else {
        QPalette p = control->palette();
        p.setColor(QPalette::Window, colour);
        control->setPalette(p);
        control->setAutoFillBackground(true);
    }
    QPalette p = control->palette();
    p.setColor(QPalette::WindowText, font);
    p.setColor(QPalette::ButtonText, font);
    control->setPalette(p);
    if (text) {
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(*text);
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(*text);
        // A long port name takes a smaller font rather than being cut.
        Fit_Caption_Font(control);
    }
}

QColor Colour(unsigned value)
{
    return Colour_From_Value(value);
}

// The gas-injector buttons of the main window, by their number.
QList<QPair<int, QWidget*>> Injector_Buttons(QWidget& window)
{
    static const QRegularExpression name(QStringLiteral("^Button_Gas_Inject(\\d)$"));
    QList<QPair<int, QWidget*>> buttons;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        const QRegularExpressionMatch m = name.match(child->objectName());
        if (m.hasMatch())
            buttons.append({m.captured(1).toInt(), child});
    }
    return buttons;
}

bool Is_Down(const QWidget* button)
{
    if (const auto* speed = qobject_cast<const Speed_Button*>(button))
        return speed->Down();
    const auto* push = qobject_cast<const QAbstractButton*>(button);
    return push && push->isChecked();
}

constexpr int Inject_Num_Not_Connected = 6;

}  // namespace

// --- enabling ----------------------------------------------------------------

void Enable_ECU_Controls(QWidget& window, bool on)
{
    for (const char* name : {"Label_Btn_Start", "Label_Virtual_RPM", "Image_CheckBox_Virtual_RPM",
                             "Image_CheckBox_Virtual_RPM_Check", "Panel_D_Offset", "Label_D_Offset", "UpDown_D_Offset",
                             "Panel_D_Angl", "Label_D_Angl", "UpDown_D_Angl", "Label_Btn_CLB_Default",
                             "Label_Btn_Pult_Gas", "Label_Btn_Pult_Petrol", "Label_Btn_Injection"})
        Set_Enabled(window, name, on);
    const bool acb_shown = on && ACB_Running;
    for (const char* name : {"Panel_Msg_Data", "Image_Wait_Time", "Gauge_ACB_Process"})
        Set_Visible(window, name, acb_shown);
    Gas_Inject_Enable(window, on);
}

void Enable_Config_Panel(QWidget& window, bool on)
{
    for (const char* name : {"ComboBox_Inject_Type", "ComboBox_Level_Type", "Panel_Inject_Num", "UpDown_Inject_Num"})
        Set_Enabled(window, name, on);
}

void Gas_Inject_Enable(QWidget& window, bool on)
{
    Set_Enabled(window, "Button_Gas_Inject_All", on);
    const int count = Configuration.Inject_Num;
    for (const auto& [number, button] : Injector_Buttons(window))
        if (number <= count)
            button->setEnabled(on);
}

void Show_Link_Status(QWidget& window)
{
    Status_Input in;
    in.Connected = ECU_Connected;
    in.Program_Name = Configuration.Program_Name;
    in.Program_Version = Configuration.Program_Version;
    in.Program_Date = Configuration.Program_Date;
    in.Work_Gas = Configuration.Work_Gas;
    in.Work_Petrol = Configuration.Work_Petrol;
    in.Work_Mode = Work_Mode;
    const Status_Texts texts = Status_Panel_Texts(in);
    const QColor lime = Colour(Colour_Value::Lime);
    const QColor blue = Colour(Colour_Value::Blue);
    const QColor black = QApplication::palette().color(QPalette::WindowText);
    if (ECU_Connected) {
        Paint(window, "Panel_ConnectStatus", lime, blue, &texts.Connect);
        Paint(window, "Panel_ProgramVersion", lime, blue, &texts.Version);
        Paint(window, "Panel_ProgramDate", lime, blue, &texts.Date);
        Paint(window, "Panel_WorkGasStatus", lime, black, &texts.Work_Gas);
        Paint(window, "Panel_WorkPetrolStatus", Colour(Colour_Value::Yellow), black, &texts.Work_Petrol);
        if (texts.Mode)
            if (auto* mode = Control_As<QLabel>(window, "Panel_ModeStatus"))
                mode->setText(*texts.Mode);
        return;
    }
    Paint(window, "Panel_ConnectStatus", Colour(Colour_Value::Red), Colour(Colour_Value::White), &texts.Connect);
    const QColor neutral = Neutral();
    const QString none;
    for (const char* name : {"Panel_ProgramVersion", "Panel_ProgramDate", "Panel_WorkGasStatus",
                             "Panel_WorkPetrolStatus", "Panel_ModeStatus"})
        Paint(window, name, neutral, black, &none);
}

// --- link --------------------------------------------------------------------

void Drova_Link_Host::Show_Port_Status(const Status_Look& look)
{
    port_look_ = look;
    Paint(window_, "Panel_PortStatus", Colour(look.Colour), Colour(look.Font_Colour), &look.Text);
}

void Drova_Link_Host::Show_Connect_Status(const Status_Look& /*look*/)
{
    // The whole status bar follows the state (Show_Link_Status).
    Show_Link_Status(window_);
}

void Drova_Link_Host::Show_Exchange_Colour(unsigned colour)
{
    Paint(window_, "Panel_ProtokolStatus", Colour(colour), Colour(Colour_Value::Blue));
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
    Enable_ECU_Controls(window_, true);
    if (Wizard_Running)
        Check_Stop();
    Show_Link_Status(window_);
    if (Map_Ctrl_Supported) {
        Enable_Config_Panel(window_, true);
    } else {
        // The workshop program serves this firmware: polling goes on, nothing else.
        Enable_ECU_Controls(window_, false);
        Enable_Config_Panel(window_, false);
        Open_Info_Window(Form_OLD_Version);
    }
    Set_Visible(window_, "Panel_ProtokolStatus", true);
    Set_Visible(window_, "Button_Select_ComPort", false);
}

void Drova_Link_Host::Show_Not_Connected()
{
    Set_Visible(window_, "Gauge_Transmit", false);
    if (Wizard_Running)
        Check_Connection_Lost();
    if (auto* inject_num = Control_As<Up_Down>(window_, "UpDown_Inject_Num"))
        inject_num->Set_Max(Inject_Num_Not_Connected);
    Enable_ECU_Controls(window_, false);
    Show_Link_Status(window_);
    Set_Visible(window_, "Panel_ProtokolStatus", false);
    Set_Visible(window_, "Button_Select_ComPort", true);
}

void Drova_Link_Host::Transfer_Broken()
{
    Set_Visible(window_, "Gauge_Transmit", false);
}

void Drova_Link_Host::Port_Search_Restart()
{
    Port_Search_On_Port_Lost();
}

void Drova_Link_Host::Port_Search_Close()
{
    Port_Search_On_Connected();
}

bool Drova_Link_Host::Port_Search_Active()
{
    return Port_Search_Running();
}

void Drova_Link_Host::Show_ECU_Identity()
{
    Show_Link_Status(window_);
}

// --- live data ---------------------------------------------------------------

Drova_Live_Host::Drova_Live_Host(QWidget& window, TTimer* timer_error, TTimer* timer_short_pulse,
                                 TTimer* timer_cut_off)
    : Tool_Windows_Live_Host(timer_error, timer_short_pulse, timer_cut_off), window_(window)
{
}

void Drova_Live_Host::Status_Panel_Show(unsigned colour, const QString& text)
{
    Status_Panel_Text(colour, text);
    Set_Visible(window_, "Panel_ErrorStatus", true);
}

void Drova_Live_Host::Status_Panel_Text(unsigned colour, const QString& text)
{
    Paint(window_, "Panel_ErrorStatus", Colour(colour), QApplication::palette().color(QPalette::WindowText), &text);
}

void Drova_Live_Host::Status_Panel_Hide()
{
    const QString none;
    Paint(window_, "Panel_ErrorStatus", Neutral(), QApplication::palette().color(QPalette::WindowText), &none);
    Set_Visible(window_, "Panel_ErrorStatus", false);
}

void Drova_Live_Host::Transfer_Gauge_Hide()
{
    Set_Visible(window_, "Gauge_Transmit", false);
}

void Drova_Live_Host::Gas_Fors_Enable(bool on)
{
    // An unsupported firmware's buttons stay disabled.
    Gas_Inject_Enable(window_, on && Map_Ctrl_Supported);
}

void Drova_Live_Host::ECU_Error_Lines(const QStringList& lines)
{
    if (Form_ERR)
        Form_ERR->Show_Lines(lines);
}

// --- exchange ----------------------------------------------------------------

void Drova_Exchange_Host::Transfer_Gauge_Progress(int step, bool done)
{
    auto* gauge = Control_As<QProgressBar>(window_, "Gauge_Transmit");
    if (!gauge)
        return;
    gauge->setValue(done ? gauge->maximum() : qBound(gauge->minimum(), step, gauge->maximum()));
}

void Drova_Exchange_Host::Error_Status_Visible(bool visible)
{
    Set_Visible(window_, "Panel_ErrorStatus", visible);
}

unsigned Drova_Exchange_Host::Gas_Fors_Buttons_Down()
{
    unsigned down = 0;
    for (const auto& [number, button] : Injector_Buttons(window_))
        if (number >= 1 && Is_Down(button))
            down |= 1U << (number - 1);
    return down;
}

// --- frame -------------------------------------------------------------------

void Drova_Frame_Host::Enable_Main_Window(bool on)
{
    window_.setEnabled(on);
}

bool Drova_Frame_Host::Main_Window_Enabled() const
{
    return window_.isEnabled();
}

// --- wiring ------------------------------------------------------------------

namespace {

template <class F, class... A>
auto Call_Or(const F& f, bool fallback, A&&... a)
{
    return f ? f(std::forward<A>(a)...) : fallback;
}

}  // namespace

Drova_Link_Wiring::Drova_Link_Wiring(QWidget& window, TComPort& port, const Link_Timing& timing, Live_Timers timers,
                                     Frame_Host* frame_host)
    : window_(window),
      link_(std::make_unique<Link_Driver>(port, timing)),
      link_host_(std::make_unique<Drova_Link_Host>(window)),
      live_host_(std::make_unique<Drova_Live_Host>(window, timers.Timer_Error, timers.Timer_Short_Pulse,
                                                   timers.Timer_Cut_Off)),
      exchange_host_(std::make_unique<Drova_Exchange_Host>(window)),
      gate_({.Running = [this] { return Wizard_Running && Call_Or(Check.Running, true); },
             .Advance_Wait = [this] { if (Check.Advance_Wait) Check.Advance_Wait(); },
             .Step_Waits = [this] { return Call_Or(Check.Step_Waits, false); },
             .Step = [this] { if (Check.Step) Check.Step(); },
             .Stopped_Engine_Accepted = [this] { return Call_Or(Check.Stopped_Engine_Accepted, false); },
             .Engine_Off_Failure = [this] { if (Check.Engine_Off_Failure) Check.Engine_Off_Failure(); }})
{
    if (!frame_host) {
        frame_host_ = std::make_unique<Drova_Frame_Host>(window);
        frame_host = frame_host_.get();
    }
    Set_Frame_Host(frame_host);
    Register_Protocol_Families(*link_);
    Set_Link_Host(link_host_.get());
    Set_Live_Data_Host(live_host_.get());
    Set_Exchange_Host(exchange_host_.get());
    link_->Bind_Events();
    Bind_Loader_Window(&window);  // the boot loader's frames (0xF1)
    Bind_Info_Windows(&window);

    // The tools' own steps after each answer, by their part in the installation check.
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
    gate_.Add_Registered_Tool(QStringLiteral("RPM-dependence grid"), Role{}, [] { return true; });
    gate_registration_ = gate_.Register(QStringLiteral("Installer"));
}

Drova_Link_Wiring::~Drova_Link_Wiring()
{
    gate_registration_ = {};
    Bind_Info_Windows(nullptr);
    Bind_Loader_Window(nullptr);
    // The driver unbinds the port's events as it goes.
    link_.reset();
    if (&Link_Host_Get() == link_host_.get())
        Set_Link_Host(nullptr);
    if (&Live_Host() == live_host_.get())
        Set_Live_Data_Host(nullptr);
    if (&Exchange_Host_Get() == exchange_host_.get())
        Set_Exchange_Host(nullptr);
    Set_Frame_Host(nullptr);
}

}  // namespace drova
