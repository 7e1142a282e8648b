#include "platform/vcl_timer.h"

#include <QTimerEvent>

TTimer::TTimer(QObject* parent) : QObject(parent) {}

void TTimer::Set_Enabled(bool enabled)
{
    if (enabled == enabled_ || (enabled && retired_))
        return;  // a running timer keeps its countdown
    enabled_ = enabled;
    Restart();
}

void TTimer::Retire()
{
    retired_ = true;
    Set_Enabled(false);
}

void TTimer::Set_Interval(int ms)
{
    ms = ms < 0 ? 0 : ms;
    if (ms == interval_)
        return;
    interval_ = ms;
    Restart();
}

void TTimer::Restart()
{
    timer_.stop();
    if (enabled_ && interval_ > 0)
        timer_.start(interval_, Qt::PreciseTimer, this);
}

void TTimer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // A copy, so a handler that deletes this timer does not destroy the
    // function while it runs. Nothing of this object is touched afterwards.
    const auto handler = OnTimer;
    if (handler)
        handler();
}

TTimer* Make_Timer(QObject* owner, const char* name, int interval_ms, bool enabled)
{
    auto* timer = new TTimer(owner);
    timer->setObjectName(QLatin1String(name));
    timer->Set_Interval(interval_ms);
    timer->Set_Enabled(enabled);
    return timer;
}

TTimer* Name_Timer(TTimer* timer, const char* name)
{
    timer->setObjectName(QLatin1String(name));
    return timer;
}
