#include "platform/com_port_thread.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/com_port.h"
#include "platform/com_port_device.h"

namespace {

// Driver counters are looked at at least this often, where a device has them.
constexpr int Thread_Sample_Ms = 100;
// Without a wake pipe the loop looks at the stop flag this often.
constexpr int Stop_Sample_Ms = 100;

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
      link_(std::move(link)),
      wait_(fd, mask, input_size, *link_, Thread_Sample_Ms)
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
    for (;;) {
        {
            std::lock_guard lock(link_->mutex);
            if (link_->stopping)
                break;
        }
        const Com_Event_Wait::Wait next = wait_.Next();
        pollfd fds[2] = {{wake_[0], POLLIN, 0}, {wait_.Lost() ? -1 : fd_, short(next.Input ? POLLIN : 0), 0}};
        int timeout = next.Timeout_Ms;
        if (wake_[0] < 0)
            timeout = timeout < 0 ? Stop_Sample_Ms : std::min(timeout, Stop_Sample_Ms);

        const int r = ::poll(fds, 2, timeout);
        if (r < 0 && errno == EINTR)
            continue;
        if (fds[0].revents & POLLIN) {
            char buf[64];
            while (::read(wake_[0], buf, sizeof buf) > 0) {
            }
        }
        if (wait_.Lost())
            continue;  // only the stop ends this wait

        const bool hang_up = r < 0 || (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL));
        const TComEvents events = wait_.Woke(hang_up, fds[1].revents & POLLIN);
        if (wait_.Lost()) {
            if (!Event_Thread_Dispatch(events))
                break;
            continue;
        }
        if (events.Empty())
            continue;

        last_events_ = events.Bits();
        if (!Event_Thread_Dispatch(events))
            break;
        wait_.Handed_Over(events);
    }
    if (!wait_.Lost())
        ::tcflush(fd_, TCIOFLUSH);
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
