#include "platform/vcl_timer.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/qt_wait.h"

namespace {

using test_support::Pump_Events;
using test_support::Wait_Until;

TEST(TTimer, StartsDisabledWithOneSecond)
{
    TTimer timer;
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
}

TEST(TTimer, FiresRepeatedlyOnTheGuiThreadUntilDisabled)
{
    TTimer timer;
    int fired = 0;
    bool on_gui_thread = true;
    timer.OnTimer = [&] {
        ++fired;
        on_gui_thread = on_gui_thread && QThread::currentThread() == QCoreApplication::instance()->thread();
    };
    timer.Set_Interval(10);
    timer.Set_Enabled(true);
    ASSERT_TRUE(Wait_Until([&] { return fired >= 3; }, 5000));
    EXPECT_TRUE(on_gui_thread);

    timer.Set_Enabled(false);
    const int after_stop = fired;
    Pump_Events(100);
    EXPECT_EQ(fired, after_stop);
}

TEST(TTimer, IntervalZeroNeverFires)
{
    TTimer timer;
    int fired = 0;
    timer.OnTimer = [&] { ++fired; };
    timer.Set_Interval(0);
    timer.Set_Enabled(true);
    Pump_Events(100);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(timer.Enabled());

    timer.Set_Interval(10);  // an enabled timer starts counting
    EXPECT_TRUE(Wait_Until([&] { return fired >= 1; }, 5000));

    timer.Set_Interval(-5);
    EXPECT_EQ(timer.Interval(), 0);
    const int after_zero = fired;
    Pump_Events(100);
    EXPECT_EQ(fired, after_zero);
}

// Timer A (600 ms) starts with a reference timer (800 ms); 300 ms in, a step
// is done to A. Whether A or the reference fires first tells whether A kept
// its countdown (A at 600) or began a new one (A at 900 or later). Qt hands
// out due timers in order of their due times, so load cannot swap them.
struct Countdown_Case {
    std::string name;
    std::function<void(TTimer&)> step;
    bool a_first;
};

void PrintTo(const Countdown_Case& c, std::ostream* os)
{
    *os << c.name;
}

class TTimerCountdown : public ::testing::TestWithParam<Countdown_Case> {};

TEST_P(TTimerCountdown, KeepsOrRestartsTheCountdown)
{
    TTimer a;
    std::vector<char> order;
    a.OnTimer = [&] { order.push_back('A'); };
    QTimer reference;
    reference.setTimerType(Qt::PreciseTimer);
    reference.setSingleShot(true);
    QObject::connect(&reference, &QTimer::timeout, [&] { order.push_back('R'); });
    QTimer step_timer;
    step_timer.setTimerType(Qt::PreciseTimer);
    step_timer.setSingleShot(true);
    QObject::connect(&step_timer, &QTimer::timeout, [&] { GetParam().step(a); });

    a.Set_Interval(600);
    a.Set_Enabled(true);
    reference.start(800);
    step_timer.start(300);

    ASSERT_TRUE(Wait_Until([&] { return order.size() >= 2; }, 10000));
    EXPECT_EQ(order[0], GetParam().a_first ? 'A' : 'R');
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TTimerCountdown,
    ::testing::Values(
        Countdown_Case{"EnableWhileRunning", [](TTimer& t) { t.Set_Enabled(true); }, true},
        Countdown_Case{"SameInterval", [](TTimer& t) { t.Set_Interval(600); }, true},
        Countdown_Case{"NewInterval", [](TTimer& t) { t.Set_Interval(601); }, false},
        Countdown_Case{"DisableThenEnable",
                       [](TTimer& t) {
                           t.Set_Enabled(false);
                           t.Set_Enabled(true);
                       },
                       false}),
    [](const auto& info) { return info.param.name; });

TEST(TTimer, HandlerMayStopRestartAndRetimeItsOwnTimer)
{
    TTimer timer;
    int fired = 0;
    timer.OnTimer = [&] {
        ++fired;
        if (fired == 1) {
            timer.Set_Enabled(false);
            timer.Set_Enabled(true);
        } else if (fired == 2) {
            timer.Set_Interval(20);
        } else if (fired == 3) {
            timer.Set_Enabled(false);
        }
    };
    timer.Set_Interval(10);
    timer.Set_Enabled(true);
    ASSERT_TRUE(Wait_Until([&] { return fired >= 3; }, 5000));
    Pump_Events(100);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 20);
}

TEST(TTimer, HandlerMayDeleteItsTimer)
{
    auto* timer = new TTimer;
    // Owned by the handler alone: it expires if deleting the timer destroys
    // the handler while it still runs.
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    bool handler_alive_after_delete = false;
    int fired = 0;
    timer->OnTimer = [&, token = std::move(token)] {
        ++fired;
        delete timer;
        timer = nullptr;
        handler_alive_after_delete = !watch.expired();
    };
    timer->Set_Interval(10);
    timer->Set_Enabled(true);
    ASSERT_TRUE(Wait_Until([&] { return timer == nullptr; }, 5000));
    Pump_Events(50);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(handler_alive_after_delete);
    EXPECT_TRUE(watch.expired());
}

TEST(TTimer, RetiredTimerNeverRunsAgainWhateverReArmsIt)
{
    TTimer timer;
    int fired = 0;
    timer.OnTimer = [&] { ++fired; };
    timer.Set_Interval(10);
    timer.Set_Enabled(true);
    timer.Retire();
    EXPECT_TRUE(timer.Retired());
    EXPECT_FALSE(timer.Enabled());
    // What a closing port or a late handler would do to it.
    timer.Set_Enabled(true);
    timer.Set_Interval(20);
    timer.Set_Enabled(true);
    Pump_Events(100);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(timer.Enabled());
}

}  // namespace
