#include "frame/frame_host.h"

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
