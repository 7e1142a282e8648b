#include "platform/com_port_watch.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <unistd.h>

#include "platform/com_port.h"
#include "platform/com_port_thread.h"

namespace {

// Driver counters are looked at on every wake-up and at least this often,
// where a device has them: a polling link's answers wake the watch more often,
// so the counters cost it no wake-ups of their own.
constexpr int Watch_Sample_Ms = 250;

}  // namespace

Com_Event_Watch::Com_Event_Watch(TCustomComPort* port, int fd, TComEvents mask, std::uint64_t generation,
                                 int input_size, std::shared_ptr<Com_Thread_Link> link)
    : port_(port),
      fd_(fd),
      mask_(mask),
      generation_(generation),
      link_(std::move(link)),
      wait_(fd, mask, input_size, *link_, Watch_Sample_Ms),
      input_(fd, QSocketNotifier::Read)
{
    connect(&input_, &QSocketNotifier::activated, this, [this] { Woke(true); });
    // A kernel timer, due to the microsecond: an answer looked at by time is
    // taken as its last byte comes, not at the event loop's next millisecond.
    timer_fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer_fd_ >= 0) {
        due_notifier_ = std::make_unique<QSocketNotifier>(timer_fd_, QSocketNotifier::Read);
        connect(due_notifier_.get(), &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            if (::read(timer_fd_, &expirations, sizeof expirations) != sizeof expirations || expirations == 0)
                return;  // disarmed or set again since it became readable
            due_armed_ = false;
            Woke(false);
        });
    } else {
        due_.setSingleShot(true);
        due_.setTimerType(Qt::PreciseTimer);
        connect(&due_, &QTimer::timeout, this, [this] { Woke(false); });
    }
    Arm();
}

Com_Event_Watch::~Com_Event_Watch()
{
    due_notifier_.reset();
    if (timer_fd_ >= 0)
        ::close(timer_fd_);
}

void Com_Event_Watch::Set_Due(const Com_Event_Wait::Wait& next)
{
    if (timer_fd_ < 0) {
        if (next.Due)
            due_.start(next.Timeout_Ms);
        else
            due_.stop();
        return;
    }
    if (!next.Due && !due_armed_)
        return;
    itimerspec due_at{};
    if (next.Due) {
        // Already due: at once (0 would disarm).
        const auto due = std::max(*next.Due, std::chrono::steady_clock::now() + std::chrono::nanoseconds(1));
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(due.time_since_epoch()).count();
        due_at.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        due_at.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    }
    due_armed_ = ::timerfd_settime(timer_fd_, TFD_TIMER_ABSTIME, &due_at, nullptr) == 0 ? next.Due.has_value() : true;
}

void Com_Event_Watch::Retire(std::unique_ptr<Com_Event_Watch> watch)
{
    if (!watch)
        return;
    watch->retired_ = true;
    watch->input_.setEnabled(false);
    watch->Set_Due({});
    if (!watch->wait_.Lost())
        ::tcflush(watch->fd_, TCIOFLUSH);
    if (watch->firing_)
        watch.release();  // Woke() deletes it once the steps have returned
}

void Com_Event_Watch::Nudge()
{
    if (!mask_.Contains(TComEvent::evTxEmpty))
        return;
    link_->tx_pending = true;
    if (!firing_ && !retired_)
        Arm();
}

void Com_Event_Watch::Expect(std::chrono::steady_clock::time_point at)
{
    wait_.Expect_Until(at);
    if (!firing_ && !retired_)
        Arm();
}

bool Com_Event_Watch::Input_Held() const
{
    return wait_.Looking_Later() && wait_.Bytes_Waiting() > 0;
}

void Com_Event_Watch::Arm()
{
    const Com_Event_Wait::Wait next = wait_.Next();
    input_.setEnabled(next.Input);
    Set_Due(next);
}

void Com_Event_Watch::Woke(bool input)
{
    if (firing_ || retired_ || wait_.Lost())
        return;
    // What poll() would tell the event thread of the device: a hang-up, and
    // input where a time it waited for has passed and input is watched now.
    pollfd device{fd_, short(!input && wait_.Next().Input ? POLLIN : 0), 0};
    const int r = ::poll(&device, 1, 0);
    const bool hang_up = (r < 0 && errno != EINTR) || (r > 0 && (device.revents & (POLLHUP | POLLERR | POLLNVAL)));
    const TComEvents events = wait_.Woke(hang_up, input || (r > 0 && (device.revents & POLLIN)));
    if (!wait_.Lost() && events.Empty()) {
        Arm();
        return;
    }
    input_.setEnabled(false);
    Set_Due({});
    firing_ = true;
    port_->Event_Thread_Fire(events, generation_);
    firing_ = false;
    if (retired_) {
        delete this;
        return;
    }
    if (wait_.Lost())
        return;  // only the close ends this open
    wait_.Handed_Over(events);
    Arm();
}
