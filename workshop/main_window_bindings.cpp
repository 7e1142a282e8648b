// Everything the workshop's main window binds into the shared units: the
// hosts through which the frame, the link, the live data, the exchange, the
// car files and the configuration show on it. The same list unbinds.
#include "workshop/main_window.h"

#include <utility>
#include <vector>

#include "config/calibration_chart.h"
#include "record/calibration_curve.h"
#include "config/config_file_hooks.h"
#include "config/configuration_view.h"
#include "config/acb_script.h"
#include "config/views/acb_page_handlers.h"
#include "config/views/calibration_chart_page.h"
#include "config/views/configuration_page.h"
#include "config/views/gen_cylinders.h"
#include "config/views/rpm_depend_grid.h"
#include "config/views/psw_window.h"
#include "frame/frame_host.h"
#include "frame/views/qt_user_dialogs.h"
#include "shell/views/settings_page.h"
#include "frame/frame_state.h"
#include "frame/view_steps.h"
#include "link/exchange_host.h"
#include "link/link_host.h"
#include "link/live_data_host.h"
#include "link/reply_ticks.h"
#include "shell/views/gen_display.h"
#include "tools/views/loader_window.h"
#include "tools/views/osc_page_handlers.h"
#include "tools/views/diagnostic_windows.h"
#include "config/views/car_file_page_view.h"
#include "workshop/workshop_exchange_host.h"
#include "workshop/workshop_frame_host.h"
#include "workshop/workshop_link_host.h"
#include "workshop/wizard_window.h"
#include "tools/views/lambda_rpm_windows.h"

namespace {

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

// The main window's views on the live record and the curve, while its hosts
// are bound; only the window that subscribed them drops them.
struct Window_Views {
    const TForm_ZelmarGAS* Owner = nullptr;
    std::vector<Reply_Tick_List::Registration> Live;
    std::vector<Reply_Tick_List::Registration> Records;
};

Window_Views& Views()
{
    static Window_Views views;
    return views;
}

// Every read, load and write of the curve shows on the calibration chart: no
// path has to remember it. (The Configuration page subscribes as it is bound.)
std::vector<Reply_Tick_List::Registration> Subscribe_Record_Views()
{
    std::vector<Reply_Tick_List::Registration> views;
    // The user's chosen point stays chosen: a write is no new curve to them.
    views.push_back(CLB_Curve_Notice().Subscribe(QStringLiteral("Calibration chart"), [] { CLB_Draw(); }));
    return views;
}

}  // namespace

void TForm_ZelmarGAS::Bind_Frame_Host(bool on)
{
    if (on && !frame_host_)
        frame_host_ = std::make_unique<Workshop_Frame_Host>(*this);
    Bind_Host<Frame_Host>(on, frame_host_.get(), &Frame_Host_Get(), Set_Frame_Host);
}

void TForm_ZelmarGAS::Bind_Neighbours(bool on)
{
    Bind_Host<Link_Host>(on, link_host_.get(), &Link_Host_Get(), Set_Link_Host);
    Bind_Host<Live_Data_Host>(on, live_host_.get(), &Live_Host(), Set_Live_Data_Host);
    Bind_Host<Exchange_Host>(on, exchange_host_.get(), &Exchange_Host_Get(), Set_Exchange_Host);
    Bind_Host<Car_File_View>(on, car_view_.get(), CAR_View(), Car_File_Set_View);
    Bind_Host<Configuration_View>(on, &Workshop_Configuration_Page(), CFG_View(), Configuration_Set_View);

    Bind_Settings_Page(on);
    Bind_Calibration_Chart(on ? &CLB : nullptr, Timer_KnikPoint, [this] { return PageControl_ZelmarGAS->currentIndex() == Main_Page::Calibration; });
    if (on && live_host_) {
        Views() = {};  // another window's, if any, before this one's take their places
        Views() = {this, Subscribe_Live_Views(*live_host_), Subscribe_Record_Views()};
    } else if (Views().Owner == this) {
        Views() = {};
    }
    Bind_Qt_User_Dialogs(on ? this : nullptr);
    Bind_PSW_Window(on);
    Bind_Loader_Window(on ? this : nullptr);
    // The pages and windows that take a step after every answer register it
    // as they are bound: their steps run in this order.
    Bind_Oscilloscope(on ? &OSC : nullptr, Timer_OSC_Record);
    if (on)
        Bind_ACB_Page();
    else
        Unbind_ACB_Page();
    Bind_Lambda_RPM_Windows(on);  // the RPM sweep, then the prescaler search
    Bind_Diagnostic_Windows(on, [] { Reread_Wanted = true; });  // the detection, then the charts
    Bind_RPM_Depend_Grid(on);
    Bind_Wizard_Window(on, this);
    if (!on)
        GEN_Cylinders_Free();  // the rows are children of this window's General page
}
