// Rescaling: the panel follows the window's height (and is held to its width
// and to the largest scale), geometry and fonts together, and sits centred in
// the window. The remembered size only tells whether the window changed; the
// ratios are measured on the panel.
#include "frame/waiting_hooks.h"
#include "workshop/main_window.h"

#include "config/views/gen_cylinders.h"
#include "frame/views/main_digit_displays.h"
#include "workshop/rescale.h"
#include "link/link_state.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"

void TForm_ZelmarGAS::Timer_ResizeTimer()
{
    if (size() == remembered_size_)
        return;  // the timer keeps running until the size changes
    Timer_Resize->Set_Enabled(false);

    const bool maximised = isMaximized() || isFullScreen();
    const QSize room = maximised ? Rescale_Room(size(), Frame_Client_Width, Frame_Client_Height) : size();
    const Rescale_Plan plan =
        Plan_Rescale(Panel_ZelmarGAS->height(), room.height(), Panel_ZelmarGAS->width(), room.width());
    Scale_Widget_Tree(Panel_ZelmarGAS, plan.M1, plan.D1);
    if (plan.Second) {
        Scale_Widget_Tree(Panel_ZelmarGAS, plan.M2, plan.D2);
    }
    // A maximised window keeps the screen's size; a normal one goes back to the design size.
    if (!maximised)
        resize(client_size_at_create_);
    // What the panel leaves of a window of another shape is shared on both sides.
    Panel_ZelmarGAS->move(Rescale_Panel_Position(size(), Panel_ZelmarGAS->size()));
    // The style draws the boxes of check boxes and radio buttons at one size:
    // they grow with the panel.
    Panel_ZelmarGAS->setStyleSheet(Rescale_Indicator_Style(Panel_ZelmarGAS->height(), Frame_Client_Height));

    // The displays draw on pictures of their own size: drawn anew at the new one.
    Digit_Rescale_All(this);
    remembered_size_ = size();
    if (RPM_Depend_On && Ask_Hook(Waiting_Hooks.RPM_Depend_Shown, false))
        Run_Hook(Waiting_Hooks.RPM_Depend_Layout);
    GEN_Cylinders_Build();
}
