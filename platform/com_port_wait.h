#pragma once
// What an open port's event wait watches, and the events a wake-up makes:
// the one set of rules behind both ways of waiting (the event thread's poll()
// and the GUI thread's watch).

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/com_port_line.h"
#include "platform/com_port_types.h"

struct Com_Thread_Link;

class Com_Event_Wait {
public:
    // Driver counters (modem lines, breaks, line errors) cannot be waited for
    // together with input: where a device has them, they are looked at on
    // every wake-up and at least every sample_ms.
    Com_Event_Wait(int fd, TComEvents mask, int input_size, Com_Thread_Link& link, int sample_ms);

    // What to wait for next: input, and a time at which to look anyway (Due;
    // Timeout_Ms the milliseconds from now to it, rounded up, -1 none).
    // Nothing while the line is lost.
    struct Wait {
        bool Input = false;
        std::optional<std::chrono::steady_clock::time_point> Due;
        int Timeout_Ms = -1;
    };
    Wait Next() const;

    // The wait ended. hang_up: the device reported a hang-up or an error, or
    // the wait itself failed; input: bytes are waiting. The events to hand over
    // (none: wait again). A hang-up marks the line lost, once.
    TComEvents Woke(bool hang_up, bool input);
    bool Lost() const { return lost_; }

    // An answer is due that cannot be whole before at. On a line that keeps
    // its pace, input is first looked at then (while the answer is still
    // expected), not as its first byte comes: one wake-up an answer, not two.
    // The look waits a little longer where this line's answers end a little
    // late (the ECU's turn, the driver's hand-over): learned from answers
    // whose last byte alone was missing at the look, given back a little by
    // each answer found whole, and never more than a byte's time.
    // A line seen to hand an answer over at once (a pseudo-terminal) is looked
    // at by its first byte, and so is every few answers' on a paced one, to
    // notice a change.
    void Expect_Until(std::chrono::steady_clock::time_point at);
    // Input is looked at later, when an expected answer can be whole.
    bool Looking_Later() const;
    int Bytes_Waiting() const;

    // The events were handed over: bytes the handler left unread are offered
    // again after a pause, not at once (that would spin).
    void Handed_Over(TComEvents events);

private:
    // The first bytes of an expected answer came: holds them for the rest
    // (true), or false when they are to be handed over now.
    bool Hold_For_Expected_Answer();

    int fd_;
    TComEvents mask_;
    int rx80_level_;
    Com_Thread_Link& link_;
    bool watch_input_;
    bool sample_counts_ = false;
    std::chrono::milliseconds sample_every_;
    std::chrono::steady_clock::time_point sampled_at_{};
    Port_Line_Counts counts_{};
    bool lost_ = false;
    bool refire_wait_ = false;
    std::chrono::steady_clock::time_point refire_at_{};
    std::chrono::steady_clock::time_point look_at_{};  // none: by its first byte
    std::chrono::steady_clock::duration late_{};  // how late answers end, learned
    std::chrono::steady_clock::time_point answer_due_{};
    bool last_bytes_late_ = false;  // the look found the last bytes missing
    bool paced_ = false;
    int looks_left_ = 0;  // answers looked at by time before the next check
};
