// The main window's link: one Link_Driver on the window's port, whose timers
// are the window's link timers, and the hosts through which the link, the
// live data, the exchange and the car files show on the window (bound with
// the neighbour steps in main_window_bindings.cpp).

#include "workshop/main_window.h"

#include "link/link_state.h"
#include "workshop/wizard_window.h"
#include "config/views/car_file_page_view.h"
#include "workshop/workshop_link_host.h"
#include "link/link_driver.h"
#include "platform/com_port.h"

Page_Views TForm_ZelmarGAS::Page_Views_Of() const
{
    Page_Views views;
    views.Frame = const_cast<Frame_View*>(&Frame);
    views.GEN = const_cast<Gen_View*>(&GEN);
    views.CFG = const_cast<Cfg_View*>(&CFG);
    views.CLB = const_cast<Clb_View*>(&CLB);
    views.OSC = const_cast<Osc_View*>(&OSC);
    views.ACB = const_cast<Acb_View*>(&ACB);
    views.ERR = const_cast<Err_View*>(&ERR);
    views.STG = const_cast<Stg_View*>(&STG);
    views.ABOUT = const_cast<About_View*>(&ABOUT);
    views.Timer_ACB_View = Timer_ACB_View;
    views.Timer_Led_Automat = Timer_Led_Automat;
    views.Timer_KnikPoint = Timer_KnikPoint;
    views.Timer_OSC_Record = Timer_OSC_Record;
    views.Timer_Error = Timer_Error;
    views.Timer_Short_Pulse = Timer_Short_Pulse;
    views.Timer_Cut_Off = Timer_Cut_Off;
    return views;
}

void TForm_ZelmarGAS::Bind_Link_Units()
{
    Link->Bind_Events();
    const Page_Views views = Page_Views_Of();
    link_host_ = std::make_unique<Workshop_Link_Host>(*this, views);
    live_host_ = std::make_unique<Workshop_Live_Host>(views);
    exchange_host_ = std::make_unique<Pages_Exchange_Host>(views);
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
