#include "link/chain_dispatch.h"

#include "frame/message_popups.h"
#include "link/exchange_scripts.h"
#include "link/frame_buffers.h"
#include "link/identification.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/request_builders.h"
#include "platform/vcl_timer.h"

namespace {

// From this firmware a too-new protocol level is reported by the chain family.
constexpr int Version_Check_From = 205;

void Probe_Answered()
{
    if (!Receiv_Probe_Answer() || ECU_Protocol_Level == Protocol_Level_Ignore)
        return;  // probing goes on
    if (!Read_All_Data) {
        if (ECU_Version > Version_Check_From && ECU_Protocol_Level > Protocol_Level_Max) {
            Show_Msg_OK(QStringLiteral("Error_Version"), 0);
            Start_Connect_Script();  // its probe is replaced by the live-data request below
        }
        Read_All_Data = true;
    }
    if (ECU_Link)
        ECU_Link->Set_Connected();
    Request_Work_Data();
}

void Continue_Chain(std::uint8_t answered)
{
    switch (answered) {
    case '!':
        Probe_Answered();
        break;
    case '#':
        Take_Live_Data();
        // The full read after connecting (car name, blocks, maps) joins here;
        // until then the first live data ends it.
        Read_All_Data = false;
        Request_Work_Data();
        break;
    default:
        Request_Work_Data();
        break;
    }
}

}  // namespace

void Take_Live_Data()
{
    Receiv_Work_Data();
}

bool Serve_Chain_Command(std::uint8_t code)
{
    switch (code) {
    case 1:
        Send_Work_Mode();
        return true;
    case 8:
        Send_Mode_Automat();
        return true;
    case 14:
        Send_Clear_Errors();
        return true;
    default:
        return false;
    }
}

void Reply_Dispatch()
{
    if (ECU_Link) {
        ECU_Link->Timer_Sending->Set_Enabled(false);
        ECU_Link->Timer_Connect->Set_Enabled(false);
    }
    const std::uint8_t code = Pending_Command;
    Pending_Command = 0;
    if (code == 0 || !Serve_Chain_Command(code))
        Continue_Chain(Sent_Buf[1]);
    if (ECU_Link)
        ECU_Link->Arm_Watchdog();
}
