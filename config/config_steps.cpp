/*
 * Connects the link's step table to the configuration units: each entry of Config_Steps receives a
 * small function that forwards to the page, the calibration diagram or the file and transmit
 * routines. The link then runs these steps through the table when its exchange reaches them. The
 * entries capture nothing and look the page up on every call, so the page may be created after the
 * binding.
 */
#include "config/config_steps.h"

#include "config/acb_adjust.h"
#include "config/calibration_chart.h"
#include "config/calibration_transmit.h"
#include "config/config_file.h"
#include "config/config_file_transmit.h"
#include "config/config_search.h"
#include "config/configuration_check.h"
#include "config/configuration_view.h"
#include "config/curve_transmit_wait.h"
#include "config/extended_params.h"
#include "config/param_change.h"
#include "link/config_steps.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"

namespace {

// The limiters keep the influences within what the slope byte allows for
// the current support, so the value sent is the limited one.
void Limit_Influences(std::uint8_t code)
{
    // The first matching range wins and other codes limit nothing. Code 0x8F fails the first test
    // and lies in 0x8E..0x91, so the B limiter runs; 0x92 matches no branch, nor does 0x99 while
    // CNG_On is false.
    if (code >= 0x8A && code <= 0x8D)
        CFG_Limit_Infl_CollPress_S();
    else if (code >= 0x8E && code <= 0x91)
        CFG_Limit_Infl_CollPress_B();
    else if (code == 0x93)
        CFG_Limit_Infl_DiffPress_S();
    else if (code == 0x94)
        CFG_Limit_Infl_DiffPress_B();
    else if (code == 0x96)
        CFG_Limit_Infl_TempGas_S();
    else if (code == 0x97)
        CFG_Limit_Infl_TempGas_B();
    else if (code == 0x99 && CNG_On)
        CFG_Limit_Infl_Lambda();
}

}  // namespace

void Bind_Config_Steps()
{
    Config_Steps_Table& s = Config_Steps;
    s.Inject_Num_Gate = [](bool four_only) {
        // The flag is turned round here: four_only true disables the count control.
        if (Configuration_View* view = CFG_View())
            view->Inject_Num_Enable(!four_only);
    };
    s.Check_Configuration = [] { Configuration_Check(); };
    s.After_CLB_Block = [] {
        if (Configuration_View* view = CFG_View())
            view->CLB_Idling_Tick();
        // Stands outside the page test, so the diagram is handled even when there is no page.
        CLB_Deselect_Draw();
    };
    s.Show_Factors = [] { ADJ_Show_Factors(); };
    s.Collect_Factors = [] { ADJ_Collect_Factors(); };
    s.Change_Gates = [] {
        const Configuration_View* view = CFG_View();
        // Without a page the caller gets default-constructed gates.
        return view ? view->Change_Gates() : Change_List_Gates{};
    };
    s.Limit_Influences = Limit_Influences;
    s.Resend_Corrected = [] { Configuration_Resend_Corrected(); };
    s.Take_Car_Name = [](const QByteArray& answer) { Take_Car_Name(answer); };
    s.Load_File = [] { Configuration_Load_Queued(); };
    s.Save_File = [] { Configuration_Save_Queued(); };
    s.Transmit_Now_Waiting = [] { return Transmit_Now_Waiting(); };
    s.Curve_Transmit_Waiting = [] { return Curve_Transmit_Waiting(); };
    s.CLB_Transmit = [] { CLB_Transmit(); };
    s.Live_Request_Step = [] { Configuration_Live_Request_Step(); };
    s.Write_Ended = [] { Configuration_Main_Write_Ended(); };
}
