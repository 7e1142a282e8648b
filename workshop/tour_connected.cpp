// The workshop's main window connected, for its screenshot tour: a 3.50
// ECU identified, one running engine's answer shown on the General page;
// everything it changed put back.
#include <QString>
#include <QWidget>

#include <iterator>
#include <vector>

#include "config/views/configuration_show.h"
#include "config/views/gen_cylinders.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "link/colour_values.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_data_host.h"
#include "link/live_work_mode.h"
#include "link/value_codecs.h"
#include "record/read_bytes.h"
#include "shell/views/gen_display.h"
#include "link/views/tour_connected_parts.h"
#include "platform/vcl_timer.h"
#include "tools/views/lambda_rpm_windows.h"
#include "workshop/main_window.h"
#include "workshop/window_tour.h"

void Tour_Connected_View(TForm_ZelmarGAS& w, const Tour_Visit& visit)
{
    // Only over a program that talks to no ECU and keeps nothing read from one.
    if (ECU_Connected || Port_Opened || Read_Bytes_Kept() || !Settings)
        return;
    Live_Data_Host& live = Live_Host();
    if (live.Sim_Checked())
        return;
    Kept_Values kept;
    Keep_Link_State(kept);
    Keep_Live_Values(kept);
    TTimer* const timers[] = {w.Timer_Error, w.Timer_Cut_Off, w.Timer_Short_Pulse};
    bool timer_on[std::size(timers)] = {};
    for (std::size_t i = 0; i < std::size(timers); ++i)
        timer_on[i] = timers[i] && timers[i]->Enabled();
    const int shown = w.PageControl_ZelmarGAS->currentIndex();
    const std::vector<Widget_State> states = States_Of(&w);

    w.Show_Page(Main_Page::General);
    // A four-cylinder ECU of firmware 3.50: its live data have the simulator's layout.
    Show_View_Connected({"ZArivozo4", "14.03.2011", "3.50", 1873, 412, {36, 62, 36, 4, 32}});
    Work_Mode = 4;
    {
        const View_Table table;
        Feed_Running_Engine();
    }
    Tour_Settle();
    visit(QStringLiteral("Main_connected"), &w);

    // Everything back as it was, then shown from the values kept.
    kept.Restore();
    Restore_States(states);
    const std::uint8_t mode_shown = Work_Mode_Shown;
    Work_Mode_Shown = 0;
    Show_Work_Mode();
    Work_Mode_Shown = mode_shown;
    // The answer was shown on the General page only.
    GEN_Show_Values();
    GEN_Cylinders_Show(Auto_Gas_Partial);
    Level_Leds_Show();
    Lambda_RPM_Windows_Update();
    for (std::size_t i = 0; i < std::size(timers); ++i)
        if (timers[i])
            timers[i]->Set_Enabled(timer_on[i]);
    w.Show_Page(shown);
    Tour_Settle();
}
