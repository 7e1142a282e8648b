#include "link/live_data_host.h"

#include "record/configuration_record.h"
#include "frame/frame_host.h"
#include "frame/run_hook.h"
#include "platform/state_reset.h"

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

bool Live_Data_Host::General_Shown()
{
    return Frame_Host_Get().General_Shown();
}

bool Live_Data_Host::Configuration_Shown()
{
    return Frame_Host_Get().Configuration_Shown();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/live_data_host bindings", Binding,
    bound_host);
