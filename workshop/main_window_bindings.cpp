// Everything the workshop's main window binds into the shared units: the
// shared pages' hosts and steps (shell/views/page_bindings.h), then the
// new-car wizard. The same list unbinds.
#include "workshop/main_window.h"

#include "config/views/car_file_page_view.h"
#include "config/views/gen_cylinders.h"
#include "frame/frame_host.h"
#include "link/link_state.h"
#include "shell/views/page_bindings.h"
#include "workshop/workshop_frame_host.h"
#include "workshop/workshop_link_host.h"
#include "workshop/wizard_window.h"

void TForm_ZelmarGAS::Bind_Frame_Host(bool on)
{
    if (on && !frame_host_)
        frame_host_ = std::make_unique<Workshop_Frame_Host>(*this);
    if (on)
        Set_Frame_Host(frame_host_.get());
    else if (&Frame_Host_Get() == frame_host_.get())
        Set_Frame_Host(nullptr);
}

void TForm_ZelmarGAS::Bind_Neighbours(bool on)
{
    Bind_Pages(on, *this, Page_Views_Of(), {link_host_.get(), live_host_.get(), exchange_host_.get(), car_view_.get()},
               [] { Reread_Wanted = true; });
    Bind_Wizard_Window(on, this);
    if (!on)
        GEN_Cylinders_Free();  // the rows are children of this window's General page
}
