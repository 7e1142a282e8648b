#include "config/curve_transmit_wait.h"

#include <QCoreApplication>

#include "config/calibration_transmit.h"
#include "config/param_change.h"
#include "frame/frame_state.h"
#include "link/link_state.h"
#include "platform/state_reset.h"
#include "platform/vcl_timer.h"

TTimer* Timer_Transmit_Curve = nullptr;

namespace {

void Make_Timer()
{
    if (Timer_Transmit_Curve)
        return;
    // A child of the application, so it goes before the event loop's thread data does.
    Timer_Transmit_Curve = new TTimer(QCoreApplication::instance());
    Timer_Transmit_Curve->setObjectName(QStringLiteral("Timer_Transmit_Curve"));
    Timer_Transmit_Curve->Set_Interval(Curve_Transmit_Interval);
    Timer_Transmit_Curve->OnTimer = Timer_Transmit_CurveTimer;
    QObject::connect(Timer_Transmit_Curve, &QObject::destroyed, [] { Timer_Transmit_Curve = nullptr; });
}

}  // namespace

void Curve_Changed()
{
    // Controls_Ready is off while the program moves the controls itself.
    if (!Controls_Ready || !ECU_Connected)
        return;
    Make_Timer();
    // Restarted, so a series of steps is written once, after the last.
    Timer_Transmit_Curve->Set_Enabled(false);
    Timer_Transmit_Curve->Set_Enabled(true);
}

void Timer_Transmit_CurveTimer()
{
    // One request waits at a time: a parameter still in its quiet time, or
    // a request not yet served, goes first; the curve follows at a later tick
    // instead of taking its place.
    if (ECU_Connected && Timer_Transmit_Curve && (Transmit_Now_Waiting() || Pending_Command != 0))
        return;
    if (Timer_Transmit_Curve)
        Timer_Transmit_Curve->Set_Enabled(false);
    // A write stored without a connection would go to whatever ECU connects next.
    if (!ECU_Connected)
        return;
    CLB_Transmit();
}

bool Curve_Transmit_Waiting()
{
    return Timer_Transmit_Curve && Timer_Transmit_Curve->Enabled();
}

void Curve_Transmit_Reset()
{
    if (Timer_Transmit_Curve)
        Timer_Transmit_Curve->Set_Enabled(false);
}

// Back to how the program starts, before every test.
// The timer lives as long as the application: stopped, never dropped.
ZELMAR_STATE_RESET("config/curve_transmit_wait", Unit, Curve_Transmit_Reset);
