#pragma once
// The event-wait thread of one open port. It waits with poll() on the device
// and on a wake pipe, samples the driver's counters where the device has them,
// and hands each set of events to the port's steps by the port's SyncMethod
// (smWindowSync, smNone; smThreadSync waits on the GUI thread itself,
// platform/com_port_watch.h).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include <QThread>

#include "platform/com_port_line.h"
#include "platform/com_port_types.h"
#include "platform/com_port_wait.h"

class TCustomComPort;

// State one open shares between the GUI side and its event thread. It outlives
// the thread, so a queued hand-off that runs late never touches freed memory.
struct Com_Thread_Link {
    std::mutex mutex;
    std::condition_variable released_changed;
    bool stopping = false;
    std::uint64_t released = 0;  // the last hand-off the GUI side let go
    std::atomic<bool> line_lost{false};
    std::atomic<bool> tx_pending{false};
    // A read waits for the rest of an answer: input is not handed over before
    // this time (steady clock, nanoseconds; 0 none).
    std::atomic<std::int64_t> rx_hold_until{0};
    // An answer of this many bytes is awaited and no read runs yet: when its
    // first bytes come, the event thread holds them until all of it can be
    // there at the line's pace (rx_char_ns a byte), so a whole answer costs
    // one hand-off. Used once; 0 none.
    std::atomic<int> rx_expected{0};
    std::atomic<std::int64_t> rx_char_ns{0};
    // A hold that leaves the last bytes of an answer to come by themselves
    // (rx_hold_until set with it) and found them there already at its end:
    // how many times in a row. A line that hands bytes over together (a USB
    // adapter's frames) brings bytes that were held in the adapter sooner
    // than the line's pace says; from the second time, an answer's rest is
    // waited for as it comes, not held. Cleared when an answer's first byte
    // is seen to come alone.
    std::atomic<int> rx_hold_leaves{0};
    std::atomic<int> rx_holds_overrun{0};
};

// Bytes after a look come in bursts on this line (see rx_holds_overrun).
inline bool Rx_Comes_In_Bursts(const Com_Thread_Link& link)
{
    return link.rx_holds_overrun.load() >= 2;
}

// A read that does not block: where it writes, how far it got and what
// ends it.
struct Com_Async_Read {
    unsigned char* buffer = nullptr;
    int count = 0;
    int got = 0;
    Port_Read_Limits limits;
    std::chrono::nanoseconds char_time{};
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point end;
    std::chrono::steady_clock::time_point last_byte;
    int after_hold = 0;  // the next step ends a hold that left this many bytes to come
    std::function<void(int got)> done;
};

class TComThread : public QThread {
public:
    // Event_Thread_Create: made stopped; call start().
    TComThread(TCustomComPort* port, int fd, TComEvents mask, TSyncMethod sync, std::uint64_t generation,
               int input_size, std::shared_ptr<Com_Thread_Link> link);
    // Stops the thread and waits until its body has ended.
    ~TComThread() override;

    // Ends the wait loop; also releases a hand-off the GUI side has not run yet.
    void Event_Thread_Stop();
    // A write went out: watch for the output to drain (evTxEmpty).
    void Event_Thread_Nudge();
    // The events of the last wake-up.
    TComEvents Last_Events() const { return TComEvents::From_Bits(last_events_.load()); }

protected:
    void run() override;

private:
    void Event_Thread_Run();
    // false when the thread is being stopped.
    bool Event_Thread_Dispatch(TComEvents events);
    bool Hand_Off(TComEvents events, bool release_first);
    void Wake();

    TCustomComPort* port_;
    int fd_;
    TComEvents mask_;
    TSyncMethod sync_;
    std::uint64_t generation_;
    std::shared_ptr<Com_Thread_Link> link_;
    Com_Event_Wait wait_;
    int wake_[2] = {-1, -1};
    std::uint64_t sent_ = 0;
    std::atomic<std::uint32_t> last_events_{0};
};
