#include "platform/com_port_wait.h"

#include <algorithm>

#include <sys/ioctl.h>

#include "platform/com_port.h"
#include "platform/com_port_device.h"
#include "platform/com_port_thread.h"

namespace {

using Clock = std::chrono::steady_clock;

// How often a write is checked for having drained, while one is pending.
constexpr int Tx_Sample_Ms = 10;

// Answers looked at by time on a paced line before one is looked at by its
// first byte again.
constexpr int Looks_Between_Checks = 15;

constexpr TComEvents Counter_Events = {TComEvent::evCTS, TComEvent::evDSR, TComEvent::evRing,
                                       TComEvent::evRLSD, TComEvent::evBreak, TComEvent::evError};

int Waiting_Bytes(int fd)
{
    int waiting = 0;
    return ::ioctl(fd, FIONREAD, &waiting) == 0 ? waiting : 0;
}

}  // namespace

Com_Event_Wait::Com_Event_Wait(int fd, TComEvents mask, int input_size, Com_Thread_Link& link, int sample_ms)
    : fd_(fd),
      mask_(mask),
      rx80_level_(std::max(1, input_size * 8 / 10)),
      link_(link),
      watch_input_(mask.Contains(TComEvent::evRxChar)),
      sample_every_(sample_ms)
{
    int err = 0;
    sample_counts_ = !(mask_ & Counter_Events).Empty() && Device_Line_Counts(fd_, counts_, err) == Device_Result::Ok;
    sampled_at_ = Clock::now();
}

Com_Event_Wait::Wait Com_Event_Wait::Next() const
{
    Wait wait;
    if (lost_)
        return wait;
    const Clock::time_point now = Clock::now();
    const auto by = [&wait](Clock::time_point due) {
        if (!wait.Due || due < *wait.Due)
            wait.Due = due;
    };
    // A read waiting for the rest of an answer is handed its bytes once
    // they can all be there, not one by one; a hang-up still shows.
    Clock::time_point hold_until{Clock::duration(link_.rx_hold_until.load())};
    if (Looking_Later())
        hold_until = std::max(hold_until, look_at_);
    const bool holding = hold_until > now;
    if (refire_wait_)
        by(refire_at_);
    if (holding)
        by(hold_until);
    if (!refire_wait_ && !holding)
        wait.Input = watch_input_;
    if (sample_counts_)
        by(sampled_at_ + sample_every_);
    if (link_.tx_pending)
        by(now + std::chrono::milliseconds(Tx_Sample_Ms));
    if (wait.Due) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wait.Due - now).count();
        wait.Timeout_Ms = static_cast<int>(std::max<long long>(left, 0));
    }
    return wait;
}

TComEvents Com_Event_Wait::Woke(bool hang_up, bool input)
{
    if (lost_)
        return {};
    if (hang_up) {
        // The line is gone (cable pulled, adapter unplugged). Tell the GUI
        // side once, even when evError is not watched: it sets ComPort_Error.
        lost_ = true;
        link_.line_lost = true;
        return mask_ & TComEvents{TComEvent::evError};
    }
    if (last_bytes_late_ && input) {
        // The last byte of an answer found short at its look: how late it is.
        last_bytes_late_ = false;
        const Clock::duration byte_time = std::chrono::nanoseconds(link_.rx_char_ns.load());
        const Clock::duration late = std::min(byte_time, Clock::now() - answer_due_);
        if (late > late_)
            late_ += (late - late_) / 4;
    }
    TComEvents events;
    if (input && !Hold_For_Expected_Answer())
        events.Include(TComEvent::evRxChar);
    if (refire_wait_ && Clock::now() >= refire_at_) {
        refire_wait_ = false;
        if (Waiting_Bytes(fd_) > 0)
            events.Include(TComEvent::evRxChar);
    }
    if (events.Contains(TComEvent::evRxChar) && mask_.Contains(TComEvent::evRx80Full)
        && Waiting_Bytes(fd_) >= rx80_level_)
        events.Include(TComEvent::evRx80Full);
    if (sample_counts_) {
        Port_Line_Counts now{};
        int err = 0;
        sampled_at_ = Clock::now();
        if (Device_Line_Counts(fd_, now, err) == Device_Result::Ok) {
            events = events | (Line_Events_Between(counts_, now) & mask_);
            counts_ = now;
        }
    }
    if (link_.tx_pending && Device_Output_Count(fd_) <= 0) {
        link_.tx_pending = false;
        events.Include(TComEvent::evTxEmpty);
    }
    return events;
}

void Com_Event_Wait::Expect_Until(Clock::time_point at)
{
    look_at_ = {};
    answer_due_ = at;
    last_bytes_late_ = false;
    if (paced_ && looks_left_ > 0) {
        --looks_left_;
        look_at_ = at + late_;
    }
}

bool Com_Event_Wait::Looking_Later() const
{
    return link_.rx_expected.load() > 0 && look_at_ > Clock::now();
}

int Com_Event_Wait::Bytes_Waiting() const
{
    return Waiting_Bytes(fd_);
}

void Com_Event_Wait::Handed_Over(TComEvents events)
{
    if (lost_ || !events.Contains(TComEvent::evRxChar))
        return;
    if (Waiting_Bytes(fd_) > 0) {
        refire_wait_ = true;
        refire_at_ = Clock::now() + std::chrono::milliseconds(Rx_Refire_Ms);
    }
}

bool Com_Event_Wait::Hold_For_Expected_Answer()
{
    const int expected = link_.rx_expected.exchange(0);
    if (expected <= 0)
        return false;
    const bool first_byte = look_at_ == Clock::time_point{};
    look_at_ = {};
    int waiting = 0;
    if (::ioctl(fd_, FIONREAD, &waiting) != 0)
        return false;
    if (first_byte) {
        // How the line brings an answer: all at once, or at its pace. A first
        // byte that came alone says the line hands bytes over one by one:
        // whether it brings them in bursts is learned again from the holds.
        paced_ = waiting < expected;
        looks_left_ = paced_ ? Looks_Between_Checks : 0;
        if (waiting <= 1)
            link_.rx_holds_overrun = 0;
    }
    if (!first_byte) {
        if (waiting >= expected)
            late_ -= late_ / 16;
        else
            last_bytes_late_ = expected - waiting <= Rx_Wait_Last_Chars;
    }
    if (waiting >= expected)
        return false;
    // Looked at by time and begun late: the rest is held until all but the
    // last few can have come, and those are taken as they arrive (the read
    // waits for them), so the answer is not taken later than its last byte.
    // On a line that brings them in bursts, the rest is not held: it may be
    // waiting in the adapter already.
    const int missing = expected - waiting;
    const int held = first_byte ? missing : Rx_Comes_In_Bursts(link_) ? 0 : missing - Rx_Wait_Last_Chars;
    if (held <= 0)
        return false;
    const auto until = Clock::now() + std::chrono::nanoseconds(link_.rx_char_ns.load() * held);
    link_.rx_hold_leaves = first_byte ? 0 : Rx_Wait_Last_Chars;
    link_.rx_hold_until = until.time_since_epoch().count();
    return true;
}
