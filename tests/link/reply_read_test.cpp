// A reply is read as its bytes come: while an answer crosses a slow line, or
// comes in two parts with a pause between, the GUI thread goes on with its
// events (a timer of its own keeps its pace, so clicks and paints never wait
// for the ECU), and every answer is still taken whole.
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <vector>

#include "link_fixture.h"

namespace link_test {
namespace {

using test_support::Class_Chain;
using test_support::Class_Script;
using test_support::ECU_Identity;
using test_support::Fault;
using test_support::Fault_Options;
using test_support::Wait_Until;

struct Slow_Answer_Case {
    const char* name;
    std::uint8_t cls;
    int line_rate;                // the fake's line; the port stays at 9600
    std::optional<Fault> fault;   // on every answer while measured
};

void PrintTo(const Slow_Answer_Case& c, std::ostream* os)
{
    *os << c.name;
}

class Reply_Read : public Link_Test, public ::testing::WithParamInterface<Slow_Answer_Case> {};

TEST_P(Reply_Read, The_GUI_Thread_Goes_On_While_An_Answer_Comes_In)
{
    const Slow_Answer_Case& c = GetParam();
    // Room for a slow answer: the reply time-out and the watchdog run from
    // the request, the read interval spans the pause of a split answer, and
    // an answer still coming at the time-out is waited for as long.
    Link_Timing timing = Short_Link_Timing();
    timing.Reply_Time_Out = 300;
    timing.Watchdog = 3000;
    timing.Read_Interval = 300;
    timing.Reply_Quiet = 300;
    driver.reset();
    driver = std::make_unique<Link_Driver>(*port, timing);
    Register_Protocol_Families(*driver);
    driver->Bind_Events();
    host.Driver = driver.get();
    ECU_Identity id;
    id.block_len_data = 60;
    Make_ECU(c.cls, id);
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] >= 2; }, 3000));
    fake.Set_Line_Rate(c.line_rate);
    const Link_Counters before = driver->Counters;
    const int polls = host.Dispatched['#'];
    constexpr int Answers = 4;
    if (c.fault)
        for (int i = 0; i < Answers; ++i)
            fake.Queue_Fault(*c.fault, Fault_Options{.gap_ms = 200});

    // The GUI thread's own timer, and when it fired.
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::time_point> ticks;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticks.push_back(Clock::now()); });
    const Clock::time_point from = Clock::now();
    ticker.start(2);
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] >= polls + Answers; }, 10000));
    ticker.stop();

    // The stretches of 100 ms or more while an answer was on its way: a slow
    // answer's bytes, the pause inside a split one. The timer fired inside
    // each (a margin off both ends for a loaded machine's wake-ups).
    std::vector<std::pair<Clock::time_point, Clock::time_point>> stretches;
    const auto parts = fake.Sent();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].time < from)
            continue;
        stretches.emplace_back(parts[i].time, parts[i].last_time);
        if (i > 0 && parts[i - 1].time >= from)
            stretches.emplace_back(parts[i - 1].last_time, parts[i].time);
    }
    std::erase_if(stretches, [](const auto& s) { return s.second - s.first < std::chrono::milliseconds(100); });
    EXPECT_GE(stretches.size(), static_cast<std::size_t>(Answers - 1));
    constexpr auto Margin = std::chrono::milliseconds(20);
    for (const auto& [begin, end] : stretches) {
        const auto inside = std::count_if(ticks.begin(), ticks.end(),
                                          [&](const auto t) { return t > begin + Margin && t < end - Margin; });
        EXPECT_GE(inside, 3) << "the GUI thread waited "
                             << std::chrono::duration_cast<std::chrono::milliseconds>(end - begin).count()
                             << " ms for an answer";
    }
    EXPECT_EQ(driver->Counters.Refused_Length, before.Refused_Length);
    EXPECT_EQ(driver->Counters.Resends, before.Resends);
    EXPECT_TRUE(ECU_Connected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Reply_Read,
    ::testing::Values(Slow_Answer_Case{"script_at_1200_baud", Class_Script, 1200, std::nullopt},
                      Slow_Answer_Case{"chain_at_1200_baud", Class_Chain, 1200, std::nullopt},
                      Slow_Answer_Case{"split_at_9600_baud", Class_Script, 9600, Fault::Split}),
    [](const auto& info) { return std::string(info.param.name); });

// The port holds the first bytes of an answer until all of it can be there;
// an answer that begins before the reply time-out is still coming then, and
// is read and taken, never called off and written for again.
// The line runs at 1200 baud (an answer takes over half a second), so the
// answer's beginning and end lie far either side of the time-out even when a
// loaded machine is slow to write it or to see the time-out.
class Held_Answer : public Link_Test, public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(Held_Answer, Beginning_Before_The_Time_Out_Is_Taken)
{
    ECU_Identity id;
    id.block_len_data = 60;
    Make_ECU(GetParam(), id);
    port->Set_BaudRate(TBaudRate::br1200);
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] >= 2; }, 3000));
    fake.Set_Line_Rate(1200);
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] >= 4; }, 5000));
    const Link_Counters before = driver->Counters;
    const int polls = host.Dispatched['#'];
    // Its first byte some 150 ms before the time-out, its last some 400 ms after.
    fake.Queue_Fault(Fault::Late, Fault_Options{.delay_ms = Short_Link_Timing().Reply_Time_Out - 200});
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] >= polls + 3; }, 10000));
    EXPECT_EQ(driver->Counters.Resends, before.Resends);
    EXPECT_EQ(driver->Counters.Refused_Length, before.Refused_Length);
    EXPECT_EQ(driver->Counters.Watchdog_Firings, before.Watchdog_Firings);
}

INSTANTIATE_TEST_SUITE_P(Both, Held_Answer, ::testing::Values(Class_Chain, Class_Script),
                         [](const auto& info) { return info.param == Class_Chain ? "Chain" : "Script"; });

}  // namespace
}  // namespace link_test
