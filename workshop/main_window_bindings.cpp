// Everything the workshop's main window binds into the shared units: the hosts
// through which the link, the live data, the exchange and the car files show
// on it, and each neighbour step whose owner exists. The same list unbinds.
#include "workshop/main_window.h"

#include <QCheckBox>
#include <QTabWidget>
#include <utility>

#include "config/config_file_hooks.h"
#include "config/views/configuration_page.h"
#include "config/configuration_view.h"
#include "config/extended_params_keys.h"
#include "config/views/gen_cylinders.h"
#include "config/param_change.h"
#include "frame/frame_neighbours.h"
#include "frame/views/main_controls.h"
#include "workshop/workshop_car_view.h"
#include "workshop/workshop_exchange_host.h"
#include "workshop/workshop_link_host.h"
#include "link/firmware_gates.h"
#include "link/views/firmware_gates_view.h"
#include "link/chain_writes.h"
#include "link/exchange_host.h"
#include "link/frame_buffers.h"
#include "link/identification.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/live_work_mode.h"
#include "link/views/param_controls.h"
#include "link/status_messages.h"

namespace {

template <class Slot, class Step>
void Bind(Slot& slot, bool on, Step step)
{
    slot = on ? Slot(std::move(step)) : Slot();
}

template <class Host>
void Bind_Host(bool on, Host* mine, const Host* bound, void (*set)(Host*))
{
    if (on)
        set(mine);
    else if (bound == mine)
        set(nullptr);
}

// The configuration logic reaches the Configuration page through this; it
// looks the page up when called, so it holds no state of the window.
Configuration_Page& Workshop_Configuration_Page()
{
    static Configuration_Page page;
    return page;
}

bool Sim_Box_Checked()
{
    const auto* box = Main_Control_As<QCheckBox>(QStringLiteral("CheckBox_Sim"));
    return box && box->isChecked();
}

}  // namespace

void TForm_ZelmarGAS::Bind_Neighbours(bool on)
{
    Bind_Host<Link_Host>(on, link_host_.get(), &Link_Host_Get(), Set_Link_Host);
    Bind_Host<Live_Data_Host>(on, live_host_.get(), &Live_Host(), Set_Live_Data_Host);
    Bind_Host<Exchange_Host>(on, exchange_host_.get(), &Exchange_Host_Get(), Set_Exchange_Host);
    Bind_Host<Car_File_View>(on, car_view_.get(), CAR_View(), Car_File_Set_View);
    Bind_Host<Configuration_View>(on, &Workshop_Configuration_Page(), CFG_View(), Configuration_Set_View);

    Bind(Frame_Hooks.Reset_Unit_States, on, Link_State_Reset);
    Bind(Frame_Hooks.Msg_Queue_Create, on, [] { Msg_Queue = ZelmarMSG_Class{}; });
    Bind(Frame_Hooks.Show_Work_Mode, on, [] { Show_Work_Mode(); });
    Bind(Frame_Hooks.Receiv_Work_Data, on, [] { Receiv_Work_Data(); });
    Bind(Frame_Hooks.Show_Level_Mode, on, [] { Show_Level_Mode(); });
    Bind(Frame_Hooks.Msg_Queue_Set_Flags, on, [](int flags) { Msg_Queue.Flags = static_cast<std::uint8_t>(flags); });
    Bind(Frame_Hooks.Clear_Pulse_Samples, on, [] { Clear_Pulse_Samples(); });
    Bind(Frame_Hooks.Engine_Running, on, [] { return Engine_Running; });
    Bind(Frame_Hooks.Force_Work_Mode_Redraw, on, [] { Work_Mode_Shown = 0; });
    Bind(Frame_Hooks.Level_Mode, on, [] { return static_cast<int>(Level_Mode[1]); });
    Bind(Frame_Hooks.Simulator_Running, on, Sim_Box_Checked);
    Bind(Frame_Hooks.GEN_Cylinders_Build, on, GEN_Cylinders_Build);
    Bind(GEN_Cylinders_Hooks.Maximised_Height, on, [this] { return isMaximized() ? height() : 0; });
    // Until the page's full show is bound here, its cylinder-count step:
    // rows follow a count that came from a file or the ECU.
    Bind(CFG_Neighbours.Configuration_Show, on, GEN_Cylinders_Follow_Count);
    if (!on)
        GEN_Cylinders_Free();  // the rows are children of this window's General page
    Bind(CFG_Neighbours.Check_Version_Gates, on, Check_Version_Gates);
    Bind(CFG_Neighbours.Inject_Auto_Gates, on, [] {
        Allow_Inject_Auto();
        Allow_Inject_AutoTempGas();
    });
    Bind(CFG_Neighbours.Allow_Inject_Corr, on, Allow_Inject_Corr);
    Bind(Frame_Hooks.Allow_Password_SC, on, Allow_Password_SC);

    Bind(CAR_Neighbours.Parse_ECU_Version, on, [] { Parse_ECU_Version(); });
    Bind(CAR_Neighbours.Show_Work_Hours, on, [] { Show_Work_Hours(); });
    Bind(CAR_Neighbours.Sent_Class, on, [] { return Sent_Buf[0]; });
    Bind(CAR_Neighbours.Active_Page, on, [this] { return PageControl_ZelmarGAS->currentIndex(); });
    Bind(CAR_Neighbours.Send_PG_Temper, on, [] { Send_Chain_Parameter('A'); });
    Bind(CAR_Neighbours.CFG_Extended_Read_Keys, on, CFG_Ext_Read_Keys);
    Bind(CAR_Neighbours.CFG_Extended_Write_Keys, on, CFG_Ext_Write_Keys);
    Bind(CAR_Neighbours.ERR_Write_Keys, on, CFG_Write_Error_Keys);

    Bind(PRM_Neighbours.Enable_Only_Parameter, on, Enable_Only_Parameter);
    Bind(PRM_Neighbours.Enable_Parameter_Controls, on, Enable_Parameter_Controls);
    Bind(PRM_Neighbours.Enable_All_Parameters, on, Enable_All_Parameters);
    Bind(PRM_Neighbours.Window_Enabled, on, [this] { return isEnabled(); });
}
