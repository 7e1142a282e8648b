#pragma once
// The GUI thread's own wait for an open port's events (smThreadSync): a socket
// notifier for input and one timer for what is looked at by time (the rest of
// an answer, unread input offered again, the driver's counters, a drained
// write). The port's steps run on the GUI thread either way; waiting there
// too spares every answer an event thread's wake-ups and its hand-off.
// While the steps run, nothing else is taken, as the event thread waits
// for them: a step's own event loop (a message box) gets no nested events.

#include <chrono>
#include <cstdint>
#include <memory>

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/com_port_types.h"
#include "platform/com_port_wait.h"

class TCustomComPort;
struct Com_Thread_Link;

class Com_Event_Watch : public QObject {
public:
    Com_Event_Watch(TCustomComPort* port, int fd, TComEvents mask, std::uint64_t generation, int input_size,
                    std::shared_ptr<Com_Thread_Link> link);
    ~Com_Event_Watch() override;

    // No more events from this open. A watch whose steps are running (a
    // handler closed the port) is deleted once they have returned.
    static void Retire(std::unique_ptr<Com_Event_Watch> watch);
    // A write went out: watch for the output to drain (evTxEmpty).
    void Nudge();
    // An answer is due that cannot be whole before at (Com_Event_Wait::Expect_Until).
    void Expect(std::chrono::steady_clock::time_point at);
    // Bytes of the expected answer have come and wait for that time.
    bool Input_Held() const;

private:
    // The notifier saw input, or the timer ran out.
    void Woke(bool input);
    void Arm();
    void Set_Due(const Com_Event_Wait::Wait& next);

    TCustomComPort* port_;
    int fd_;
    TComEvents mask_;
    std::uint64_t generation_;
    std::shared_ptr<Com_Thread_Link> link_;
    Com_Event_Wait wait_;
    QSocketNotifier input_;
    int timer_fd_ = -1;
    std::unique_ptr<QSocketNotifier> due_notifier_;
    bool due_armed_ = false;
    QTimer due_;  // where no kernel timer can be had
    bool firing_ = false;
    bool retired_ = false;
};
