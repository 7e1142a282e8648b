// After the panel's rescale (Program_Main_Window's): what the workshop draws
// at the panel's size.
#include "frame/view_steps.h"
#include "workshop/main_window.h"

#include "config/views/gen_cylinders.h"
#include "frame/views/main_digit_displays.h"
#include "link/link_state.h"
#include "platform/views/vcl_controls.h"

void TForm_ZelmarGAS::After_Rescale()
{
    // The displays draw on pictures of their own size: drawn anew at the new one.
    Digit_Rescale_All(this);
    if (RPM_Depend_On && Ask_Hook(View_Steps.RPM_Depend_Shown, false))
        Run_Hook(View_Steps.RPM_Depend_Layout);
    GEN_Cylinders_Build();
}
