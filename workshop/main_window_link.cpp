// The main window's link: one Link_Driver on the window's port, whose timers
// are the window's link timers, and the hosts through which the link, the
// live data, the exchange and the car files show on the window (bound with
// the neighbour steps in main_window_bindings.cpp).

#include "workshop/main_window.h"

#include "link/link_state.h"
#include "workshop/wizard_window.h"
#include "config/views/car_file_page_view.h"
#include "workshop/workshop_exchange_host.h"
#include "workshop/workshop_link_host.h"
#include "link/link_driver.h"
#include "platform/com_port.h"

void TForm_ZelmarGAS::Bind_Link_Units()
{
    Link->Bind_Events();
    link_host_ = std::make_unique<Workshop_Link_Host>(*this);
    live_host_ = std::make_unique<Workshop_Live_Host>(*this);
    exchange_host_ = std::make_unique<Workshop_Exchange_Host>(*this);
    // While the wizard is open the main window is disabled: the overwrite question is the wizard's.
    car_view_ = std::make_unique<Car_File_Page_View>(&CFG, &STG, &Frame, [this]() -> QWidget* {
        return Wizard_Open && Form_ZK_Input ? static_cast<QWidget*>(Form_ZK_Input) : this;
    });
    // The tool windows and pages that follow every answer register their
    // own steps as they are bound (main_window_bindings.cpp).
    Bind_Neighbours(true);
}

void TForm_ZelmarGAS::Unbind_Link_Units()
{
    Bind_Neighbours(false);
    // The driver unbinds the port's events as it goes.
    delete Link;
    Link = nullptr;
    link_host_.reset();
    live_host_.reset();
    exchange_host_.reset();
    car_view_.reset();
}
