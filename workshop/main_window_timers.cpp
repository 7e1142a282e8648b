// The frame's timers: all start stopped except Timer_Cut_Off. The link's
// timers are the link driver's and the single-parameter timers those of the
// parameter-change unit, so each timer exists once; the configuration and
// oscilloscope views make and drive their own timers on this window; the
// frame's own rules stay here.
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
    Timer_Sending = Name_Timer(Link->Timer_Sending, "Timer_Sending");
    Timer_Connect = Name_Timer(Link->Timer_Connect, "Timer_Connect");
    Timer_Check_Tx = Name_Timer(Link->Timer_Check_Tx, "Timer_Check_Tx");
    Timer_Wait = Name_Timer(Link->Timer_Wait, "Timer_Wait");
    Timer_Tc = Name_Timer(Link->Timer_Tc, "Timer_Tc");
    Timer_Error = Make_Timer(this, "Timer_Error", 2000);
    Param_Change_Create();
    Timer_Transmit_Now = ::Timer_Transmit_Now;
    Timer_Transmit_Save = ::Timer_Transmit_Save;
    Timer_ACB_View = Make_Timer(this, "Timer_ACB_View", 2000);
    Timer_KnikPoint = Make_Timer(this, "Timer_KnikPoint", 200);
    Timer_Cut_Off = Make_Timer(this, "Timer_Cut_Off", 2000, true);
    Timer_Resize = Make_Timer(this, "Timer_Resize", 10);
    Timer_TT = Make_Timer(this, "Timer_TT", 100);
    Timer_Short_Pulse = Make_Timer(this, "Timer_Short_Pulse", 10000);
    // The configuration and oscilloscope views' own timers, on this window.
    Timer_Led_Automat = Create_Led_Automat_Timer(this);
    Timer_CFG_RPM_Tail = Create_CFG_RPM_Tail_Timer(this);
    Timer_OSC_Record = Create_OSC_Record_Timer(this);
}

void TForm_ZelmarGAS::Bind_Timers()
{
    Timer_Error->OnTimer = [] { Show_Next_Status_Message(); };
    // The waiting code tests whether these run.
    Timer_KnikPoint->OnTimer = [this] { Timer_KnikPoint->Set_Enabled(false); };
    Timer_Cut_Off->OnTimer = [this] { Timer_Cut_Off->Set_Enabled(false); };
    Timer_ACB_View->OnTimer = [this] {
        Timer_ACB_View->Set_Enabled(false);
        // Back from the Calibration page an animated transfer showed.
        Show_Page(Main_Page::AutoCalibration);
    };
    Timer_Resize->OnTimer = [this] { Timer_ResizeTimer(); };
    Timer_TT->OnTimer = [this] {
        Show_On_Off("Edit_CFG_Ct", Timer_Connect->Enabled());
        Show_On_Off("Edit_CFG_St", Timer_Sending->Enabled());
    };
    Timer_Short_Pulse->OnTimer = [] { Timer_Short_PulseTimer(); };
}
