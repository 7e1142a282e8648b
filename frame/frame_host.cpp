#include "frame/frame_host.h"

#include "platform/state_reset.h"

namespace {

Frame_Host Default_Host;
Frame_Host* Bound_Host = nullptr;

}  // namespace

Frame_Host& Frame_Host_Get()
{
    return Bound_Host ? *Bound_Host : Default_Host;
}

void Set_Frame_Host(Frame_Host* host)
{
    Bound_Host = host;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/frame_host bindings", Binding,
    Bound_Host);
