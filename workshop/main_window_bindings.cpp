// The workshop main window as the frame sees it: its frame host, bound while
// the window lives.
#include "workshop/main_window.h"

#include "frame/frame_host.h"
#include "workshop/workshop_frame_host.h"

void TForm_ZelmarGAS::Bind_Frame_Host(bool on)
{
    if (on && !frame_host_)
        frame_host_ = std::make_unique<Workshop_Frame_Host>(*this);
    if (on)
        Set_Frame_Host(frame_host_.get());
    else if (&Frame_Host_Get() == frame_host_.get())
        Set_Frame_Host(nullptr);
}
