#include "link/exchange_host.h"

#include "platform/state_reset.h"

namespace {

Exchange_Host Idle_Host;
Exchange_Host* Bound_Host = nullptr;

}  // namespace

Exchange_Host& Exchange_Host_Get()
{
    return Bound_Host ? *Bound_Host : Idle_Host;
}

void Set_Exchange_Host(Exchange_Host* host)
{
    Bound_Host = host;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/exchange_host bindings", Binding,
    Bound_Host);
