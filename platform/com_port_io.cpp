// Transfers and device state of the port: read and write with the Windows
// time-out rules (a read that blocks and one that does not), purge, input
// count, modem lines, line errors.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include <QTimer>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/com_port.h"
#include "platform/com_port_device.h"
#include "platform/com_port_thread.h"
#include "platform/com_port_watch.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds until t, rounded up so a poll never wakes just before it.
int Ms_Until(Clock::time_point t)
{
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(t - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, 1 << 30));
}

Port_Timeout_Values Values_Of(const TComTimeouts& t)
{
    return {t.ReadInterval(), t.ReadTotalMultiplier(), t.ReadTotalConstant(), t.WriteTotalMultiplier(),
            t.WriteTotalConstant()};
}

// Takes what waits on fd, up to count bytes, without waiting; a line that
// fails sets ComPort_Error.
int Take_Waiting(int fd, unsigned char* bytes, int count)
{
    int got = 0;
    while (!ComPort_Error && got < count) {
        // 0 is "nothing waiting" on a line left with VMIN 0.
        const ssize_t n = ::read(fd, bytes + got, static_cast<size_t>(count - got));
        if (n > 0) {
            got += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            ComPort_Error = 1;  // EIO, ENXIO: the line is gone
        break;
    }
    return got;
}

bool Hung_Up(short revents)
{
    return (revents & (POLLERR | POLLNVAL)) || ((revents & POLLHUP) && !(revents & POLLIN));
}

}  // namespace

int TCustomComPort::Port_Write(const void* buffer, int count)
{
    if (ComPort_Error || count <= 0)
        return 0;
    if (fd_ < 0) {
        ComPort_Error = 1;
        return 0;
    }
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(Write_Limit_Ms(Values_Of(timeouts_), count, Line_Rate(Line_Settings())));
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    int done = 0;
    written_at_ = Clock::now();
    while (done < count) {
        const ssize_t n = ::write(fd_, bytes + done, static_cast<size_t>(count - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            // The write time-outs end a stalled write with what went out; that is no failure.
            const int wait = Ms_Until(deadline);
            if (wait <= 0)
                break;
            pollfd pfd{fd_, POLLOUT, 0};
            const int r = ::poll(&pfd, 1, wait);
            if (r < 0 && errno != EINTR) {
                ComPort_Error = 1;
                break;
            }
            if (r > 0 && (pfd.revents & (POLLERR | POLLNVAL | POLLHUP))) {
                ComPort_Error = 1;
                break;
            }
            continue;
        }
        ComPort_Error = 1;  // EIO, ENXIO: the line is gone
        break;
    }
    written_count_ = done;
    // Watching the output drain costs a wake-up (and an event thread its
    // hand-off) per write: only while someone listens.
    if (done > 0 && OnTxEmpty) {
        if (thread_)
            thread_->Event_Thread_Nudge();
        if (watch_)
            watch_->Nudge();
    }
    return done;
}

int TCustomComPort::Port_Read(void* buffer, int count)
{
    if (ComPort_Error || count <= 0)
        return 0;
    if (fd_ < 0) {
        ComPort_Error = 1;
        return 0;
    }
    const Port_Line_Settings line = Line_Settings();
    const Port_Read_Limits limits = Read_Limits(Values_Of(timeouts_), count, Line_Rate(line));
    const auto char_time = std::chrono::nanoseconds(Char_Time_Ns(line));
    const auto start = Clock::now();
    const auto end = start + std::chrono::milliseconds(limits.Total_Ms);
    Clock::time_point last_byte{};
    auto* bytes = static_cast<unsigned char*>(buffer);
    int got = 0;
    bool came = false;  // the last look found bytes
    for (;;) {
        // 0 is "nothing yet" on a line left with VMIN 0; a hang-up shows in poll().
        const ssize_t n = ::read(fd_, bytes + got, static_cast<size_t>(count - got));
        if (n > 0) {
            got += static_cast<int>(n);
            last_byte = Clock::now();
            if (got == count || limits.Until_First)
                break;
            came = true;  // and took all there was: a tty read stops only there
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno != EAGAIN) {
            ComPort_Error = 1;  // EIO, ENXIO: the line is gone
            break;
        }
        if (limits.At_Once)
            break;
        auto until = end;
        if (got > 0 && limits.Interval_Ms >= 0)
            until = std::min(until, last_byte + std::chrono::milliseconds(limits.Interval_Ms));
        if (Clock::now() >= until)
            break;
        const int missing = count - got;
        if (came && missing > Rx_Wait_Last_Chars) {
            // The bytes still missing come no faster than the line carries
            // them. Sleep until all but the last few can be there, then wait
            // for those themselves: one wake-up for the bulk of an answer,
            // and the read returns as its last byte arrives.
            came = false;
            std::this_thread::sleep_until(std::min(until, last_byte + char_time * (missing - Rx_Wait_Last_Chars)));
            continue;
        }
        came = false;
        // Wait for the next byte itself.
        pollfd pfd{fd_, POLLIN, 0};
        const int r = ::poll(&pfd, 1, std::max(Ms_Until(until), 1));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 || (r > 0 && Hung_Up(pfd.revents))) {
            ComPort_Error = 1;
            break;
        }
    }
    if (!ComPort_Error)
        Port_Input_Count();  // a driver that fails after the transfer shows here too
    return got;
}

// ---- reading without blocking ----

void TCustomComPort::Port_Read_Async(void* buffer, int count, std::function<void(int got)> on_done)
{
    Port_Read_Cancel();
    if (ComPort_Error || count <= 0 || fd_ < 0) {
        if (!ComPort_Error && count > 0)
            ComPort_Error = 1;
        if (on_done)
            on_done(0);
        return;
    }
    const Port_Line_Settings line = Line_Settings();
    auto read = std::make_unique<Com_Async_Read>();
    read->buffer = static_cast<unsigned char*>(buffer);
    read->count = count;
    read->limits = Read_Limits(Values_Of(timeouts_), count, Line_Rate(line));
    read->char_time = std::chrono::nanoseconds(Char_Time_Ns(line));
    read->start = Clock::now();
    read->end = read->start + std::chrono::milliseconds(read->limits.Total_Ms);
    read->done = std::move(on_done);
    // Taken as a hold for the answer's pace ends (before the cancel below forgets it).
    if (link_ && link_->rx_hold_until.load() != 0)
        read->after_hold = link_->rx_hold_leaves.load();
    read_ = std::move(read);
    if (!read_timer_) {
        read_timer_ = new QTimer(this);
        read_timer_->setSingleShot(true);
        read_timer_->setTimerType(Qt::PreciseTimer);
        connect(read_timer_, &QTimer::timeout, this, [this] {
            if (read_)
                Async_Read_Step();
        });
    }
    Async_Read_Step();
}

void TCustomComPort::Port_Expect_Input(int count)
{
    if (!link_)
        return;
    const std::int64_t char_ns = Char_Time_Ns(Line_Settings());
    link_->rx_char_ns = char_ns;
    link_->rx_expected = std::max(count, 0);
    // The answer cannot be whole before the request has crossed the line and
    // its own bytes after it: the watch first looks then (and as late again as
    // this line's answers usually end, at most a byte's time), not at its
    // first byte. An ECU that takes longer to begin costs a second look.
    if (watch_ && count > 0)
        watch_->Expect(written_at_ + std::chrono::nanoseconds(char_ns * (std::int64_t{written_count_} + count)));
}

bool TCustomComPort::Port_Input_Held() const
{
    if (link_ && link_->rx_hold_until.load() > Clock::now().time_since_epoch().count())
        return true;
    // The watch looks at an expected answer only once all of it can have
    // come: what came before then is held as well.
    return watch_ && watch_->Input_Held();
}

int TCustomComPort::Port_Read_Cancel()
{
    if (read_timer_)
        read_timer_->stop();
    if (link_) {
        link_->rx_expected = 0;
        link_->rx_hold_until = 0;
    }
    const int got = read_ ? read_->got : 0;
    read_.reset();
    return got;
}

bool TCustomComPort::Port_Read_Quiet(int quiet_ms)
{
    if (!read_)
        return false;
    // Bytes the event wait holds back for the read's pace have come.
    if (!ComPort_Error && Port_Input_Count() > 0)
        return false;
    const Clock::time_point since = read_->got > 0 ? read_->last_byte : read_->start;
    return Clock::now() - since >= std::chrono::milliseconds(std::max(quiet_ms, 0));
}

int TCustomComPort::Port_Read_Waiting(void* buffer, int count)
{
    if (ComPort_Error || count <= 0)
        return 0;
    if (fd_ < 0) {
        ComPort_Error = 1;
        return 0;
    }
    return Take_Waiting(fd_, static_cast<unsigned char*>(buffer), count);
}

void TCustomComPort::Async_Read_Step()
{
    Com_Async_Read& r = *read_;
    // A hang-up shows in the event wait.
    const int taken = Take_Waiting(fd_, r.buffer + r.got, r.count - r.got);
    const bool came = taken > 0;  // this look found bytes
    if (came) {
        r.got += taken;
        r.last_byte = Clock::now();
    }
    if (link_ && r.after_hold > 0 && !ComPort_Error) {
        // The hold left the last bytes to come by themselves: were they here already?
        if (r.got == r.count)
            link_->rx_holds_overrun = std::min(link_->rx_holds_overrun.load() + 1, 2);
        else
            link_->rx_holds_overrun = 0;
    }
    r.after_hold = 0;
    if (link_) {
        link_->rx_hold_until = 0;
        link_->rx_hold_leaves = 0;
    }
    if (ComPort_Error || r.got == r.count || r.limits.At_Once || (r.limits.Until_First && r.got > 0)) {
        Async_Read_Finish();
        return;
    }
    auto until = r.end;
    if (r.got > 0 && r.limits.Interval_Ms >= 0)
        until = std::min(until, r.last_byte + std::chrono::milliseconds(r.limits.Interval_Ms));
    if (Clock::now() >= until) {
        Async_Read_Finish();
        return;
    }
    const int missing = r.count - r.got;
    if (came && missing > Rx_Wait_Last_Chars && link_ && !Rx_Comes_In_Bursts(*link_)) {
        // The bytes still missing come no faster than the line carries them:
        // the event wait hands them over once all but the last few can be
        // there, and the last ones as they arrive.
        const auto hold = std::min(until, r.last_byte + r.char_time * (missing - Rx_Wait_Last_Chars));
        link_->rx_hold_leaves = Rx_Wait_Last_Chars;
        link_->rx_hold_until = hold.time_since_epoch().count();
        r.after_hold = Rx_Wait_Last_Chars;
    }
    read_timer_->start(std::max(Ms_Until(until), 1));
}

void TCustomComPort::Async_Read_Finish()
{
    const int got = read_->got;
    const std::function<void(int)> done = std::move(read_->done);
    Port_Read_Cancel();
    if (!ComPort_Error)
        Port_Input_Count();  // a driver that fails after the transfer shows here too
    if (done)
        done(got);
}

void TCustomComPort::Port_Clear_Buffer(bool input, bool output)
{
    if (ComPort_Error || (!input && !output))
        return;
    if (fd_ < 0) {
        ComPort_Error = 1;
        return;
    }
    if (input && link_) {
        link_->rx_expected = 0;
        link_->rx_hold_until = 0;
    }
    const int which = input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH;
    if (::tcflush(fd_, which) != 0)
        ComPort_Error = 1;
}

void TCustomComPort::Port_Abort()
{
    // Our transfers run to their end on the caller's thread, so nothing is
    // pending; only a port without a device fails, so a caller still learns
    // that nothing is open.
    if (fd_ < 0)
        ComPort_Error = 1;
}

int TCustomComPort::Port_Input_Count()
{
    int waiting = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &waiting) != 0) {
        ComPort_Error = 1;
        return 0;
    }
    return waiting;
}

TComSignals TCustomComPort::Port_Signals()
{
    TComSignals lines;
    if (fd_ < 0) {
        ComPort_Error = 1;
        return lines;
    }
    if (link_ && link_->line_lost)
        return lines;  // already reported; a dead line has no lines
    int err = 0;
    if (Device_Signals(fd_, lines, err) == Device_Result::Failed)
        ComPort_Error = 1;
    return lines;
}

TComErrors TCustomComPort::Port_Line_Errors()
{
    if (link_ && link_->line_lost) {
        if (loss_reported_)
            return {};
        loss_reported_ = true;
        return {TComError::ceIO};
    }
    if (fd_ < 0)
        throw EComPort(ComPort_Msg_Clear_Error, EBADF);
    Port_Line_Counts now{};
    int err = 0;
    switch (Device_Line_Counts(fd_, now, err)) {
    case Device_Result::Refused:
        return {};
    case Device_Result::Failed:
        throw EComPort(ComPort_Msg_Clear_Error, err);
    case Device_Result::Ok:
        break;
    }
    const TComErrors errors = counts_known_ ? Line_Errors_Between(counts_, now, parity_.Check()) : TComErrors{};
    counts_ = now;
    counts_known_ = true;
    return errors;
}
