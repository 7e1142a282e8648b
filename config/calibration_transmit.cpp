#include "config/calibration_transmit.h"

#include "config/acb_adjust.h"
#include "config/config_file_transmit.h"
#include "frame/program_profile.h"
#include "link/block_decoders.h"
#include "link/link_state.h"
#include "link/request_codes.h"

namespace {

// 'a' .. 'r', 's', 't', 'u' and the identifier: what the chain family's gauge counts.
constexpr int CLB_Gauge_Maximum = 24;

}  // namespace

void CLB_Transmit()
{
    if (Current_Profile().Factors_From_Adjustment)
        ADJ_Collect_Factors();
    if (!ECU_Connected)
        return;
    Transfer_Send_Start(Cmd_Transmit_CLB, CLB_Gauge_Maximum, [] {
        Calc_CLB_Slopes();
        Configuration_Queue_Car_Name();
    });
}
