#include "link/protocol_families.h"

#include "link/chain_dispatch.h"
#include "link/exchange_scripts.h"
#include "link/frame_buffers.h"
#include "link/link_driver.h"

void Register_Protocol_Families(Link_Driver& link)
{
    // The chain resends its own frames (Timer_Sending writes every chain
    // request again), so it has no time-out step.
    link.Set_Reply_Handler(Class_Chain, {.Reply = Reply_Dispatch});
    link.Set_Reply_Handler(Class_Script, {.Reply = Run_Script, .Time_Out = Script_Time_Out});
}
