/*
 * Joins the page views, which the window holds as plain members, to the link, the timers and the
 * hosts. Pages() gathers their addresses into one Page_Views, which goes to the builder, the hosts
 * and the release alike. Link must be set before Create_Page_Timers, and the timers must exist
 * before Bind_Page_Units, because hosts keep a copy of Page_Views and would keep null timers.
 * Unbind_Page_Units takes the hosts off before it destroys them.
 */
#include "shell/views/pages_main_window.h"

#include "config/param_change.h"
#include "config/views/car_file_page_view.h"
#include "config/views/gen_cylinders.h"
#include "frame/frame_state.h"
#include "link/link_driver.h"
#include "platform/vcl_timer.h"
#include "shell/views/page_bindings.h"

Pages_Main_Window::Pages_Main_Window(QWidget* parent) : Program_Main_Window(parent) {}

Pages_Main_Window::~Pages_Main_Window()
{
    // The destructor's body runs before the members are destroyed, so the views are still alive
    // while the global pointers let go of them.
    Page_Set_Release(Pages());
}

Page_Views Pages_Main_Window::Pages() const
{
    // The cast lets a const method hand out writable views. The result is a snapshot: timers
    // created later do not appear in it.
    auto* self = const_cast<Pages_Main_Window*>(this);
    Page_Views views;
    views.Frame = &self->Frame;
    views.GEN = &self->GEN;
    views.CFG = &self->CFG;
    views.CLB = &self->CLB;
    views.OSC = &self->OSC;
    views.ACB = &self->ACB;
    views.ERR = &self->ERR;
    views.STG = &self->STG;
    views.ABOUT = &self->ABOUT;
    views.Timer_ACB_View = Timer_ACB_View;
    views.Timer_Led_Automat = Timer_Led_Automat;
    views.Timer_KnikPoint = Timer_KnikPoint;
    views.Timer_CFG_RPM_Tail = Timer_CFG_RPM_Tail;
    views.Timer_OSC_Record = Timer_OSC_Record;
    views.Timer_Error = Timer_Error;
    views.Timer_Short_Pulse = Timer_Short_Pulse;
    views.Timer_Cut_Off = Timer_Cut_Off;
    return views;
}

void Pages_Main_Window::Build_Pages(const Page_Sheets& sheets)
{
    Page_Set_Build(sheets, Pages());
}

void Pages_Main_Window::Create_Page_Timers(std::function<void()> show_automatic_calibration)
{
    Timer_Sending = Name_Timer(Link->Timer_Sending, "Timer_Sending");
    Timer_Connect = Name_Timer(Link->Timer_Connect, "Timer_Connect");
    Timer_Check_Tx = Name_Timer(Link->Timer_Check_Tx, "Timer_Check_Tx");
    Timer_Wait = Name_Timer(Link->Timer_Wait, "Timer_Wait");
    Param_Change_Create();
    // The :: names the global timers made by Param_Change_Create just above; without it each
    // member would be assigned to itself.
    Timer_Transmit_Now = ::Timer_Transmit_Now;
    Timer_Transmit_Save = ::Timer_Transmit_Save;
    // Pages() returns a copy, so timers written into it would be lost. A local struct collects
    // them and the members take them over below.
    Page_Views pages;
    Page_Timers_Create(this, pages, std::move(show_automatic_calibration));
    Timer_Error = pages.Timer_Error;
    Timer_ACB_View = pages.Timer_ACB_View;
    Timer_KnikPoint = pages.Timer_KnikPoint;
    Timer_Cut_Off = pages.Timer_Cut_Off;
    Timer_Short_Pulse = pages.Timer_Short_Pulse;
    Timer_Led_Automat = pages.Timer_Led_Automat;
    Timer_CFG_RPM_Tail = pages.Timer_CFG_RPM_Tail;
    Timer_OSC_Record = pages.Timer_OSC_Record;
}

std::unique_ptr<Pages_Link_Host> Pages_Main_Window::Make_Link_Host()
{
    return std::make_unique<Pages_Link_Host>(Pages());
}

std::unique_ptr<Pages_Live_Host> Pages_Main_Window::Make_Live_Host()
{
    return std::make_unique<Pages_Live_Host>(Pages());
}

void Pages_Main_Window::Bind_Page_Units()
{
    Link->Bind_Events();
    link_host_ = Make_Link_Host();
    live_host_ = Make_Live_Host();
    exchange_host_ = std::make_unique<Pages_Exchange_Host>(Pages());
    car_view_ = std::make_unique<Car_File_Page_View>(&CFG, &STG, &Frame, [this] { return Car_File_Dialog_Parent(); });
    // The tool windows and pages that follow every answer register their
    // own steps as they are bound.
    Bind_Hosts(true);
}

void Pages_Main_Window::Unbind_Page_Units()
{
    // Must come first: Bind_Hosts passes the raw host pointers, which would be null after the
    // resets below.
    Bind_Hosts(false);
    // The driver unbinds the port's events as it goes.
    delete Link;
    Link = nullptr;
    link_host_.reset();
    live_host_.reset();
    exchange_host_.reset();
    car_view_.reset();
}

void Pages_Main_Window::Bind_Hosts(bool on)
{
    Bind_Pages(on, *this, Pages(), {link_host_.get(), live_host_.get(), exchange_host_.get(), car_view_.get()},
               [] { Reread_Wanted = true; });
    Bind_Own_Units(on);
    if (!on)
        GEN_Cylinders_Free();  // the rows are children of this window's General page
}
