#include "platform/vcl_timer.h"

#include <functional>
#include <chrono>
#include <memory>
#include <optional>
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

// The rules hold for the ordinary timer and the precise one alike.
class TTimer_Kind : public ::testing::TestWithParam<bool> {};

TEST_P(TTimer_Kind, HandlerMayStopRestartAndRetimeItsOwnTimer)
{
    TTimer timer;
    timer.Set_Precise(GetParam());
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

TEST_P(TTimer_Kind, HandlerMayDeleteItsTimer)
{
    auto* timer = new TTimer;
    timer->Set_Precise(GetParam());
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

TEST_P(TTimer_Kind, RetiredTimerNeverRunsAgainWhateverReArmsIt)
{
    TTimer timer;
    timer.Set_Precise(GetParam());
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

// How many times a case whose timer a loaded machine held back (which tells
// nothing) is tried again.
constexpr int Tries = 5;

// A step 150 ms into a 300 ms countdown: one that is kept is due at 300 ms, a
// new one not before the step's moment and the interval after it (some
// 450 ms). A timer never fires early, so one that fires before that moment
// kept its countdown, and a new countdown never fires that soon. Timed by the
// clock, not against a reference timer: the precise timer is a kernel timer
// that the event loop may hand out before or after a due Qt timer when a
// loaded machine wakes it late. A kept timer held back past that moment
// tells nothing, and the step is tried again.
TEST_P(TTimer_Kind, PreciseTimerKeepsOrRestartsItsCountdownAsTheOrdinaryOne)
{
    using namespace std::chrono;
    struct Step {
        const char* name;
        std::function<void(TTimer&)> apply;
        bool kept;
    };
    const Step steps[] = {
        {"enable while running", [](TTimer& t) { t.Set_Enabled(true); }, true},
        {"same interval", [](TTimer& t) { t.Set_Interval(300); }, true},
        {"new interval", [](TTimer& t) { t.Set_Interval(301); }, false},
        {"disable then enable", [](TTimer& t) { t.Set_Enabled(false); t.Set_Enabled(true); }, false},
    };
    for (const Step& step : steps) {
        int told = 0;
        for (int attempt = 0; attempt < Tries && told == 0; ++attempt) {
            TTimer timer;
            timer.Set_Precise(GetParam());
            std::optional<steady_clock::time_point> fired_at;
            std::optional<steady_clock::time_point> new_due;  // of a countdown the step starts
            timer.OnTimer = [&] {
                if (!fired_at)
                    fired_at = steady_clock::now();
            };
            QTimer step_timer;
            step_timer.setTimerType(Qt::PreciseTimer);
            step_timer.setSingleShot(true);
            QObject::connect(&step_timer, &QTimer::timeout, [&] {
                if (fired_at)
                    return;  // held back past the countdown: nothing to tell
                const auto at = steady_clock::now();
                step.apply(timer);
                new_due = at + milliseconds(timer.Interval());
            });
            const auto start = steady_clock::now();
            timer.Set_Interval(300);
            timer.Set_Enabled(true);
            step_timer.start(150);
            ASSERT_TRUE(Wait_Until([&] { return fired_at.has_value(); }, 10000)) << step.name;
            timer.Set_Enabled(false);
            EXPECT_GE(*fired_at - start, milliseconds(300)) << step.name << ": never early";
            if (!new_due)
                continue;
            // A millisecond off for a clock read on either side of the step.
            const bool before_new_due = *fired_at < *new_due - milliseconds(1);
            if (step.kept && !before_new_due)
                continue;
            EXPECT_EQ(before_new_due, step.kept) << step.name;
            ++told;
        }
        EXPECT_EQ(told, 1) << step.name << ": it never fired before a new countdown would have (restarted, "
                                           "or held back by a loaded machine on every try)";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TTimer_Kind, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Precise" : "Ordinary"; });

// The link's send timer counts the reply delay from the answer, not from the
// moment its handling ends: a countdown started late is due as if started then.
// A countdown from the moment it was started would not be due before its whole
// interval from then; one that fires sooner counted from the moment given. A
// loaded machine that holds it back that long tells nothing: tried again.
TEST(TTimer, PreciseCountdownCountsFromTheMomentGiven)
{
    using namespace std::chrono;
    TTimer timer;
    timer.Set_Precise(true);
    ASSERT_TRUE(timer.Precise());
    std::optional<steady_clock::duration> fired_after;
    steady_clock::time_point start;
    timer.OnTimer = [&] {
        if (!fired_after)
            fired_after = steady_clock::now() - start;
        timer.Set_Enabled(false);
    };
    // Started with interval ms counted from ago before now; true once it fired
    // sooner than a countdown from now would have.
    const auto Fires_Early_Enough = [&](int interval_ms, milliseconds ago) {
        for (int attempt = 0; attempt < Tries; ++attempt) {
            fired_after.reset();
            start = steady_clock::now();
            timer.Set_Interval(interval_ms);
            timer.Count_From(start - ago);
            timer.Set_Enabled(true);
            timer.Count_From(std::nullopt);
            if (!Wait_Until([&] { return fired_after.has_value(); }, 10000))
                return false;
            EXPECT_GE(*fired_after, milliseconds(interval_ms) - ago - milliseconds(1)) << "never early";
            if (*fired_after < milliseconds(interval_ms - 1))
                return true;
        }
        return false;
    };

    // 500 ms counted from 200 ms ago: due at 300 ms, not at 500.
    EXPECT_TRUE(Fires_Early_Enough(500, milliseconds(200)));
    // Long past: due at once, not after a second.
    EXPECT_TRUE(Fires_Early_Enough(1000, seconds(5)));

    // Once the moment is cleared, a restart counts from now.
    fired_after.reset();
    start = steady_clock::now();
    timer.Set_Interval(200);
    timer.Set_Enabled(true);
    ASSERT_TRUE(Wait_Until([&] { return fired_after.has_value(); }, 10000));
    EXPECT_GE(*fired_after, milliseconds(199));
}

}  // namespace
