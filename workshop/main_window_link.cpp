// The main window's link: one Link_Driver on the window's port, whose timers
// are the window's link timers, and the hosts through which the link, the
// live data, the exchange and the car files show on the window (bound with
// the neighbour steps in main_window_bindings.cpp).
#include "workshop/main_window_link.h"

#include "workshop/main_window.h"
#include "workshop/workshop_car_view.h"
#include "workshop/workshop_exchange_host.h"
#include "workshop/workshop_link_host.h"
#include "link/link_driver.h"
#include "platform/com_port.h"

Main_Window_Link Link_Hooks;

void TForm_ZelmarGAS::Bind_Link_Units()
{
    Link->Bind_Events();
    ComPort->OnError = [](QObject*, TComErrors errors) {
        if (Link_Hooks.ComPortError)
            Link_Hooks.ComPortError(errors);
    };
    link_host_ = std::make_unique<Workshop_Link_Host>(*this);
    live_host_ = std::make_unique<Workshop_Live_Host>(*this);
    exchange_host_ = std::make_unique<Workshop_Exchange_Host>(*this);
    car_view_ = std::make_unique<Workshop_Car_View>(*this);
    Bind_Neighbours(true);
}

void TForm_ZelmarGAS::Unbind_Link_Units()
{
    if (ComPort)
        ComPort->OnError = nullptr;
    Bind_Neighbours(false);
    // The driver unbinds the port's events as it goes.
    delete Link;
    Link = nullptr;
    link_host_.reset();
    live_host_.reset();
    exchange_host_.reset();
    car_view_.reset();
}
