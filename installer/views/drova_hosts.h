#pragma once
// What the shared link shows on the installer's main window: the status bar,
// the controls that need a connected ECU and the old-version rule (a firmware
// outside the installer's bands is the workshop program's: it connects and is
// polled, but its controls stay disabled and the notice says so), the live
// data's and the transfers' parts of the window, and the window's enabled
// state. Controls are found by their names on the main window, so a control
// the window lacks is left out.
//
// Drova_Link_Wiring makes all of it for the main window's life: the link
// driver on the window's port with the three frame families, the hosts, the
// small windows and the per-reply step gate; everything goes with it.

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

#include "frame/frame_host.h"
#include "link/exchange_host.h"
#include "link/link_host.h"
#include "link/link_timing.h"
#include "link/reply_step_gate.h"
#include "tools/views/tool_windows_live_host.h"

class Link_Driver;
class QWidget;
class TComPort;
class TTimer;

namespace drova {

// The installer's bodies of the main window's enabling steps.
// The controls that need an ECU; Panel_Msg_Data, Image_Wait_Time and
// Gauge_ACB_Process are shown only while on and an automatic calibration runs.
void Enable_ECU_Controls(QWidget& window, bool on);
// The injection type, level type and injector count.
void Enable_Config_Panel(QWidget& window, bool on);
// Button_Gas_Inject_All and the gas-injector buttons of the engine's cylinders.
void Gas_Inject_Enable(QWidget& window, bool on);
// The status bar by the port, the connection and the identified ECU.
void Show_Link_Status(QWidget& window);

class Drova_Link_Host : public Link_Host {
public:
    explicit Drova_Link_Host(QWidget& window) : window_(window) {}

    void Show_Port_Status(const Status_Look& look) override;
    void Show_Connect_Status(const Status_Look& look) override;
    void Show_Exchange_Colour(unsigned colour) override;
    void Show_Connection(bool connected) override;
    void Transfer_Broken() override;
    void Port_Search_Restart() override;
    void Port_Search_Close() override;
    bool Port_Search_Active() override;
    void Show_ECU_Identity() override;

    // The connection went while the installation check ran: its message
    // panel tells it (the check's own view; nothing until it is built).
    virtual void Check_Connection_Lost() {}
    // The ECU connected while the check ran: the check stops.
    virtual void Check_Stop() {}

private:
    void Show_Connected();
    void Show_Not_Connected();

    QWidget& window_;
    Status_Look port_look_;
};

class Drova_Live_Host : public Tool_Windows_Live_Host {
public:
    Drova_Live_Host(QWidget& window, TTimer* timer_error, TTimer* timer_short_pulse, TTimer* timer_cut_off);

    void Status_Panel_Show(unsigned colour, const QString& text) override;
    void Status_Panel_Text(unsigned colour, const QString& text) override;
    void Status_Panel_Hide() override;
    int Page_Shown() override { return -1; }  // the installer has no pages
    void Transfer_Gauge_Hide() override;
    void Gas_Fors_Enable(bool on) override;
    void ECU_Error_Lines(const QStringList& lines) override;

private:
    QWidget& window_;
};

class Drova_Exchange_Host : public Exchange_Host {
public:
    explicit Drova_Exchange_Host(QWidget& window) : window_(window) {}

    void Transfer_Gauge_Progress(int step, bool done) override;
    void Error_Status_Visible(bool visible) override;
    unsigned Gas_Fors_Buttons_Down() override;

private:
    QWidget& window_;
};

// The link's part of the frame host: the window's enabled state (the step
// gate and the edits ask it).
class Drova_Frame_Host : public Frame_Host {
public:
    explicit Drova_Frame_Host(QWidget& window) : window_(window) {}

    void Enable_Main_Window(bool on) override;
    bool Main_Window_Enabled() const override;

private:
    QWidget& window_;
};

// The main window's timers the live data uses (any may be null).
struct Live_Timers {
    TTimer* Timer_Error = nullptr;
    TTimer* Timer_Short_Pulse = nullptr;
    TTimer* Timer_Cut_Off = nullptr;
};

// Everything the installer's main window binds into the shared link, for the
// window's life: made in its start-up (after its controls), gone before them.
class Drova_Link_Wiring {
public:
    // frame_host: the window's own (deriving from Drova_Frame_Host); null
    // binds a Drova_Frame_Host for the window.
    Drova_Link_Wiring(QWidget& window, TComPort& port, const Link_Timing& timing, Live_Timers timers,
                      Frame_Host* frame_host = nullptr);
    ~Drova_Link_Wiring();
    Drova_Link_Wiring(const Drova_Link_Wiring&) = delete;
    Drova_Link_Wiring& operator=(const Drova_Link_Wiring&) = delete;

    Link_Driver& Link() { return *link_; }
    Drova_Link_Host& Link_Host() { return *link_host_; }
    Reply_Step_Gate& Gate() { return gate_; }
    // The installation check's steps in the gate; empty until the check fills them.
    Reply_Step_Gate::Check_Steps Check;

private:
    QWidget& window_;
    std::unique_ptr<Link_Driver> link_;
    std::unique_ptr<Drova_Link_Host> link_host_;
    std::unique_ptr<Drova_Live_Host> live_host_;
    std::unique_ptr<Drova_Exchange_Host> exchange_host_;
    std::unique_ptr<Drova_Frame_Host> frame_host_;
    Reply_Step_Gate gate_;
    Reply_Step_Gate::Registration gate_registration_;
};

}  // namespace drova
