#include "link/live_data_host.h"

#include "config/configuration_record.h"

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
