#pragma once
// What the shared link shows on the installer's main window: the status bar,
// the connected and not-connected states of its controls and the old-version
// rule (a firmware outside the installer's bands is the workshop program's:
// it connects and is polled, but its controls stay disabled and the notice
// says so), the live data's and the transfers' parts of the window, and the
// window's enabled state.
//
// Drova_Link_Wiring makes and binds all of it for the main window's life:
// the link driver on the window's port with the three frame families (chain,
// script and boot loader), the hosts, the small windows and the per-reply
// step gate; everything is unbound when it goes.

#include <QString>
#include <memory>
#include <vector>

#include "shell/views/program_main_window.h"
#include "link/link_host.h"
#include "link/views/port_search.h"
#include "link/link_timing.h"
#include "link/reply_step_gate.h"
#include "tools/views/loader_exchange_host.h"
#include "shell/views/tool_windows_live_host.h"

class Link_Driver;
class TComPort;
class TForm_DrovaGAS;
class TTimer;

namespace drova {

// The status bar by the port, the connection and the identified ECU.
void Show_Link_Status(TForm_DrovaGAS& window);
// The installer's body of the main window's ECU controls: the Start,
// Default, switch-panel and Injection buttons and the panels' controls;
// the values panel, wait dial and run gauge only while on and an automatic
// calibration runs. A locked ECU (the password not given) keeps what it
// locks off whatever on says.
void Enable_ECU_Controls(TForm_DrovaGAS& window, bool on);

class Drova_Link_Host : public Port_Search_Link_Host {
public:
    explicit Drova_Link_Host(TForm_DrovaGAS& window) : window_(window) {}

    void Show_Port_Status(const Status_Look& look) override;
    void Show_Connect_Status(const Status_Look& look) override;
    void Show_Exchange_Colour(unsigned colour) override;
    void Show_Connection(bool connected) override;
    void Transfer_Broken() override;
    void Show_ECU_Identity() override;
    // Of the gates, the installer's window follows the ECU password's (the
    // record is read, and a locked ECU locks the window) and the injector
    // count's maximum.
    void Show_Firmware_Gates(const Firmware_Gates& gates) override;

    // The connection went while the installation check ran: its message
    // panel tells it, and what it forced is owed petrol.
    virtual void Check_Connection_Lost();
    // The ECU connected while the check ran: the check stops.
    virtual void Check_Stop();

private:
    void Show_Connected();
    void Show_Not_Connected();

    TForm_DrovaGAS& window_;
};

class Drova_Live_Host : public Tool_Windows_Live_Host {
public:
    Drova_Live_Host(TForm_DrovaGAS& window, TTimer* timer_error, TTimer* timer_short_pulse, TTimer* timer_cut_off);

    void Status_Panel_Show(unsigned colour, const QString& text) override;
    void Status_Panel_Text(unsigned colour, const QString& text) override;
    void Status_Panel_Hide() override;
    void Transfer_Gauge_Hide() override;
    void Gas_Fors_Enable(bool on) override;
    void ECU_Error_Lines(const QStringList& lines) override;
    // The installation check follows the ECU's data-saved report (the short
    // configuration shows the saved values) and takes the injection-type
    // detection's result (or its lack) while it waits for it.
    void Data_Saved() override;
    void Inject_Detect_Show(Inject_Detect_Kind kind) override;
    bool Inject_Detect_No_Result() override;

    // The live display: the work-mode panel, the forcing buttons by the
    // cylinders on gas, the switch panel's LEDs as the configuration
    // window's level LEDs switch them, and the display after each answer.
    void Work_Mode_Panel(const QString& text, unsigned colour) override;
    void Gas_Fors_Set_All(bool down) override;
    void Gas_Fors_Buttons(const std::array<bool, 8>& flags, int count) override;
    void Gas_Fors_Any_Down() override;
    void Level_Leds(const Level_Led_State& state) override;
    void Show_Live_Data() override;
    // The check's automatic calibration: its samples, and a stalled engine;
    // a stall while the check offers the RPM setting.
    void Engine_Status(bool running) override;
    bool ACB_Running() override;
    void ACB_Engine(bool running) override;
    void ACB_Petrol_Mean(int petrol_time_avg) override;
    // The configuration window's level LEDs: the automatic mode's blink, the
    // live level, the level-type panel.
    void Automat_Blink(bool on) override;
    void Level_Leds_Show() override;
    void Level_Sensor_Show() override;

private:
    TForm_DrovaGAS& window_;
};

// The loader window after its prelude is the shared host's.
class Drova_Exchange_Host : public Loader_Exchange_Host {
public:
    explicit Drova_Exchange_Host(TForm_DrovaGAS& window) : window_(window) {}

    void Transfer_Gauge_Progress(int step, bool done) override;
    void Error_Status_Visible(bool visible) override;
    unsigned Gas_Fors_Buttons_Down() override;
    // The calibration window's Map is down: the maps are read after every
    // live answer while it is.
    bool Map_View_Shown() override;
    // The check's automatic calibration goes on after its writes; the
    // check's give-back learns whether its write went out.
    bool ACB_Stopping() override;
    void ACB_Resume_After_Transfer(bool written) override;

private:
    TForm_DrovaGAS& window_;
};

// The frame host as far as the shared units ask it of the installer: where
// the window stands and whether it takes input (the step gate and the edits).
class Drova_Frame_Host : public Program_Frame_Host {
public:
    explicit Drova_Frame_Host(TForm_DrovaGAS& window);

    void Set_Window_Position() override;
    // One main window without pages: its page is the first, and none of the
    // views the shared units ask about is ever in front of it (the
    // configuration and calibration have windows of their own).
    int Active_Page() const override { return 0; }
    // A locked ECU: the diagram's and configuration's panels, Start and the
    // button column but Password and About (the password can still be given)
    // and the forcing buttons are off; whatever was forced goes to petrol.
    void Apply_Access_Lock(bool access) override;
    // The language's font on every window of the program; the main window's
    // captions in the language.
    void Lang_Apply_Fonts() override;
    void Lang_Apply() override;

private:
    TForm_DrovaGAS& window_;
};

// The main window's timers the live data uses (any may be null).
struct Live_Timers {
    TTimer* Timer_Error = nullptr;
    TTimer* Timer_Short_Pulse = nullptr;
    TTimer* Timer_Cut_Off = nullptr;
};

// Everything the installer's main window binds into the shared link, for the
// window's life: made once its controls and timers exist, gone before them.
class Drova_Link_Wiring {
public:
    Drova_Link_Wiring(TForm_DrovaGAS& window, TComPort& port, const Link_Timing& timing, Live_Timers timers);
    ~Drova_Link_Wiring();
    Drova_Link_Wiring(const Drova_Link_Wiring&) = delete;
    Drova_Link_Wiring& operator=(const Drova_Link_Wiring&) = delete;

    Link_Driver& Link() { return *link_; }
    Drova_Link_Host& Link_Host() { return link_host_; }
    Reply_Step_Gate& Gate() { return gate_; }
    // The installation check's steps in the gate; empty until the check fills them.
    Reply_Step_Gate::Check_Steps Check;

private:
    std::unique_ptr<Link_Driver> link_;
    Drova_Link_Host link_host_;
    Drova_Live_Host live_host_;
    Drova_Exchange_Host exchange_host_;
    Drova_Frame_Host frame_host_;
    Reply_Step_Gate gate_;
    Reply_Step_Gate::Registration gate_registration_;
    // The live display, samplers and tool windows on the live record.
    std::vector<Reply_Tick_List::Registration> live_views_;
};

}  // namespace drova
