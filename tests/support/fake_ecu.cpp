/*
 * Plays an ECU on a pseudo-terminal that the program opens as its serial port. One worker thread
 * waits in ppoll, cuts the incoming bytes into requests, records them, asks a responder for the
 * answer, and puts that answer, whole or spoiled by a queued fault, into a queue ordered by due
 * time. The same thread moves due bytes to a backlog and writes them to the terminal, at once or
 * at the pace of a line. Tests change the set-up and read the records from their own threads under
 * one mutex. Pulling or plugging the cable stops the worker before the terminal is touched.
 */
#include "support/fake_ecu.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace test_support {

namespace {

using Clock = std::chrono::steady_clock;

// 10 bits a byte (start, 8 data, stop).
Clock::duration Byte_Time_At(int baud)
{
    // 9600 baud gives 1,041,666 ns, about 1.04 ms a byte. Zero stands for no pacing throughout.
    return baud > 0 ? std::chrono::nanoseconds(10'000'000'000LL / baud) : Clock::duration::zero();
}
// The program writes a request in one go; a fragment followed by a pause this
// long is garbage and is thrown away, so the next request is cut in step.
constexpr auto Resync_Gap = std::chrono::milliseconds(100);
// A length rule that never decides must not make the fake hoard bytes.
constexpr std::size_t Max_Pending = 1024;

[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error("fake ECU: " + what + ": " + std::strerror(errno));
}

void Close_Fd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // The -1 lets Close_Pty() run twice in a row, as it does when a pulled cable is plugged in
    // again.
    fd = -1;
}

void Set_Flags(int fd, int fd_flags, int status_flags)
{
    if (fd_flags)
        ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | fd_flags);
    if (status_flags)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | status_flags);
}

}  // namespace

std::uint8_t Sum_Of(const Bytes& bytes)
{
    // The sum wraps at 256: 0x81 + 0x90 = 0x111 gives 0x11.
    std::uint8_t sum = 0;
    for (auto b : bytes)
        sum = static_cast<std::uint8_t>(sum + b);
    return sum;
}

Bytes Make_Frame(std::uint8_t cls, std::uint8_t cmd, const Bytes& data)
{
    Bytes frame;
    frame.reserve(data.size() + 3);
    frame.push_back(cls);
    frame.push_back(cmd);
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(Sum_Of(frame));
    return frame;
}

struct Fake_ECU::State {
    // A piece of an answer waiting for its time on the line.
    struct Outgoing {
        Bytes bytes;
        std::size_t offset = 0;  // bytes already written (paced parts)
        Clock::duration byte_time{};  // paced: one byte's wire time
        Clock::time_point wire_at{};  // paced: its next byte has crossed the line
        std::size_t sent_index = 0;       // its entry in sent
        std::uint64_t sent_clears = 0;    // while sent had not been cleared since
    };

    mutable std::mutex mutex;
    mutable std::condition_variable frames_changed;

    std::string folder;
    std::string link_path;
    int master = -1;
    int slave = -1;  // kept open so the master never sees the program's closes
    // A pipe to the worker: Wake() writes to [1], and ppoll watches [0] beside the terminal.
    std::array<int, 2> wake{-1, -1};

    std::thread worker;
    bool stop = false;

    std::vector<std::uint8_t> accepted{Class_Chain};
    Length_Rule length_rule;
    std::map<std::pair<std::uint8_t, std::uint8_t>, Responder> responders;
    Responder any;
    Answer_Observer answered;
    std::deque<std::pair<Fault, Fault_Options>> faults;
    bool silent = false;
    Clock::duration byte_time{};  // paced: one byte's wire time, else zero
    Clock::duration lag_most{};   // each answer begins up to this much later
    // The fixed seed makes the sequence of lags the same for each fake.
    std::minstd_rand lag_random{59};
    Clock::duration turn{};       // the ECU's own time before it answers
    Clock::duration usb_frame{};  // paced bytes are handed over once a frame
    int answering = 0;  // responder calls in flight
    // Answers to requests go out no earlier (an answer that holds the later ones).
    Clock::time_point held_until{};

    std::vector<Received_Frame> received;
    std::vector<Sent_Part> sent;
    std::uint64_t sent_clears = 0;
    // Ordered by due time; equal times keep their order of insertion.
    std::multimap<Clock::time_point, Outgoing> outgoing;

    // Worker-only state.
    Bytes rx;
    Clock::time_point last_rx{};
    Bytes backlog;  // bytes the terminal did not take yet
    bool master_broken = false;
    // Paced: the last byte of the part going out is on the line then.
    Clock::time_point line_busy_until{};

    // Gets the worker out of ppoll, which may be sleeping without a timeout or until a later part
    // is due. Needed after a change to stop or to outgoing made on another thread.
    void Wake()
    {
        const char c = 1;
        [[maybe_unused]] auto n = ::write(wake[1], &c, 1);  // a full pipe already wakes
    }

    void Open_Pty()
    {
        int m = -1;
        int s = -1;
        if (::openpty(&m, &s, nullptr, nullptr, nullptr) != 0)
            Fail("openpty");
        // Raw from the start: nothing the fake writes may be echoed or cooked
        // before the program opens the port and sets it up itself.
        termios tio{};
        ::tcgetattr(s, &tio);
        ::cfmakeraw(&tio);
        ::cfsetspeed(&tio, B9600);
        ::tcsetattr(s, TCSANOW, &tio);
        // The worker reads and writes the master without blocking, so a full terminal cannot stall
        // it; what is not taken stays in the backlog.
        Set_Flags(m, FD_CLOEXEC, O_NONBLOCK);
        Set_Flags(s, FD_CLOEXEC, 0);

        char name[256] = {};
        if (::ttyname_r(s, name, sizeof name) != 0) {
            ::close(m);
            ::close(s);
            Fail("ttyname_r");
        }
        // Replace the link in one step so the path never dangles half-made.
        const std::string tmp = folder + "/.port.new";
        ::unlink(tmp.c_str());
        if (::symlink(name, tmp.c_str()) != 0 || ::rename(tmp.c_str(), link_path.c_str()) != 0) {
            ::close(m);
            ::close(s);
            Fail("symlink");
        }
        std::lock_guard lock(mutex);
        master = m;
        slave = s;
        master_broken = false;
    }

    // Only to be called with the worker stopped, since it clears rx, backlog and line_busy_until,
    // which the worker uses without the lock. Bytes under way are lost with the cable, and a hold
    // from before does not delay answers on the next one. The received and sent records stay.
    void Close_Pty()
    {
        std::lock_guard lock(mutex);
        Close_Fd(master);
        Close_Fd(slave);
        ::unlink(link_path.c_str());
        outgoing.clear();
        backlog.clear();
        rx.clear();
        held_until = {};
        line_busy_until = {};
    }

    void Start_Worker()
    {
        {
            std::lock_guard lock(mutex);
            stop = false;
        }
        worker = std::thread([this] { Run(); });
    }

    void Stop_Worker()
    {
        // After Pull_Cable() there is no worker, so plugging in or destroying the fake then passes
        // through here without a join.
        if (!worker.joinable())
            return;
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        Wake();
        // Waits for a responder or observer still running. The mutex must be free here, as the
        // worker needs it to see stop, and the caller must not be the worker itself: a responder
        // cannot pull or plug the cable.
        worker.join();
    }

    void Run()
    {
        for (;;) {
            timespec ts{};
            timespec* timeout = nullptr;
            {
                std::lock_guard lock(mutex);
                if (stop)
                    return;
                // With a backlog the worker waits for room in the terminal instead of the next due
                // time; with neither, it sleeps until input or Wake().
                if (!outgoing.empty() && backlog.empty()) {
                    // A due time already past becomes a zero timeout, as ppoll refuses a negative
                    // one. 1,500,000,000 ns is split into 1 s and 500,000,000 ns.
                    auto wait = std::max(outgoing.begin()->first - Clock::now(), Clock::duration::zero());
                    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
                    ts.tv_sec = static_cast<time_t>(ns / 1000000000);
                    ts.tv_nsec = static_cast<long>(ns % 1000000000);
                    timeout = &ts;
                }
            }
            // ppoll skips a descriptor of -1, so with a broken master the worker still hears
            // Wake() and can be stopped.
            pollfd fds[2] = {{wake[0], POLLIN, 0}, {master_broken ? -1 : master, POLLIN, 0}};
            // Asked for only with bytes to write: a terminal with room would otherwise end each
            // ppoll at once and the loop would spin.
            if (!backlog.empty())
                fds[1].events |= POLLOUT;
            if (::ppoll(fds, 2, timeout, nullptr) < 0 && errno != EINTR)
                return;

            if (fds[0].revents & POLLIN) {
                char buf[64];
                // Empties the pipe, so several wakes cost one round; the read end is non-blocking,
                // which ends the loop.
                while (::read(wake[0], buf, sizeof buf) > 0) {
                }
            }
            if (fds[1].revents & (POLLIN | POLLHUP | POLLERR))
                Read_Master();
            // Runs whatever ended the wait, because a timeout for a due part sets no revents.
            Flush_Due();
        }
    }

    void Read_Master()
    {
        std::uint8_t buf[512];
        const auto n = ::read(master, buf, sizeof buf);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (n <= 0) {
            // Cannot happen while the fake holds the slave; never spin on it.
            master_broken = true;
            return;
        }
        const auto now = Clock::now();
        // Three bytes of a five-byte request followed by 150 ms of nothing are dropped when the
        // next bytes come. The check needs new input; the pause alone clears nothing.
        if (!rx.empty() && now - last_rx > Resync_Gap)
            rx.clear();
        last_rx = now;
        rx.insert(rx.end(), buf, buf + n);
        Cut_Requests(now);
    }

    void Cut_Requests(Clock::time_point now)
    {
        // A length rule gets at least class and command to decide on. One read may hold several
        // requests, or a part of one that stays in rx for the next read.
        while (rx.size() >= 2) {
            // The rule is copied and then called unlocked, so it may take a lock of its own or
            // call the fake.
            Length_Rule rule;
            {
                std::lock_guard lock(mutex);
                rule = length_rule;
            }
            // Without a rule a request is 5 bytes long. A rule returns 0 when it needs more bytes
            // to decide.
            std::size_t len = rule ? rule(rx) : 5;
            if (len == 0) {
                if (rx.size() > Max_Pending)
                    rx.clear();
                return;
            }
            // Handle_Request() reads frame[0] and frame[1], so a rule's 1 is raised to 2.
            len = std::max<std::size_t>(len, 2);
            if (rx.size() < len)
                return;
            Bytes frame(rx.begin(), rx.begin() + static_cast<std::ptrdiff_t>(len));
            rx.erase(rx.begin(), rx.begin() + static_cast<std::ptrdiff_t>(len));
            Handle_Request(frame, now);
        }
    }

    // Records one request, then has it answered. Runs on the worker, so a slow responder holds up
    // reading and sending alike.
    void Handle_Request(const Bytes& frame, Clock::time_point now)
    {
        const bool sum_ok = Sum_Of(Bytes(frame.begin(), frame.end() - 1)) == frame.back();
        Responder responder;
        {
            std::lock_guard lock(mutex);
            // Kept before any decision: requests with a wrong sum, of a foreign class or sent
            // during silence show up in Received() too.
            received.push_back({frame, sum_ok, now});
            // Decided together with the record, so a test that waits for the
            // frame and then changes the set-up cannot change this answer.
            const bool accepted_class =
                std::find(accepted.begin(), accepted.end(), frame[0]) != accepted.end();
            if (sum_ok && accepted_class && !silent) {
                auto it = responders.find({frame[0], frame[1]});
                responder = it != responders.end() ? it->second : any;
            }
            // Counted under the same lock that read silent. Stop_Answering() therefore either sees
            // this call in flight or has silenced it beforehand.
            if (responder)
                ++answering;
        }
        frames_changed.notify_all();
        if (!responder)
            return;
        // Called unlocked: a responder may use the fake (queue a fault, ...).
        auto answer = responder(frame);
        Answer_Observer observer;
        Bytes told;
        {
            std::lock_guard lock(mutex);
            // A responder that returns nothing, or an empty frame, uses up no fault; the fault
            // waits for the next real answer.
            if (answer && !answer->empty()) {
                std::optional<Fault> fault;
                Fault_Options options;
                if (!faults.empty()) {
                    fault = faults.front().first;
                    options = faults.front().second;
                    faults.pop_front();
                }
                // The observer is told the answer as the responder made it, even if a fault then
                // alters it, and hears nothing of a dropped one. It runs before the bytes leave,
                // as this same thread writes them later in Flush_Due().
                if (fault != Fault::Drop) {
                    observer = answered;
                    told = *answer;
                }
                // Paced, the request's last byte reaches the ECU only after
                // its wire time; it answers from then on.
                auto from = std::max(
                    {Clock::now(), Delivered_At(now) + byte_time * static_cast<long>(frame.size()) + turn, held_until});
                // The lag comes on top of the start worked out above. Paced at 9600 baud, a 5-byte
                // request takes about 5.2 ms on the line, then comes the turn, then a lag from 0
                // to lag_most inclusive.
                if (lag_most > Clock::duration::zero())
                    from += Clock::duration(std::uniform_int_distribution<Clock::rep>(0, lag_most.count())(lag_random));
                if (fault)
                    Apply_Fault(std::move(*answer), *fault, options, from);
                else
                    Schedule(std::move(*answer), from);
            }
        }
        // Still counted as answering, so Stop_Answering waits for the observer too.
        if (observer)
            observer(frame, told);
        std::lock_guard lock(mutex);
        --answering;
        frames_changed.notify_all();
    }

    // Called with the mutex held.
    void Apply_Fault(Bytes answer, Fault fault, const Fault_Options& options, Clock::time_point now)
    {
        switch (fault) {
        case Fault::Drop:
            return;
        case Fault::Wrong_Sum:
            // One off is enough to make the sum wrong, and 0xFF wraps to 0x00.
            answer.back() = static_cast<std::uint8_t>(answer.back() + 1);
            break;
        case Fault::Wrong_Header:
            if (answer.size() >= 3) {
                // The command is inverted (0x81 becomes 0x7E) and the sum made to fit again, so
                // the header alone is wrong. An answer under 3 bytes goes out as it is.
                answer[1] = static_cast<std::uint8_t>(~answer[1]);
                answer.back() = Sum_Of(Bytes(answer.begin(), answer.end() - 1));
            }
            break;
        case Fault::Short:
            // A one-byte answer becomes empty here, and Schedule() then sends nothing.
            answer.pop_back();
            break;
        case Fault::Long:
            answer.push_back(0x00);
            break;
        case Fault::Split: {
            // 7 bytes are split into 3 and 4; a single byte goes out first and leaves no rest.
            const auto half = std::max<std::size_t>(answer.size() / 2, 1);
            Bytes first(answer.begin(), answer.begin() + static_cast<std::ptrdiff_t>(half));
            Bytes rest(answer.begin() + static_cast<std::ptrdiff_t>(half), answer.end());
            const auto first_time = byte_time * static_cast<long>(half);
            // The gap counts from the end of the first half on the line, not from its start.
            const auto rest_due = now + first_time + std::chrono::milliseconds(options.gap_ms);
            // Answers to later requests then start after the rest has gone out. Without the hold,
            // one could land in the gap between the two halves.
            if (options.holds_later)
                held_until = rest_due + byte_time * static_cast<long>(rest.size());
            Schedule(std::move(first), now);
            if (!rest.empty())
                Schedule(std::move(rest), rest_due);
            return;
        }
        case Fault::Late: {
            const auto due = now + std::chrono::milliseconds(options.delay_ms);
            // Without the hold, the answer to a later request can overtake this one.
            if (options.holds_later)
                held_until = due + byte_time * static_cast<long>(answer.size());
            Schedule(std::move(answer), due);
            return;
        }
        case Fault::Half:
            answer.resize(std::max<std::size_t>(answer.size() / 2, 1));
            break;
        }
        Schedule(std::move(answer), now);
    }

    // When what is on the line (or written) at t reaches the other side: an
    // adapter's next frame, or at once.
    Clock::time_point Delivered_At(Clock::time_point t) const
    {
        if (usb_frame <= Clock::duration::zero() || byte_time == Clock::duration::zero())
            return t;
        // Rounds up to the next multiple of the frame: with frames of 1000 µs, 2300 µs becomes
        // 3000 µs and 3000 µs stays. Taking off one tick keeps an exact multiple from moving on a
        // whole frame.
        const auto frames = (t.time_since_epoch() + usb_frame - Clock::duration(1)) / usb_frame;
        return Clock::time_point(usb_frame * frames);
    }

    // Called with the mutex held.
    void Schedule(Bytes bytes, Clock::time_point due)
    {
        // With the cable out there is no master, and the bytes are dropped, not kept for the next
        // plug.
        if (bytes.empty() || master < 0)
            return;
        // Paced, a byte is there once its last bit crossed the line.
        const Clock::time_point wire_at = due + byte_time;
        // The part carries its own byte time, so a change of line rate leaves parts already queued
        // at their old pace.
        outgoing.emplace(Delivered_At(wire_at), Outgoing{std::move(bytes), 0, byte_time, wire_at});
        Wake();
    }

    void Flush_Due()
    {
        {
            std::lock_guard lock(mutex);
            const auto now = Clock::now();
            while (!outgoing.empty() && outgoing.begin()->first <= now) {
                auto node = outgoing.extract(outgoing.begin());
                auto& part = node.mapped();
                const bool paced = part.byte_time != Clock::duration::zero();
                // Only a part that has not begun is moved. If a 5-byte part at 9600 baud keeps the
                // line busy until 5.2 ms, the first byte of the next is due at about 6.25 ms, so
                // the bytes of two answers never mix.
                if (part.offset == 0 && paced && part.wire_at < line_busy_until) {
                    // Another part is still going out: this one follows it.
                    part.wire_at = line_busy_until + part.byte_time;
                    node.key() = Delivered_At(part.wire_at);
                    outgoing.insert(std::move(node));
                    continue;
                }
                // wire_at is the time of the first byte, hence the size less one.
                if (part.offset == 0 && paced)
                    line_busy_until = part.wire_at + part.byte_time * static_cast<long>(part.bytes.size() - 1);
                // The record is made as the first byte leaves. Its index is kept with the count of
                // clears, because after Clear_Sent() the same index may belong to another part.
                if (part.offset == 0) {
                    part.sent_index = sent.size();
                    part.sent_clears = sent_clears;
                    sent.push_back({part.bytes, now, now});
                }
                if (!paced) {
                    backlog.insert(backlog.end(), part.bytes.begin(), part.bytes.end());
                    continue;
                }
                // A paced part gives one byte and goes back into the queue under the time of its
                // next. Bytes that fall into the same adapter frame get equal times and leave in
                // one write.
                backlog.push_back(part.bytes[part.offset++]);
                if (part.offset < part.bytes.size()) {
                    part.wire_at += part.byte_time;
                    node.key() = Delivered_At(part.wire_at);
                    outgoing.insert(std::move(node));
                } else if (part.sent_clears == sent_clears && part.sent_index < sent.size()) {
                    // For a paced part the end is known only now; an unpaced one keeps the equal
                    // times it was recorded with.
                    sent[part.sent_index].last_time = now;
                }
            }
        }
        // Done outside the lock: the backlog belongs to the worker, and master changes only while
        // the worker is stopped.
        if (backlog.empty() || master_broken)
            return;
        // The terminal may take fewer bytes than offered. The rest stays in order and the next
        // ppoll waits for room.
        const auto n = ::write(master, backlog.data(), backlog.size());
        if (n > 0)
            backlog.erase(backlog.begin(), backlog.begin() + n);
    }
};

Fake_ECU::Fake_ECU() : state_(std::make_unique<State>())
{
    auto& s = *state_;
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp fills in the XXXXXX in place, so fakes
    // running side by side get folders of their own.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fake-ecu-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        Fail("mkdtemp");
    s.folder = pattern;
    s.link_path = s.folder + "/ttyECU";
    if (::pipe2(s.wake.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        Fail("pipe2");
    // The pipe and the terminal must exist before the worker starts, which polls both.
    s.Open_Pty();
    s.Start_Worker();
}

// The worker goes first, since it uses the descriptors closed after it. The folder goes last, as
// rmdir takes only an empty one.
Fake_ECU::~Fake_ECU()
{
    auto& s = *state_;
    s.Stop_Worker();
    s.Close_Pty();
    Close_Fd(s.wake[0]);
    Close_Fd(s.wake[1]);
    ::unlink((s.folder + "/.port.new").c_str());
    ::rmdir(s.folder.c_str());
}

std::string Fake_ECU::Port_Path() const
{
    return state_->link_path;
}

termios Fake_ECU::Line_Settings() const
{
    std::lock_guard lock(state_->mutex);
    termios tio{};
    // Both ends name the same terminal, so the slave held here shows the settings the program
    // made. With the cable out the result is all zeros.
    if (state_->slave >= 0)
        ::tcgetattr(state_->slave, &tio);
    return tio;
}

void Fake_ECU::Set_Accepted_Classes(std::vector<std::uint8_t> classes)
{
    std::lock_guard lock(state_->mutex);
    state_->accepted = std::move(classes);
}

void Fake_ECU::Set_Length_Rule(Length_Rule rule)
{
    std::lock_guard lock(state_->mutex);
    state_->length_rule = std::move(rule);
}

void Fake_ECU::On(std::uint8_t cls, std::uint8_t cmd, Responder responder)
{
    std::lock_guard lock(state_->mutex);
    // Replaces an earlier responder for the same pair. An empty one leaves the pair unanswered,
    // even with a responder set by On_Any().
    state_->responders[{cls, cmd}] = std::move(responder);
}

void Fake_ECU::On_Any(Responder responder)
{
    std::lock_guard lock(state_->mutex);
    state_->any = std::move(responder);
}

void Fake_ECU::On_Answered(Answer_Observer observer)
{
    std::lock_guard lock(state_->mutex);
    state_->answered = std::move(observer);
}

void Fake_ECU::Queue_Fault(Fault fault, Fault_Options options)
{
    std::lock_guard lock(state_->mutex);
    state_->faults.emplace_back(fault, options);
}

void Fake_ECU::Set_Silent(bool silent)
{
    std::lock_guard lock(state_->mutex);
    // Concerns requests that come from now on; answers already scheduled still go out.
    state_->silent = silent;
}

// Silences the fake, then waits until no responder or observer is running, so a test can change
// what they use. Called from one of them it would wait for itself for ever. The silence stays
// until Set_Silent(false).
void Fake_ECU::Stop_Answering()
{
    std::unique_lock lock(state_->mutex);
    state_->silent = true;
    state_->frames_changed.wait(lock, [this] { return state_->answering == 0; });
}

void Fake_ECU::Set_Pacing(bool at_9600_baud)
{
    Set_Line_Rate(at_9600_baud ? 9600 : 0);
}

void Fake_ECU::Set_Line_Rate(int baud)
{
    std::lock_guard lock(state_->mutex);
    state_->byte_time = Byte_Time_At(baud);
}

// Goes past silence, faults, lag and holds, but a paced part still waits its turn on the line, and
// the bytes appear in Sent().
void Fake_ECU::Send_Raw(const Bytes& bytes)
{
    std::lock_guard lock(state_->mutex);
    state_->Schedule(bytes, std::chrono::steady_clock::now());
}

void Fake_ECU::Pull_Cable()
{
    state_->Stop_Worker();
    state_->Close_Pty();
}

// Works with the cable in or out. The terminal is a new one behind the same path; responders,
// queued faults and records carry over.
void Fake_ECU::Plug_Cable()
{
    state_->Stop_Worker();
    state_->Close_Pty();
    state_->Open_Pty();
    state_->Start_Worker();
}

std::vector<Received_Frame> Fake_ECU::Received() const
{
    std::lock_guard lock(state_->mutex);
    return state_->received;
}

std::size_t Fake_ECU::Received_Count() const
{
    std::lock_guard lock(state_->mutex);
    return state_->received.size();
}

void Fake_ECU::Set_Answer_Lag(std::chrono::microseconds most)
{
    std::lock_guard lock(state_->mutex);
    state_->lag_most = std::chrono::duration_cast<Clock::duration>(most);
}

void Fake_ECU::Set_Line_Delivery(std::chrono::microseconds turn, std::chrono::microseconds usb_frame)
{
    std::lock_guard lock(state_->mutex);
    // A negative time counts as zero.
    state_->turn = std::chrono::duration_cast<Clock::duration>(std::max(turn, std::chrono::microseconds::zero()));
    state_->usb_frame =
        std::chrono::duration_cast<Clock::duration>(std::max(usb_frame, std::chrono::microseconds::zero()));
}

std::size_t Fake_ECU::Received_Count(const Bytes& frame, std::size_t from) const
{
    std::lock_guard lock(state_->mutex);
    const auto& received = state_->received;
    // A start beyond the end counts nothing: from 10 with 4 frames received gives 0.
    return static_cast<std::size_t>(std::count_if(received.begin() + std::ptrdiff_t(std::min(from, received.size())),
                                                  received.end(), [&](const auto& f) { return f.bytes == frame; }));
}

void Fake_ECU::Clear_Received()
{
    std::lock_guard lock(state_->mutex);
    // Frame indexes taken earlier no longer fit after this, and Wait_For_Frames() counts from zero
    // again.
    state_->received.clear();
}

bool Fake_ECU::Wait_For_Frames(std::size_t n, int timeout_ms) const
{
    std::unique_lock lock(state_->mutex);
    // n is the total since the last clear, not the number of new frames, so the call returns at
    // once if they are already there, and false once the time is up.
    return state_->frames_changed.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                           [&] { return state_->received.size() >= n; });
}

std::vector<Sent_Part> Fake_ECU::Sent() const
{
    std::lock_guard lock(state_->mutex);
    return state_->sent;
}

void Fake_ECU::Clear_Sent()
{
    std::lock_guard lock(state_->mutex);
    state_->sent.clear();
    // Tells a paced part still going out that its record is gone.
    ++state_->sent_clears;
}

}  // namespace test_support
