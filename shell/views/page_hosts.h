#pragma once
// The hosts through which the link, the live data and the exchange show on
// a window that holds the shared pages (General to About and the frame
// strip): what a connection, a transfer or an answer does to those pages is
// the same in every such window. A program's window derives from them and
// adds its own windows (the workshop's wizard and simulator).

#include "link/link_host.h"
#include "link/views/port_search.h"
#include "shell/views/tool_windows_live_host.h"
#include "tools/views/loader_exchange_host.h"

struct About_View;
struct Acb_View;
struct Cfg_View;
struct Clb_View;
struct Err_View;
struct Frame_View;
struct Gen_View;
struct Osc_View;
struct Stg_View;
class TTimer;

// The shared pages of one window and the timers their hosts drive.
struct Page_Views {
    Frame_View* Frame = nullptr;
    Gen_View* GEN = nullptr;
    Cfg_View* CFG = nullptr;
    Clb_View* CLB = nullptr;
    Osc_View* OSC = nullptr;
    Acb_View* ACB = nullptr;
    Err_View* ERR = nullptr;
    Stg_View* STG = nullptr;
    About_View* ABOUT = nullptr;
    // The calibration's animated transfer goes back to its page on this tick.
    TTimer* Timer_ACB_View = nullptr;
    TTimer* Timer_Led_Automat = nullptr;
    TTimer* Timer_KnikPoint = nullptr;
    TTimer* Timer_CFG_RPM_Tail = nullptr;
    TTimer* Timer_OSC_Record = nullptr;
    TTimer* Timer_Error = nullptr;
    TTimer* Timer_Short_Pulse = nullptr;
    TTimer* Timer_Cut_Off = nullptr;
};

// Enables or disables the page controls that need a connected ECU (looked up
// in the bound window), then the gas-forcing buttons by the same flag.
void Pages_Enable_ECU_Controls(bool on);

class Pages_Link_Host : public Port_Search_Link_Host {
public:
    explicit Pages_Link_Host(const Page_Views& views) : views_(views) {}

    void Show_Port_Status(const Status_Look& look) override;
    void Show_Connect_Status(const Status_Look& look) override;
    void Show_Exchange_Colour(unsigned colour) override;
    void Show_Service_Frame(Service_Frame which, int count, const QString& hex) override;
    void Show_Service_Indicator(Service_Indicator which, unsigned colour) override;
    void Show_Connection(bool connected) override;
    void Transfer_Broken() override;
    void Show_ECU_Identity() override;
    void Show_Firmware_Gates(const Firmware_Gates& gates) override;

protected:
    // A real ECU replaces a simulated one: the window's simulator, if it has one, closes.
    virtual void Simulator_Close() {}
    // The window's controls that need the ECU.
    virtual void Enable_ECU_Controls(bool on) { Pages_Enable_ECU_Controls(on); }

    const Page_Views& Views() const { return views_; }

private:
    void Show_Connected();
    void Show_Disconnected();

    Page_Views views_;
};

// The live data's host of the pages: the blinking of the automatic-mode LEDs,
// the General page's cylinder rows, the Configuration page's level panels and
// the automatic calibration's run, with the tool windows both programs have.
class Pages_Live_Host : public Tool_Windows_Live_Host {
public:
    explicit Pages_Live_Host(const Page_Views& views);

    void Automat_Blink(bool on) override;
    void GEN_Cylinders_Show(bool preheating) override;
    void Level_Sensor_Show() override;
    void Level_Leds_Show() override;
    void Level_Leds(const Level_Led_State& state) override;
    // Button_ACB_StartStop: down while the user wants a run; the engine
    // enables it or stops the run; its page's live row; the run's samples.
    bool ACB_Running() override;
    void ACB_Engine(bool running) override;
    void ACB_Petrol_Mean(int petrol_time_avg) override;

private:
    TTimer* led_automat_ = nullptr;
};

// What the request chain and the exchange scripts show on the pages: the
// transfer gauge and the status panel around a write, the reply delay after a
// broken one, the AutoCalibration tab after an injection-mode change, and the
// map view and gas-forcing buttons they read; the loader window after its prelude.
class Pages_Exchange_Host : public Loader_Exchange_Host {
public:
    explicit Pages_Exchange_Host(const Page_Views& views) : views_(views) {}

    void Transfer_Gauge_Progress(int step, bool done) override;
    void Error_Status_Visible(bool visible) override;
    void Reply_Delay_Position(int position) override;
    void ACB_Inject_Mode_Shown(bool mono) override;
    bool Map_View_Shown() override;
    unsigned Gas_Fors_Buttons_Down() override;

    // The automatic calibration's stop program runs; a run goes on after a transfer.
    bool ACB_Stopping() override;
    void ACB_Resume_After_Transfer(bool written) override;

private:
    Page_Views views_;
};
