#include "shell/views/page_bindings.h"

#include <utility>
#include <vector>

#include "config/calibration_chart.h"
#include "config/config_file_hooks.h"
#include "config/configuration_view.h"
#include "config/views/acb_page_handlers.h"
#include "config/views/calibration_chart_page.h"
#include "config/views/configuration_page.h"
#include "config/views/psw_window.h"
#include "config/views/rpm_depend_grid.h"
#include "frame/frame_host.h"
#include "frame/views/qt_user_dialogs.h"
#include "link/exchange_host.h"
#include "link/link_host.h"
#include "link/live_data_host.h"
#include "link/reply_ticks.h"
#include "record/calibration_curve.h"
#include "shell/views/gen_display.h"
#include "shell/views/page_hosts.h"
#include "shell/views/settings_page.h"
#include "tools/views/diagnostic_windows.h"
#include "tools/views/lambda_rpm_windows.h"
#include "tools/views/loader_window.h"
#include "tools/views/osc_page_handlers.h"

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
Configuration_Page& Pages_Configuration_Page()
{
    static Configuration_Page page;
    return page;
}

// The window's views on the live record and the curve, while its hosts are
// bound; only the window that subscribed them drops them.
struct Window_Views {
    const QWidget* Owner = nullptr;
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

void Bind_Pages(bool on, QWidget& owner, const Page_Views& views, const Page_Hosts& hosts,
                std::function<void()> want_reread)
{
    Bind_Host<Link_Host>(on, hosts.Link, &Link_Host_Get(), Set_Link_Host);
    Bind_Host<Live_Data_Host>(on, hosts.Live, &Live_Host(), Set_Live_Data_Host);
    Bind_Host<Exchange_Host>(on, hosts.Exchange, &Exchange_Host_Get(), Set_Exchange_Host);
    Bind_Host<Car_File_View>(on, hosts.Car, CAR_View(), Car_File_Set_View);
    Bind_Host<Configuration_View>(on, &Pages_Configuration_Page(), CFG_View(), Configuration_Set_View);

    Bind_Settings_Page(on);
    Bind_Calibration_Chart(on ? views.CLB : nullptr, views.Timer_KnikPoint,
                           [] { return Frame_Host_Get().Calibration_Shown(); });
    if (on && hosts.Live) {
        Views() = {};  // another window's, if any, before this one's take their places
        Views() = {&owner, Subscribe_Live_Views(*hosts.Live), Subscribe_Record_Views()};
    } else if (Views().Owner == &owner) {
        Views() = {};
    }
    Bind_Qt_User_Dialogs(on ? &owner : nullptr);
    Bind_PSW_Window(on);
    Bind_Loader_Window(on ? &owner : nullptr);
    // The pages and windows that take a step after every answer register it
    // as they are bound: their steps run in this order.
    Bind_Oscilloscope(on ? views.OSC : nullptr, views.Timer_OSC_Record);
    if (on)
        Bind_ACB_Page();
    else
        Unbind_ACB_Page();
    Bind_Lambda_RPM_Windows(on);  // the RPM sweep, then the prescaler search
    Bind_Diagnostic_Windows(on, std::move(want_reread));  // the detection, then the charts
    Bind_RPM_Depend_Grid(on);
}
