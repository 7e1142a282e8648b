// The frame's timers: all start stopped except Timer_Cut_Off. Ticks that end
// in another unit go through Link_Hooks; the frame's own rules stay here.
#include "frame/workshop/main_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "frame/main_controls.h"
#include "frame/pending_commands.h"
#include "frame/workshop/main_window_link.h"
#include "platform/vcl_controls.h"
#include "platform/vcl_timer.h"

namespace {

// The owner is the timer's QObject parent and deletes it. The interval is set before the timer is
// enabled, so a timer that starts at once already runs at its own pace.
TTimer* Make_Timer(QObject* owner, const char* name, int interval_ms, bool enabled = false)
{
    auto* timer = new TTimer(owner);
    timer->setObjectName(QLatin1String(name));
    timer->Set_Interval(interval_ms);
    timer->Set_Enabled(enabled);
    return timer;
}

void Show_On_Off(const char* edit_name, bool on)
{
    if (auto* edit = Main_Control_As<QLineEdit>(QLatin1String(edit_name)))
        edit->setText(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

// Does nothing for a null control, so the result of a lookup by name can be passed straight in.
void Set_Background(QWidget* control, const QColor& colour)
{
    if (!control)
        return;
    QPalette palette = control->palette();
    // Edits paint their background with Base, plain widgets such as labels with Window; setting
    // both serves either kind.
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    control->setPalette(palette);
    // Without this a label would leave its background unpainted and the colour would not show.
    control->setAutoFillBackground(true);
}

}  // namespace

// Must run before Bind_Timers, which uses every one of these pointers except none tested for null.
// Intervals are in milliseconds.
void TForm_ZelmarGAS::Create_Timers()
{
    Timer_Sending = Make_Timer(this, "Timer_Sending", 100);
    Timer_Connect = Make_Timer(this, "Timer_Connect", 5000);
    Timer_Check_Tx = Make_Timer(this, "Timer_Check_Tx", 500);
    Timer_Error = Make_Timer(this, "Timer_Error", 2000);
    Timer_Transmit_Now = Make_Timer(this, "Timer_Transmit_Now", 700);
    Timer_Transmit_Save = Make_Timer(this, "Timer_Transmit_Save", 1000);
    Timer_Wait = Make_Timer(this, "Timer_Wait", 1000);
    Timer_ACB_View = Make_Timer(this, "Timer_ACB_View", 2000);
    Timer_KnikPoint = Make_Timer(this, "Timer_KnikPoint", 200);
    // Enabled from the start, so it counts as running until its first tick, about 2 s later, stops
    // it.
    Timer_Cut_Off = Make_Timer(this, "Timer_Cut_Off", 2000, true);
    Timer_Resize = Make_Timer(this, "Timer_Resize", 10);
    Timer_TT = Make_Timer(this, "Timer_TT", 100);
    Timer_Tc = Make_Timer(this, "Timer_Tc", 2000);
    Timer_Short_Pulse = Make_Timer(this, "Timer_Short_Pulse", 10000);
    Timer_Led_Automat = Make_Timer(this, "Timer_Led_Automat", 500);
    Timer_CFG_RPM_Tail = Make_Timer(this, "Timer_CFG_RPM_Tail", 500);
    Timer_OSC_Record = Make_Timer(this, "Timer_OSC_Record", 2000);
}

void TForm_ZelmarGAS::Bind_Timers()
{
    // The watchdog pair is kept running while connected.
    Timer_Check_Tx->OnTimer = [this] {
        // If either timer has stopped, both are enabled: with Timer_Sending on and Timer_Connect
        // off, the pair runs again within one 500 ms tick.
        if (!Timer_Sending->Enabled() || !Timer_Connect->Enabled()) {
            Timer_Sending->Set_Enabled(true);
            Timer_Connect->Set_Enabled(true);
        }
    };
    // This handler does not stop its timer, so messages keep advancing every 2 s until other code
    // stops it.
    Timer_Error->OnTimer = [] {
        if (Link_Hooks.Show_Next_Status_Message)
            Link_Hooks.Show_Next_Status_Message();
    };
    // First half of sending a changed parameter: 700 ms after the timer starts, the parameter's
    // code is queued and its controls are disabled. Timer_Transmit_Save, started here, enables the
    // controls again 1 s later.
    Timer_Transmit_Now->OnTimer = [this] {
        Timer_Transmit_Now->Set_Enabled(false);
        Timer_Transmit_Save->Set_Enabled(true);
        if (Link_Hooks.Changed_Param_Code)
            Queue_Pending_Command(Link_Hooks.Changed_Param_Code());
        if (Link_Hooks.Enable_Parameter_Controls)
            Link_Hooks.Enable_Parameter_Controls(false);
    };
    // Second half: ends the pause that Timer_Transmit_Now began, and enables all parameters, not
    // just the one that was sent.
    Timer_Transmit_Save->OnTimer = [this] {
        Timer_Transmit_Save->Set_Enabled(false);
        if (Link_Hooks.Enable_All_Parameters)
            Link_Hooks.Enable_All_Parameters(true);
    };
    // The waiting code tests whether these run.
    Timer_Wait->OnTimer = [this] { Timer_Wait->Set_Enabled(false); };
    // The tick only clears the running state, so Enabled() stays true for about 200 ms after a
    // start.
    Timer_KnikPoint->OnTimer = [this] { Timer_KnikPoint->Set_Enabled(false); };
    Timer_Cut_Off->OnTimer = [this] { Timer_Cut_Off->Set_Enabled(false); };
    Timer_ACB_View->OnTimer = [this] {
        Timer_ACB_View->Set_Enabled(false);
        // The timer is already stopped here, so without a bound entry the page stays as it is and
        // no further tick follows.
        if (!Link_Hooks.ACB_View_Page)
            return;
        if (auto* acb = Main_Control_As<QTabWidget>(QStringLiteral("PageControl_ACB")))
            acb->setCurrentIndex(Link_Hooks.ACB_View_Page());
    };
    Timer_Resize->OnTimer = [this] { Timer_ResizeTimer(); };
    // Shows whether the watchdog pair runs; at 100 ms a tick, the text lags a change only briefly.
    Timer_TT->OnTimer = [this] {
        Show_On_Off("Edit_CFG_Ct", Timer_Connect->Enabled());
        Show_On_Off("Edit_CFG_St", Timer_Sending->Enabled());
    };
    // Turns the indicator green once, 2 s after the timer was started.
    Timer_Tc->OnTimer = [this] {
        Set_Background(Main_Control(QStringLiteral("Edit_CFG_Ct_Indic")), QColor(0, 255, 0));
        Timer_Tc->Set_Enabled(false);
    };
    // Stopped before the call, so an entry that starts the timer again is not undone.
    Timer_Short_Pulse->OnTimer = [this] {
        Timer_Short_Pulse->Set_Enabled(false);
        if (Link_Hooks.Short_Pulse_Message_Remove)
            Link_Hooks.Short_Pulse_Message_Remove();
    };
    // The phase flips on each tick, even with no entry bound; at 500 ms a tick, a full on and off
    // cycle takes 1 s.
    Timer_Led_Automat->OnTimer = [this] {
        led_blink_ = !led_blink_;
        if (Link_Hooks.Level_Leds_Automat)
            Link_Hooks.Level_Leds_Automat(led_blink_);
    };
    Timer_CFG_RPM_Tail->OnTimer = [] {
        if (Link_Hooks.RPM_Depend_Fade_Trail)
            Link_Hooks.RPM_Depend_Fade_Trail();
    };
    // Ends the record notice after 2 s: the label is hidden and its fill and own colours are
    // dropped, so it does not carry them into its next showing.
    Timer_OSC_Record->OnTimer = [this] {
        Timer_OSC_Record->Set_Enabled(false);
        if (auto* label = Main_Control_As<QLabel>(QStringLiteral("Label_OSC_Record"))) {
            label->hide();
            label->setAutoFillBackground(false);
            label->setPalette(QPalette());
        }
    };
}
