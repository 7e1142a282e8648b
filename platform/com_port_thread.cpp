#include "platform/com_port_thread.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/com_port.h"
#include "platform/com_port_device.h"

namespace {

using Clock = std::chrono::steady_clock;

// Driver counters (modem lines, breaks, line errors) cannot be waited for
// together with input, so they are looked at this often where a device has them.
constexpr int Line_Sample_Ms = 100;
// How often a write is checked for having drained, while one is pending.
constexpr int Tx_Sample_Ms = 10;

constexpr TComEvents Counter_Events = {TComEvent::evCTS, TComEvent::evDSR, TComEvent::evRing,
                                       TComEvent::evRLSD, TComEvent::evBreak, TComEvent::evError};

int Sooner(int timeout, int ms)
{
    return timeout < 0 ? ms : std::min(timeout, ms);
}

void Release(Com_Thread_Link& link, std::uint64_t seq)
{
    {
        std::lock_guard lock(link.mutex);
        link.released = std::max(link.released, seq);
    }
    link.released_changed.notify_all();
}

}  // namespace

TComThread::TComThread(TCustomComPort* port, int fd, TComEvents mask, TSyncMethod sync, std::uint64_t generation,
                       int input_size, std::shared_ptr<Com_Thread_Link> link)
    : port_(port),
      fd_(fd),
      mask_(mask),
      sync_(sync),
      generation_(generation),
      rx80_level_(std::max(1, input_size * 8 / 10)),
      link_(std::move(link))
{
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        wake_[0] = wake_[1] = -1;  // then the loop looks at the stop flag now and then
}

TComThread::~TComThread()
{
    Event_Thread_Stop();
    wait();
    for (int fd : wake_)
        if (fd >= 0)
            ::close(fd);
}

void TComThread::Event_Thread_Stop()
{
    {
        std::lock_guard lock(link_->mutex);
        link_->stopping = true;
    }
    link_->released_changed.notify_all();
    Wake();
}

void TComThread::Event_Thread_Nudge()
{
    if (!mask_.Contains(TComEvent::evTxEmpty))
        return;
    link_->tx_pending = true;
    Wake();
}

void TComThread::Wake()
{
    if (wake_[1] < 0)
        return;
    const char c = 1;
    [[maybe_unused]] auto n = ::write(wake_[1], &c, 1);  // a full pipe wakes the loop as well
}

void TComThread::run()
{
    Event_Thread_Run();
}

void TComThread::Event_Thread_Run()
{
    const bool watch_input = mask_.Contains(TComEvent::evRxChar);
    Port_Line_Counts counts{};
    int err = 0;
    const bool sample_counts =
        !(mask_ & Counter_Events).Empty() && Device_Line_Counts(fd_, counts, err) == Device_Result::Ok;
    bool lost = false;
    bool refire_wait = false;
    Clock::time_point refire_at{};

    for (;;) {
        {
            std::lock_guard lock(link_->mutex);
            if (link_->stopping)
                break;
        }
        pollfd fds[2] = {{wake_[0], POLLIN, 0}, {lost ? -1 : fd_, 0, 0}};
        int timeout = -1;
        // A read waiting for the rest of an answer is handed its bytes once
        // they can all be there, not one by one; a hang-up still shows.
        const Clock::time_point hold_until{Clock::duration(link_->rx_hold_until.load())};
        const bool holding = hold_until > Clock::now();
        if (!lost) {
            if (refire_wait || holding) {
                const auto due = refire_wait && holding ? std::min(refire_at, hold_until)
                                 : refire_wait          ? refire_at
                                                        : hold_until;
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
                timeout = Sooner(timeout, static_cast<int>(std::max<long long>(left, 0)));
            } else if (watch_input) {
                fds[1].events |= POLLIN;
            }
            if (sample_counts)
                timeout = Sooner(timeout, Line_Sample_Ms);
            if (link_->tx_pending)
                timeout = Sooner(timeout, Tx_Sample_Ms);
        }
        if (wake_[0] < 0)
            timeout = Sooner(timeout, Line_Sample_Ms);

        const int r = ::poll(fds, 2, timeout);
        if (r < 0 && errno == EINTR)
            continue;
        if (fds[0].revents & POLLIN) {
            char buf[64];
            while (::read(wake_[0], buf, sizeof buf) > 0) {
            }
        }
        if (lost)
            continue;  // only the stop ends this wait

        if (r < 0 || (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) {
            // The line is gone (cable pulled, adapter unplugged). Tell the GUI
            // side once, even when evError is not watched: it sets ComPort_Error.
            lost = true;
            link_->line_lost = true;
            if (!Event_Thread_Dispatch(mask_ & TComEvents{TComEvent::evError}))
                break;
            continue;
        }

        TComEvents events;
        if ((fds[1].revents & POLLIN) && !Hold_For_Expected_Answer())
            events.Include(TComEvent::evRxChar);
        if (refire_wait && Clock::now() >= refire_at) {
            refire_wait = false;
            int waiting = 0;
            if (::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting > 0)
                events.Include(TComEvent::evRxChar);
        }
        if (events.Contains(TComEvent::evRxChar) && mask_.Contains(TComEvent::evRx80Full)) {
            int waiting = 0;
            if (::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting >= rx80_level_)
                events.Include(TComEvent::evRx80Full);
        }
        if (sample_counts) {
            Port_Line_Counts now{};
            if (Device_Line_Counts(fd_, now, err) == Device_Result::Ok) {
                events = events | (Line_Events_Between(counts, now) & mask_);
                counts = now;
            }
        }
        if (link_->tx_pending && Device_Output_Count(fd_) <= 0) {
            link_->tx_pending = false;
            events.Include(TComEvent::evTxEmpty);
        }
        if (events.Empty())
            continue;

        last_events_ = events.Bits();
        if (!Event_Thread_Dispatch(events))
            break;
        if (events.Contains(TComEvent::evRxChar)) {
            // Bytes the handler left unread would wake poll() at once, for ever;
            // give them a pause instead.
            int waiting = 0;
            if (::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting > 0) {
                refire_wait = true;
                refire_at = Clock::now() + std::chrono::milliseconds(Rx_Refire_Ms);
            }
        }
    }
    if (!lost)
        ::tcflush(fd_, TCIOFLUSH);
}

bool TComThread::Hold_For_Expected_Answer()
{
    const int expected = link_->rx_expected.exchange(0);
    if (expected <= 0)
        return false;
    int waiting = 0;
    if (::ioctl(fd_, FIONREAD, &waiting) != 0 || waiting >= expected)
        return false;
    const auto until = Clock::now() + std::chrono::nanoseconds(link_->rx_char_ns.load() * (expected - waiting));
    link_->rx_hold_until = until.time_since_epoch().count();
    return true;
}

bool TComThread::Event_Thread_Dispatch(TComEvents events)
{
    switch (sync_) {
    case TSyncMethod::smNone: {
        port_->Event_Thread_Fire(events, generation_);
        std::lock_guard lock(link_->mutex);
        return !link_->stopping;
    }
    case TSyncMethod::smThreadSync:
        return Hand_Off(events, false);
    case TSyncMethod::smWindowSync:
        // One message per event; the receiver lets the sender go before the step runs.
        if (events.Empty())
            return Hand_Off(events, true);
        for (TComEvent event : Event_Step_Order)
            if (events.Contains(event) && !Hand_Off(TComEvents{event}, true))
                return false;
        return true;
    }
    return true;
}

bool TComThread::Hand_Off(TComEvents events, bool release_first)
{
    const std::uint64_t seq = ++sent_;
    auto link = link_;
    TCustomComPort* port = port_;
    const std::uint64_t generation = generation_;
    QMetaObject::invokeMethod(
        port,
        [port, link, seq, events, generation, release_first] {
            if (release_first)
                Release(*link, seq);
            port->Event_Thread_Fire(events, generation);
            Release(*link, seq);
        },
        Qt::QueuedConnection);

    // Also ends when the port is being closed, so a Port_Close on the GUI
    // thread never waits for a thread that waits for the GUI thread.
    std::unique_lock lock(link_->mutex);
    link_->released_changed.wait(lock, [&] { return link_->stopping || link_->released >= seq; });
    return !link_->stopping;
}
