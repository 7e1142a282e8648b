// The main window's link: one Link_Driver on the window's port, whose timers
// are the window's link timers; the hosts through which the link and the live
// data show on the window; the hooks of the frame and the car files that the
// link units fill.
#include "frame/workshop/main_window_link.h"

#include <QCheckBox>
#include <QTabWidget>

#include "config/config_file_hooks.h"
#include "config/param_change.h"
#include "frame/frame_neighbours.h"
#include "frame/main_controls.h"
#include "frame/workshop/main_window.h"
#include "frame/workshop/workshop_link_host.h"
#include "link/frame_buffers.h"
#include "link/identification.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/live_work_mode.h"
#include "link/status_messages.h"
#include "platform/com_port.h"

Main_Window_Link Link_Hooks;

namespace {

// Bound below as Reset_Unit_States, so the frame can clear the link's flags without knowing the
// link units.
void Reset_Link_Flags()
{
    Wizard_Open = false;
    Read_All_Data = false;
    Loader_Mode = false;
    Port_Searching = false;
    Connect_Error_Shown = false;
}

// These hooks capture nothing of the window, which is why Unbind_Link_Units can leave them bound.
void Bind_Live_Data_Hooks()
{
    Frame_Hooks.Reset_Unit_States = Reset_Link_Flags;
    Frame_Hooks.Msg_Queue_Create = [] { Msg_Queue = ZelmarMSG_Class{}; };
    Frame_Hooks.Show_Work_Mode = [] { Show_Work_Mode(); };
    Frame_Hooks.Receiv_Work_Data = [] { Receiv_Work_Data(); };
    Frame_Hooks.Show_Level_Mode = [] { Show_Level_Mode(); };
    // Only the low eight bits are kept: 0x101 would be stored as 0x01.
    Frame_Hooks.Msg_Queue_Set_Flags = [](int flags) { Msg_Queue.Flags = static_cast<std::uint8_t>(flags); };
    Frame_Hooks.Clear_Pulse_Samples = [] { Clear_Pulse_Samples(); };
    Frame_Hooks.Engine_Running = [] { return Engine_Running; };
    Frame_Hooks.Force_Work_Mode_Redraw = [] { Work_Mode_Shown = 0; };
    Frame_Hooks.Level_Mode = [] { return static_cast<int>(Level_Mode[1]); };
    // The check box is looked up on each call; without one the simulator counts as not running.
    Frame_Hooks.Simulator_Running = [] {
        const auto* box = Main_Control_As<QCheckBox>(QStringLiteral("CheckBox_Sim"));
        return box && box->isChecked();
    };
}

// Active_Page and Window_Enabled hold a reference to the window, so they must be cleared before it
// goes; Unbind_Link_Units does that.
void Bind_Car_File_Hooks(TForm_ZelmarGAS& window)
{
    CAR_Neighbours.Parse_ECU_Version = [] { Parse_ECU_Version(); };
    CAR_Neighbours.Show_Work_Hours = [] { Show_Work_Hours(); };
    CAR_Neighbours.Sent_Class = [] { return Sent_Buf[0]; };
    CAR_Neighbours.Active_Page = [&window] { return window.PageControl_ZelmarGAS->currentIndex(); };
    PRM_Neighbours.Window_Enabled = [&window] { return window.isEnabled(); };
}

}  // namespace

// Link and ComPort must exist before this is called, as both are used without a test.
// Unbind_Link_Units is the counterpart.
void TForm_ZelmarGAS::Bind_Link_Units()
{
    Link->Bind_Events();
    // The entry is tested at each error, not now, so ComPortError may be bound later or not at
    // all.
    ComPort->OnError = [](QObject*, TComErrors errors) {
        if (Link_Hooks.ComPortError)
            Link_Hooks.ComPortError(errors);
    };
    // The window owns both hosts; the link and live-data units are handed plain pointers, so the
    // hosts must stay alive as long as they are set there.
    link_host_ = std::make_unique<Workshop_Link_Host>(*this);
    live_host_ = std::make_unique<Workshop_Live_Host>(*this);
    Set_Link_Host(link_host_.get());
    Set_Live_Data_Host(live_host_.get());
    Bind_Live_Data_Hooks();
    Bind_Car_File_Hooks(*this);
}

void TForm_ZelmarGAS::Unbind_Link_Units()
{
    if (ComPort)
        ComPort->OnError = nullptr;
    // Withdrawn only if it is still this window's host, so one that another window has set since
    // then stays in place.
    if (&Link_Host_Get() == link_host_.get())
        Set_Link_Host(nullptr);
    if (&Live_Host() == live_host_.get())
        Set_Live_Data_Host(nullptr);
    CAR_Neighbours.Active_Page = nullptr;
    PRM_Neighbours.Window_Enabled = nullptr;
    // The driver unbinds the port's events as it goes.
    delete Link;
    // Code that tests Link must not find the deleted driver.
    Link = nullptr;
    // The hosts go last, once they are withdrawn and the driver that works with them is deleted.
    link_host_.reset();
    live_host_.reset();
}
