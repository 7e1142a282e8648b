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

constexpr std::size_t Answer_Bytes = 63;
// The pause inside a split answer, at 9600 baud.
constexpr int Split_Gap_Ms = 500;

TEST_P(Reply_Read, The_GUI_Thread_Goes_On_While_An_Answer_Comes_In)
{
    const Slow_Answer_Case& c = GetParam();
    // Room for a slow answer: the reply time-out and the watchdog run from
    // the request, the read interval spans the pause of a split answer twice
    // over, and an answer still coming at the time-out is waited for as long.
    // A loaded machine that holds the fake back for a few hundred ms inside
    // an answer leaves it whole; an answer's first byte comes some 450 ms
    // before the time-out, and its last after it.
    Link_Timing timing = Short_Link_Timing();
    timing.Reply_Time_Out = 500;
    timing.Watchdog = 3000;
    timing.Read_Interval = 2 * Split_Gap_Ms;
    timing.Reply_Quiet = 2 * Split_Gap_Ms;
    driver.reset();
    driver = std::make_unique<Link_Driver>(*port, timing);
    Register_Protocol_Families(*driver);
    driver->Bind_Events();
    host.Watch(*driver);
    ECU_Identity id;
    id.block_len_data = Answer_Bytes - 3;
    Make_ECU(c.cls, id);
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] >= 2; }, 3000));
    fake.Set_Line_Rate(c.line_rate);
    const Link_Counters before = driver->Counters;
    const int polls = host.Dispatched['#'];
    constexpr int Answers = 4;
    if (c.fault)
        for (int i = 0; i < Answers; ++i)
            fake.Queue_Fault(*c.fault, Fault_Options{.gap_ms = Split_Gap_Ms});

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
    // answer's bytes, the pause inside a split one. Chosen by how long they
    // take on the line, never by how long they took: a loaded machine that
    // holds the program and the fake back stretches any piece, and the time
    // between two answers. The port holds an answer's first bytes for as
    // long as the whole could take at its own pace, so the GUI thread is free
    // at the start of a stretch even when the read that follows blocks it:
    // the timer fired in the last two thirds of each (short of the end by a
    // margin for a loaded machine's wake-ups), which outlast a stall of some
    // 200 ms.
    const auto on_the_line = [&](std::size_t bytes) {
        return std::chrono::milliseconds(static_cast<long>(bytes) * 10000 / c.line_rate);
    };
    std::vector<std::pair<Clock::time_point, Clock::time_point>> stretches;
    const auto parts = fake.Sent();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].time < from)
            continue;
        if (on_the_line(parts[i].bytes.size()) >= std::chrono::milliseconds(100))
            stretches.emplace_back(parts[i].time, parts[i].last_time);
        const bool first_half = c.fault == Fault::Split && parts[i].bytes.size() == Answer_Bytes / 2;
        if (first_half && i + 1 < parts.size())
            stretches.emplace_back(parts[i].last_time, parts[i + 1].time);
    }
    EXPECT_GE(stretches.size(), static_cast<std::size_t>(Answers - 1));
    constexpr auto Margin = std::chrono::milliseconds(20);
    for (const auto& [begin, end] : stretches) {
        const auto after = begin + (end - begin) / 3;
        const auto inside = std::count_if(ticks.begin(), ticks.end(),
                                          [&](const auto t) { return t > after && t < end - Margin; });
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
// The line runs at 1200 baud: an answer's first byte comes some 400 ms before
// the time-out and its last some 120 ms after, and the link waits far longer
// than a loaded machine holds the fake back for a pause in the bytes, so
// neither a late time-out nor a slow byte changes the outcome.
class Held_Answer : public Link_Test, public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(Held_Answer, Beginning_Before_The_Time_Out_Is_Taken)
{
    Link_Timing timing = Short_Link_Timing();
    timing.Reply_Time_Out = 450;
    timing.Read_Interval = 500;
    timing.Reply_Quiet = 500;
    Drive_Port(std::make_unique<TComPort>(), port, driver, host, timing);
    ECU_Identity id;
    id.block_len_data = 60;
    Make_ECU(GetParam(), id);
    port->Set_BaudRate(TBaudRate::br1200);
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] >= 2; }, 3000));
    const Link_Counters before = driver->Counters;
    const int polls = host.Dispatched['#'];
    const std::size_t writes_from = host.Writes.size();
    // Each request takes 42 ms to cross, and its answer 525 ms.
    fake.Set_Line_Rate(1200);
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] >= polls + 4; }, 20000));
    // A request goes out again only when its answer had not begun by the
    // time-out: a loaded machine that held the fake back that long. Each
    // begun answer was read and taken.
    const auto parts = fake.Sent();
    const auto time_out = std::chrono::milliseconds(timing.Reply_Time_Out);
    long excused = 0;
    for (std::size_t i = std::max<std::size_t>(writes_from, 1); i < host.Writes.size(); ++i) {
        if (!host.Writes[i].again)
            continue;
        const auto written = host.Writes[i - 1].time;
        const auto answer = std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.time >= written; });
        const bool late = answer == parts.end() || answer->time - written >= time_out;
        EXPECT_TRUE(late) << "an answer begun "
                          << std::chrono::duration_cast<std::chrono::milliseconds>(answer->time - written).count()
                          << " ms after its request was called off";
        excused += late ? 1 : 0;
    }
    EXPECT_EQ(driver->Counters.Resends - before.Resends, excused);
    EXPECT_EQ(driver->Counters.Refused_Length, before.Refused_Length);
    EXPECT_EQ(driver->Counters.Watchdog_Firings, before.Watchdog_Firings);
}

INSTANTIATE_TEST_SUITE_P(Both, Held_Answer, ::testing::Values(Class_Chain, Class_Script),
                         [](const auto& info) { return info.param == Class_Chain ? "Chain" : "Script"; });

}  // namespace
}  // namespace link_test
