#include "platform/vcl_timer.h"

#include <QSocketNotifier>
#include <QTimerEvent>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

timespec To_Timespec(std::chrono::nanoseconds ns)
{
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(ns);
    return timespec{static_cast<time_t>(s.count()), static_cast<long>((ns - s).count())};
}

}  // namespace

TTimer::TTimer(QObject* parent) : QObject(parent) {}

TTimer::~TTimer()
{
    // A handler may delete its timer while the notifier is telling it.
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
    }
    if (fd_ >= 0)
        ::close(fd_);
}

void TTimer::Set_Precise(bool precise)
{
    if (precise == precise_)
        return;
    if (precise && fd_ < 0) {
        // steady_clock is CLOCK_MONOTONIC here, so Count_From's times and the
        // kernel timer's deadlines are on one clock.
        fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd_ < 0)
            return;  // no kernel timer: the ordinary one still serves
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { Precise_Fired(); });
    }
    precise_ = precise;
    // Stop whichever ran and go on with the other.
    timer_.stop();
    if (fd_ >= 0) {
        const itimerspec off{};
        ::timerfd_settime(fd_, 0, &off, nullptr);
        armed_ = false;
    }
    Restart();
}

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
    if (!precise_) {
        timer_.stop();
        if (enabled_ && interval_ > 0)
            timer_.start(interval_, Qt::PreciseTimer, this);
        return;
    }
    itimerspec due_at{};
    const bool arm = enabled_ && interval_ > 0;
    if (!arm && !armed_)
        return;
    if (arm) {
        using namespace std::chrono;
        const auto now = steady_clock::now();
        const auto start = count_from_ && *count_from_ < now ? *count_from_ : now;
        auto due = start + milliseconds(interval_);
        if (due <= now)
            due = now + nanoseconds(1);  // already due: at once (0 would disarm)
        due_at.it_value = To_Timespec(due.time_since_epoch());
        due_at.it_interval = To_Timespec(milliseconds(interval_));
    }
    armed_ = ::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &due_at, nullptr) == 0 ? arm : true;
}

void TTimer::Precise_Fired()
{
    std::uint64_t expirations = 0;
    if (::read(fd_, &expirations, sizeof expirations) != sizeof expirations || expirations == 0)
        return;  // disarmed or re-armed since it became readable
    if (!enabled_)
        return;
    // One call however many intervals passed, as a late ordinary timer does.
    const auto handler = OnTimer;
    if (handler)
        handler();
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
