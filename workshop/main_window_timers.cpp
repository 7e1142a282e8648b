// The frame's timers: all start stopped except Timer_Cut_Off. The link's
// timers are the link driver's and the single-parameter timers those of the
// parameter-change unit, so each timer exists once; the pages' timers are made
// with the pages (shell/views/page_set.h); the window's own rules stay here.
#include "frame/view_steps.h"
#include "workshop/main_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "config/param_change.h"
#include "config/views/configuration_show.h"
#include "config/views/rpm_depend_grid.h"
#include "tools/views/osc_page_handlers.h"
#include "frame/views/main_controls.h"
#include "link/link_driver.h"
#include "link/live_status.h"
#include "link/status_messages.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"

namespace {

void Show_On_Off(const char* edit_name, bool on)
{
    if (auto* edit = Main_Control_As<QLineEdit>(QLatin1String(edit_name)))
        edit->setText(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

}  // namespace

void TForm_ZelmarGAS::Create_Timers()
{
    Create_Page_Timers([this] { Show_Page(Main_Page::AutoCalibration); });
    Timer_Tc = Name_Timer(Link->Timer_Tc, "Timer_Tc");
    Timer_Resize = Make_Timer(this, "Timer_Resize", 10);
    Timer_TT = Make_Timer(this, "Timer_TT", 100);
}

void TForm_ZelmarGAS::Bind_Timers()
{
    Bind_Rescale(*Panel_ZelmarGAS, [this] { After_Rescale(); });
    Timer_TT->OnTimer = [this] {
        Show_On_Off("Edit_CFG_Ct", Timer_Connect->Enabled());
        Show_On_Off("Edit_CFG_St", Timer_Sending->Enabled());
    };
}
