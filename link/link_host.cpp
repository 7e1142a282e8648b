#include "link/link_host.h"

#include "platform/state_reset.h"

namespace {

Link_Host Null_Host;
Link_Host* Bound_Host = nullptr;

}  // namespace

Link_Host& Link_Host_Get()
{
    return Bound_Host ? *Bound_Host : Null_Host;
}

void Set_Link_Host(Link_Host* host)
{
    Bound_Host = host;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/link_host bindings", Binding,
    Bound_Host);
