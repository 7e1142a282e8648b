#pragma once
// A timer with the rules that the program's logic
// relies on: enabling a running timer keeps its countdown; enabling a stopped
// one, or changing the interval while enabled, starts a new countdown.
// Interval 0 never fires. Every timer of ours starts disabled.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QBasicTimer>
#include <QObject>

class QSocketNotifier;

class TTimer : public QObject {
    Q_OBJECT

public:
    explicit TTimer(QObject* parent = nullptr);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void Set_Enabled(bool enabled);

    // Stops the timer for good: enabling it again does nothing. A window's
    // timers are retired at its shut-down, so that nothing ticks into a
    // window that is going, whatever re-arms them.
    void Retire();
    bool Retired() const { return retired_; }

    // Milliseconds; negative values count as 0.
    int Interval() const { return interval_; }
    void Set_Interval(int ms);

    // A precise timer fires at its due time to the microsecond instead of the
    // next whole millisecond the event loop wakes at (a kernel timer of its
    // own). For the link's send timer, where every exchange waits on it.
    void Set_Precise(bool precise);
    bool Precise() const { return precise_; }

    // While set, a countdown that starts counts from this moment instead of
    // now: a precise timer armed late is due as if armed then (at once when
    // that time has passed). Ignored by a timer that is not precise.
    void Count_From(std::optional<std::chrono::steady_clock::time_point> start) { count_from_ = start; }

    // Called on the timer's thread (the GUI thread) every Interval ms while
    // enabled. The handler may disable, enable, re-interval or delete the timer.
    std::function<void()> OnTimer;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void Restart();
    void Precise_Fired();

    QBasicTimer timer_;
    bool precise_ = false;
    int fd_ = -1;  // the kernel timer of a precise timer
    // The kernel timer runs: a stopped one is not stopped again (every
    // answer of the link stops and starts its timers, a call each).
    bool armed_ = false;
    QSocketNotifier* notifier_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> count_from_;
    bool enabled_ = false;
    bool retired_ = false;
    int interval_ = 1000;
};

// A timer of a window: named (the name the logic and tests know it by), with its interval,
// a child of owner, enabled or not.
TTimer* Make_Timer(QObject* owner, const char* name, int interval_ms, bool enabled = false);
// A timer made elsewhere (the link driver's) given the window's name for it.
TTimer* Name_Timer(TTimer* timer, const char* name);
