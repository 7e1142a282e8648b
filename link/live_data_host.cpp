#include "link/live_data_host.h"

#include "config/configuration_record.h"
#include "frame/run_hook.h"
#include "platform/state_reset.h"
#include "tools/osc_scope.h"

namespace {

Live_Data_Host idle_host;
Live_Data_Host* bound_host = nullptr;

}  // namespace

Live_Data_Host& Live_Host()
{
    return bound_host ? *bound_host : idle_host;
}

void Set_Live_Data_Host(Live_Data_Host* host)
{
    bound_host = host;
}

Inject_Detect_Kind Live_Data_Host::CFG_Injection_Kind()
{
    // The page's radio buttons show the record, in this order of precedence.
    if (!Configuration.NoSequentInject && !Configuration.MonoInject)
        return Inject_Detect_Kind::Sequent;
    return Configuration.NoSequentInject ? Inject_Detect_Kind::NoSequent : Inject_Detect_Kind::Mono;
}

bool Live_Data_Host::OSC_Recording()
{
    return OSC_Record_Down && OSC_Start_Down;
}

void Live_Data_Host::OSC_Record_Block_Done()
{
    Run_Hook(OSC_Record_Page.Block_Done);
}

void Live_Data_Host::OSC_Record_Stop()
{
    Run_Hook(OSC_Record_Page.Stop);
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/live_data_host bindings", Binding,
    bound_host);
