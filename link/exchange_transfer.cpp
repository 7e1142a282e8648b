#include "link/exchange_transfer.h"

#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "frame/language.h"
#include "frame/user_message.h"
#include "frame/settings.h"
#include "frame/run_hook.h"
#include "link/config_steps.h"
#include "link/exchange_host.h"
#include "link/link_driver.h"
#include "link/live_data_host.h"
#include "link/param_neighbours.h"
#include "link/request_builders.h"
#include "link/status_messages.h"
#include "platform/state_reset.h"
#include "platform/vcl_timer.h"
#include "record/ecu_image.h"

namespace {

// UpDown_Reply_Delay's increment: a broken write shows the delay one step up.
constexpr int Reply_Delay_Step = 5;

// Set by the chain when the last frame of the busy write was answered. The
// gauge's maximum is not the end: with the car name in front it is reached
// one frame before the configuration identifier goes out.
bool Write_Ended = false;

void Inject_Mode_Back(bool chain)
{
    if (!Inject_Mode_Changed)
        return;
    Inject_Mode_Changed = 0;
    if (!Configuration.MonoInject)
        Live_Host().Gas_Fors_Enable(true);
    if (chain)
        Exchange_Host_Get().ACB_Inject_Mode_Shown(Configuration.MonoInject);
}

void Automatic_Calibration_Back(bool written)
{
    if (Live_Host().ACB_Running() || Exchange_Host_Get().ACB_Stopping())
        Exchange_Host_Get().ACB_Resume_After_Transfer(written);
}

void Restart_Timer_Cut_Off()
{
    if (TTimer* timer = Live_Host().Timer_Cut_Off()) {
        timer->Set_Enabled(false);
        timer->Set_Enabled(true);
    }
}

}  // namespace

void Chain_Write_End()
{
    Write_Ended = true;
}

void Transfer_Progress()
{
    if (!Transmit_Busy) {
        Write_Ended = false;
        return;
    }
    Exchange_Host& host = Exchange_Host_Get();
    if (Transmit_Step == 0 && !Write_Ended) {
        Transmit_Busy = false;
        ECU_Image_Write_Broken();
        Run_Hook(Config_Steps.Write_Ended);
        // The calibration was to follow this write only: a later write of
        // the configuration alone must not take it along.
        Transmit_CLB_After_CFG = false;
        const int delay = Settings ? Settings->Reply_Delay : 0;
        host.Reply_Delay_Position(delay + Reply_Delay_Step);
        return;
    }
    host.Transfer_Gauge_Progress(Transmit_Step, Write_Ended);
    if (!Write_Ended)
        return;
    Write_Ended = false;
    host.Error_Status_Visible(Status_Panel_Shown);
    Transmit_Busy = false;
    Run_Hook(Config_Steps.Write_Ended);
    Inject_Mode_Back(true);
    Automatic_Calibration_Back(true);
    if (Transmit_CLB_After_CFG) {
        Transmit_CLB_After_CFG = false;
        // The frame last answered goes out again; its answer serves request 4.
        if (ECU_Link)
            ECU_Link->Timer_Sending->Set_Enabled(true);
        Run_Hook(Config_Steps.CLB_Transmit);
    } else {
        Request_Work_Data();
    }
    Restart_Timer_Cut_Off();
}

void End_Of_Transmission(bool written)
{
    Transmit_Busy = false;
    if (!written)
        ECU_Image_Write_Broken();
    // The calibration was to follow this write only, as at the chain's end.
    Transmit_CLB_After_CFG = false;
    Run_Hook(Config_Steps.Write_Ended);
    Exchange_Host_Get().Error_Status_Visible(Status_Panel_Shown);
    Inject_Mode_Back(false);
    Automatic_Calibration_Back(written);
    Restart_Timer_Cut_Off();
    Delete_Status_Message(Lang_Text(QStringLiteral("Error_Transmission")));
}

void Report_Send_Refusal(Param_Send result)
{
    const QString text = Param_Send_Refusal_Text(result);
    if (!text.isEmpty())
        Show_Msg_OK(false, text, 1);
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/exchange_transfer", Unit,
    Write_Ended);
