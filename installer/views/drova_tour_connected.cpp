#include "installer/views/drova_tour_connected.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "config/acb_state.h"
#include "record/configuration_record.h"
#include "frame/settings.h"
#include "installer/views/drova_live_view.h"
#include "installer/views/drova_main_window.h"
#include "link/link_state.h"
#include "link/simulator.h"
#include "link/value_codecs.h"
#include "record/read_bytes.h"
#include "link/views/tour_connected_parts.h"
#include "platform/vcl_timer.h"

namespace {

// The simulator's lambda position (the type's scale times a 10-bit code of
// 0 .. 5 V) swinging the sensor between a tenth and nine tenths of its
// type's range, as the lambda of a warm engine does.
int Swinging_Lambda(int sample)
{
    const int scale = Configuration.Liambda_Scale > 0 ? Configuration.Liambda_Scale : 5;
    const double full_code = (500 / scale) * 1023 / 500.0;
    return scale * static_cast<int>(std::lround(full_code * (0.5 + 0.4 * std::sin(sample * 0.21))));
}

}  // namespace

void Drova_Tour_Connected(TForm_DrovaGAS& w, const Tour_Visit& visit)
{
    if (ECU_Connected || Port_Opened || Read_Bytes_Kept() || !Settings)
        return;
    Kept_Values kept;
    Keep_Link_State(kept);
    Keep_Live_Values(kept);
    kept.Keep(ACB_Lambda_Trace), kept.Keep(ACB_Lambda_Count);
    TTimer* const timers[] = {w.Timer_Error, w.Timer_Cut_Off, w.Timer_Short_Pulse, w.Timer_Pult};
    bool timer_on[std::size(timers)] = {};
    for (std::size_t i = 0; i < std::size(timers); ++i)
        timer_on[i] = timers[i] && timers[i]->Enabled();
    const std::vector<Widget_State> states = States_Of(&w);

    // An ECU of the installer's firmware, with its map control.
    Show_View_Connected({"ZArivozo4", "22.09.2012", "4.52", 2875, 1316, {94, 62, 54, 4, 32}, true});
    Work_Mode = 4;
    {
        const View_Table table;
        // The simulator's answers have the layout up to 3.99: decoded as such.
        const std::int32_t version = ECU_Version;
        ECU_Version = 350;
        Feed_Running_Engine();
        // The trace from the swinging lambda alone, across the picture.
        ACB_Lambda_Count = -1;
        for (int sample = 0; sample < ACB_Lambda_Intervals() + 1; ++sample) {
            Sim_Liambda_Write(Swinging_Lambda(sample));
            Sim_Update_Frame();
        }
        ECU_Version = version;
    }
    Tour_Settle();
    visit(QStringLiteral("drova_main_connected"), &w);

    // Everything back as it was, then shown from the values kept.
    kept.Restore();
    Restore_States(states);
    for (std::size_t i = 0; i < std::size(timers); ++i)
        if (timers[i])
            timers[i]->Set_Enabled(timer_on[i]);
    drova::Live_View_Refresh(w);
    Tour_Settle();
}
