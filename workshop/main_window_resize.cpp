// Rescaling: the panel follows the window's height (and is held to its width
// and to the largest scale), geometry and fonts together, and sits centred in
// the window. The remembered size only tells whether the window changed; the
// ratios are measured on the panel.
#include "frame/view_steps.h"
#include "workshop/main_window.h"

#include "config/views/gen_cylinders.h"
#include "frame/views/main_digit_displays.h"
#include "frame/views/rescale_panel.h"
#include "link/link_state.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"

void TForm_ZelmarGAS::Timer_ResizeTimer()
{
    // A resize that ended where it began (an X window shown or moved) has
    // nothing to rescale; the timer must not tick on a hundred times a second.
    Timer_Resize->Set_Enabled(false);
    if (size() == remembered_size_)
        return;

    Rescale_Panel(*this, *Panel_ZelmarGAS, client_size_at_create_);

    // The displays draw on pictures of their own size: drawn anew at the new one.
    Digit_Rescale_All(this);
    remembered_size_ = size();
    if (RPM_Depend_On && Ask_Hook(View_Steps.RPM_Depend_Shown, false))
        Run_Hook(View_Steps.RPM_Depend_Layout);
    GEN_Cylinders_Build();
}
