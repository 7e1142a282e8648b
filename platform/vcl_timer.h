#pragma once
// A timer with the rules of the original's timers, which the program's logic
// relies on: enabling a running timer keeps its countdown; enabling a stopped
// one, or changing the interval while enabled, starts a new countdown.
// Interval 0 never fires. Every timer of ours starts disabled.

#include <functional>

#include <QBasicTimer>
#include <QObject>

class TTimer : public QObject {
    Q_OBJECT

public:
    explicit TTimer(QObject* parent = nullptr);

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

    // Called on the timer's thread (the GUI thread) every Interval ms while
    // enabled. The handler may disable, enable, re-interval or delete the timer.
    std::function<void()> OnTimer;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void Restart();

    QBasicTimer timer_;
    bool enabled_ = false;
    bool retired_ = false;
    int interval_ = 1000;
};

// A timer of a window: named (its name is the original's), with its interval,
// a child of owner, enabled or not.
TTimer* Make_Timer(QObject* owner, const char* name, int interval_ms, bool enabled = false);
// A timer made elsewhere (the link driver's) given the window's name for it.
TTimer* Name_Timer(TTimer* timer, const char* name);
