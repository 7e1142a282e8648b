// The main window's link: one Link_Driver on the window's port, whose timers
// are the window's link timers, and the hosts through which the link, the
// live data, the exchange and the car files show on the window (bound with
// the neighbour steps in main_window_bindings.cpp).

#include "config/acb_script.h"
#include "frame/waiting_hooks.h"
#include "workshop/main_window.h"
#include "workshop/workshop_car_view.h"
#include "workshop/workshop_exchange_host.h"
#include "workshop/workshop_link_host.h"
#include "link/link_driver.h"
#include "platform/com_port.h"
#include "frame/run_hook.h"
#include "platform/views/vcl_controls.h"

void TForm_ZelmarGAS::Bind_Link_Units()
{
    Link->Bind_Events();
    link_host_ = std::make_unique<Workshop_Link_Host>(*this);
    live_host_ = std::make_unique<Workshop_Live_Host>(*this);
    exchange_host_ = std::make_unique<Workshop_Exchange_Host>(*this);
    car_view_ = std::make_unique<Workshop_Car_View>(*this);
    Bind_Neighbours(true);
    // One registration for the tool windows that are not built yet (the
    // oscilloscope, RPM sweep, prescaler search,
    // injection-type detection, the RPM grid's work point): each takes its
    // step through its hook, in this order, until it registers its own.
    tool_ticks_ = Register_Reply_Tick(QStringLiteral("Workshop tool windows"), [this] {
        // Counts exchanges, not time: each running view takes one step per reply.
        if (OSC.Button_OSC_StartStop && OSC.Button_OSC_StartStop->Down())
            Run_Hook(Waiting_Hooks.OSC_Add_Sample_Draw);
        if (ACB_Running)
            ACB_Timer_Tick();
        Run_Hook(Waiting_Hooks.RPM_Sweep_Tick);
        Run_Hook(Waiting_Hooks.RPM_Scaler_Tick);
        Run_Hook(Waiting_Hooks.Inject_Detect_Tick);
        if (CFG.Panel_CFG_Depend && CFG.Panel_CFG_Depend->isVisible())
            Run_Hook(Waiting_Hooks.RPM_Depend_Show_Work_Point);
    });
}

void TForm_ZelmarGAS::Unbind_Link_Units()
{
    Bind_Neighbours(false);
    tool_ticks_.Reset();
    // The driver unbinds the port's events as it goes.
    delete Link;
    Link = nullptr;
    link_host_.reset();
    live_host_.reset();
    exchange_host_.reset();
    car_view_.reset();
}
