// A read that does not block: started from the port's OnRxChar, it takes
// the rest of an answer as it comes while the GUI thread goes on with its
// events, and ends whole, or with what came when the read interval passes
// without a byte; a closed port or a new read ends it without a word.
#include <algorithm>
#include <chrono>
#include <optional>

#include <QElapsedTimer>
#include <QTimer>

#include "com_port_test_fixture.h"

using namespace test_support;

namespace {

struct Async_Case {
    const char* name;
    std::optional<Fault> fault;
    int line_rate;  // the fake's; 0 at once
    std::size_t expected_bytes;
};

void PrintTo(const Async_Case& c, std::ostream* os)
{
    *os << c.name;
}

class Com_Port_Async_Read : public Com_Port_Test, public ::testing::WithParamInterface<Async_Case> {};

TEST_P(Com_Port_Async_Read, Ends_With_The_Answer_While_The_GUI_Thread_Goes_On)
{
    const Async_Case& c = GetParam();
    constexpr int Answer_Bytes = 53;  // a live-data answer
    const Bytes answer = Make_Frame(Class_Chain, '#', Bytes(Answer_Bytes - 3, 0x5A));
    // Ten times the split's gap: a loaded machine that holds the fake back
    // for some 200 ms between the two parts still leaves the answer whole.
    port->Timeouts().Set_ReadInterval(600);
    Bytes got(Answer_Bytes + 4, 0);
    int got_count = -1;
    int rx_chars = 0;
    int ends = 0;
    port->OnRxChar = [&](QObject*, int) {
        ++rx_chars;
        port->Port_Read_Async(got.data(), Answer_Bytes, [&](int n) {
            got_count = n;
            ++ends;
        });
    };
    port->Port_Open();
    fake.Set_Line_Rate(c.line_rate);
    fake.On_Any([&](const Bytes&) { return answer; });
    if (c.fault)
        fake.Queue_Fault(*c.fault, {.gap_ms = 60});

    // The GUI thread's timer goes on ticking while the answer comes in: a
    // read that blocked it would leave no tick inside the read. Counted, not
    // timed (how long the thread waits is the port benchmark's business).
    int ticks_while_reading = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (port->Port_Read_Running())
            ++ticks_while_reading;
    });
    ticker.start(2);
    ASSERT_EQ(Write(Make_Frame(Class_Chain, '#', {'#', '#'})), 5);
    ASSERT_TRUE(Wait_Until([&] { return ends > 0; }, 10000));
    ticker.stop();

    EXPECT_EQ(static_cast<std::size_t>(got_count), c.expected_bytes);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + std::max(got_count, 0), answer.begin()));
    EXPECT_EQ(int(ComPort_Error), 0);
    EXPECT_EQ(rx_chars, 1) << "the answer's bytes feed the read, not OnRxChar";
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(port->Port_Read_Running());
    if (c.line_rate > 0 && c.line_rate < 9600) {
        EXPECT_GE(ticks_while_reading, 3) << "the GUI thread waited for the answer";
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, Com_Port_Async_Read,
                         ::testing::Values(Async_Case{"at_once", std::nullopt, 0, 53},
                                           Async_Case{"paced", std::nullopt, 9600, 53},
                                           Async_Case{"slow_line", std::nullopt, 1200, 53},
                                           Async_Case{"split", Fault::Split, 9600, 53},
                                           Async_Case{"short", Fault::Short, 9600, 52},
                                           Async_Case{"short_on_a_slow_line", Fault::Short, 1200, 52}),
                         [](const auto& info) { return std::string(info.param.name); });

// The port opened at rate, with a read interval of 250 ms, and the fake
// answering every request with the same frame of this many bytes.
Bytes Open_For_Answers(TCustomComPort& port, Fake_ECU& fake, TBaudRate rate, int bytes)
{
    const Bytes answer = Make_Frame(Class_Chain, '#', Bytes(static_cast<std::size_t>(bytes - 3), 0x5A));
    port.Set_BaudRate(rate);
    port.Timeouts().Set_ReadInterval(250);
    port.Port_Open();
    fake.On_Any([answer](const Bytes&) { return answer; });
    return answer;
}

// Reads an expected answer as the link does: at its first event, a read of
// the whole answer; what was waiting then, when that was (from Reset), the
// events and what the read got.
struct Answer_Reader {
    explicit Answer_Reader(int bytes) : got(static_cast<std::size_t>(bytes), 0) {}
    void Attach(TCustomComPort& port)
    {
        port.OnRxChar = [this, &port](QObject*, int) {
            if (++rx_chars == 1) {
                waiting_at_first = port.Port_Input_Count();
                first_at_ns = clock.nsecsElapsed();
            }
            port.Port_Read_Async(got.data(), static_cast<int>(got.size()), [this](int n) { got_count = n; });
        };
    }
    void Reset()
    {
        got_count = -1;
        rx_chars = 0;
        waiting_at_first = -1;
        first_at_ns = -1;
        clock.start();
    }
    Bytes got;
    int got_count = -1;
    int rx_chars = 0;
    int waiting_at_first = -1;
    qint64 first_at_ns = -1;
    QElapsedTimer clock;
};

// An answer told to the port before it comes is handed over once all of it
// can be there at the line's pace: one hand-off an answer, not one for its
// first bytes and another for the rest. One that stops short is still handed
// over, and the read ends with what came.
// The port's pace is 600 baud and the ECU sends its answer in two pieces 20 ms
// apart: the hold (about 27 bytes' time, 450 ms) is far longer than the gap,
// so a loaded machine that is slow to write the second piece still passes.
TEST_F(Com_Port_Test, An_Expected_Answer_Is_Handed_Over_Whole)
{
    constexpr int Answer_Bytes = 53;
    const Bytes answer = Open_For_Answers(*port, fake, TBaudRate::br600, Answer_Bytes);
    for (const bool short_answer : {false, true}) {
        SCOPED_TRACE(short_answer ? "short" : "whole");
        const int coming = short_answer ? Answer_Bytes - 1 : Answer_Bytes;
        Answer_Reader reader(Answer_Bytes);
        reader.Attach(*port);
        fake.Queue_Fault(short_answer ? Fault::Short : Fault::Split, Fault_Options{.gap_ms = 20});
        ASSERT_EQ(Write(Make_Frame(Class_Chain, '#', {'#', '#'})), 5);
        port->Port_Expect_Input(Answer_Bytes);
        ASSERT_TRUE(Wait_Until([&] { return reader.got_count >= 0; }, 5000));
        EXPECT_EQ(reader.got_count, coming);
        EXPECT_EQ(reader.waiting_at_first, coming);
        EXPECT_EQ(reader.rx_chars, 1);
        EXPECT_TRUE(
            std::equal(reader.got.begin(), reader.got.begin() + std::max(reader.got_count, 0), answer.begin()));
        EXPECT_EQ(int(ComPort_Error), 0);
    }
}

// On a line that keeps its pace, the port learns so from an answer's first
// bytes and then looks at each expected answer once, when all of it can have
// crossed the line, not at its first byte. Every answer still comes in one
// hand-off with all its bytes, also one the ECU sends in two pieces, and never
// before all of it can have crossed the line. When the line starts to hand
// answers over at once, the port notices within a few answers and takes them
// as they come.
TEST_F(Com_Port_Test, Answers_On_A_Paced_Line_Come_Whole_And_In_Time)
{
    constexpr int Answer_Bytes = 43;
    const Bytes answer = Open_For_Answers(*port, fake, TBaudRate::br9600, Answer_Bytes);
    fake.Set_Pacing(true);
    Answer_Reader reader(Answer_Bytes);
    reader.Attach(*port);
    // One exchange as the link makes it; the time from the request to the whole answer.
    const auto exchange = [&]() -> qint64 {
        reader.Reset();
        if (Write(Make_Frame(Class_Chain, '#', {'#', '#'})) != 5)
            return -1;
        port->Port_Expect_Input(Answer_Bytes);
        if (!Wait_Until([&] { return reader.got_count >= 0; }, 5000))
            return -1;
        EXPECT_EQ(reader.got_count, Answer_Bytes);
        EXPECT_EQ(reader.rx_chars, 1);
        EXPECT_TRUE(std::equal(reader.got.begin(), reader.got.end(), answer.begin()));
        return reader.clock.elapsed();
    };
    // The fake never sends a byte before its time, and a load only makes it
    // later: an answer handed over sooner than its request's and its own
    // bytes' time was handed over at its first bytes.
    const qint64 line_ns = qint64(5 + Answer_Bytes) * 10 * 1'000'000'000 / 9600;
    constexpr int Paced_Answers = 36;
    for (int i = 0; i < Paced_Answers; ++i) {
        SCOPED_TRACE(i);
        if (i % 9 == 4)
            fake.Queue_Fault(Fault::Split, Fault_Options{.gap_ms = 20});  // begun late
        ASSERT_GE(exchange(), 0);
        EXPECT_GE(reader.first_at_ns, line_ns - 500'000) << "bytes waiting then: " << reader.waiting_at_first;
    }

    // Answers at once now: the look waits the line's time only until the port
    // notices (half of it is far above what an answer at once takes).
    fake.Set_Pacing(false);
    const qint64 line_ms = line_ns / 1'000'000;
    int quick = 0;
    for (int i = 0; i < 40 && quick < 3; ++i) {
        SCOPED_TRACE(i);
        const qint64 took = exchange();
        ASSERT_GE(took, 0);
        if (took < line_ms / 2)
            ++quick;
    }
    EXPECT_EQ(quick, 3);
    EXPECT_EQ(int(ComPort_Error), 0);
}

TEST_F(Com_Port_Test, An_Async_Read_Ends_Without_A_Word_When_Cancelled_Replaced_Or_Closed)
{
    port->Timeouts().Set_ReadInterval(100);
    port->Port_Open();
    Bytes buffer(16, 0);
    int first_ends = 0;
    int second_ends = 0;
    // Nothing comes: the read waits.
    port->Port_Read_Async(buffer.data(), 10, [&](int) { ++first_ends; });
    EXPECT_TRUE(port->Port_Read_Running());
    port->Port_Read_Cancel();
    EXPECT_FALSE(port->Port_Read_Running());

    port->Port_Read_Async(buffer.data(), 10, [&](int) { ++first_ends; });
    port->Port_Read_Async(buffer.data(), 10, [&](int) { ++second_ends; });
    port->Port_Close();
    EXPECT_FALSE(port->Port_Read_Running());
    Pump_Events(300);  // well past the read's limits
    EXPECT_EQ(first_ends, 0);
    EXPECT_EQ(second_ends, 0);

    // A read on a closed port ends at once with nothing, and says why.
    int got = -1;
    port->Port_Read_Async(buffer.data(), 10, [&](int n) { got = n; });
    EXPECT_EQ(got, 0);
    EXPECT_NE(int(ComPort_Error), 0);
}

TEST_F(Com_Port_Test, An_Async_Read_Without_Bytes_Ends_At_Its_Total_Limit)
{
    port->Timeouts().Set_ReadInterval(20);
    port->Timeouts().Set_ReadTotalConstant(150);
    port->Port_Open();
    Bytes buffer(16, 0);
    int got = -1;
    QElapsedTimer clock;
    clock.start();
    port->Port_Read_Async(buffer.data(), 10, [&](int n) { got = n; });
    // The interval runs only from a byte: nothing came, so the total ends the read.
    ASSERT_TRUE(Wait_Until([&] { return got >= 0; }, 2000));
    EXPECT_EQ(got, 0);
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_EQ(int(ComPort_Error), 0);
}

}  // namespace

TEST_F(Com_Port_Test, A_Read_Whose_Bytes_Stopped_Tells_So_And_Gives_Up_What_It_Took)
{
    // The read interval is far off: only the caller ends this read.
    port->Timeouts().Set_ReadInterval(60000);
    port->Port_Open();
    fake.Set_Pacing(true);
    const Bytes answer = Make_Frame(Class_Chain, '#', Bytes(50, 0x5A));
    fake.On_Any([&](const Bytes&) { return answer; });
    fake.Queue_Fault(Fault::Half);
    Bytes got(answer.size(), 0);
    int ends = 0;
    port->OnRxChar = [&](QObject*, int) {
        if (!port->Port_Read_Running())
            port->Port_Read_Async(got.data(), int(answer.size()), [&](int) { ++ends; });
    };
    EXPECT_FALSE(port->Port_Read_Quiet(0)) << "no read runs";
    ASSERT_EQ(Write(Make_Frame(Class_Chain, '#', {'#', '#'})), 5);
    ASSERT_TRUE(Wait_Until([&] { return port->Port_Read_Running(); }, 5000));
    EXPECT_FALSE(port->Port_Read_Quiet(60000));
    // Quiet for far longer than a loaded machine may hold the fake back
    // between two bytes of the half it sends.
    ASSERT_TRUE(Wait_Until([&] { return port->Port_Read_Quiet(300); }, 5000));

    EXPECT_EQ(port->Port_Read_Cancel(), int(answer.size() / 2));
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + answer.size() / 2, answer.begin()));
    EXPECT_FALSE(port->Port_Read_Running());
    EXPECT_EQ(port->Port_Read_Cancel(), 0);
    EXPECT_EQ(ends, 0);

    // What waits is taken at once; nothing waiting returns at once with nothing.
    port->OnRxChar = nullptr;
    fake.Send_Raw({0x01, 0x02, 0x03});
    ASSERT_TRUE(Wait_Until([&] { return port->Port_Input_Count() >= 3; }, 5000));
    Bytes waiting(8, 0);
    EXPECT_EQ(port->Port_Read_Waiting(waiting.data(), 2), 2);
    EXPECT_EQ(port->Port_Read_Waiting(waiting.data() + 2, 6), 1);
    EXPECT_EQ(Bytes(waiting.begin(), waiting.begin() + 3), (Bytes{0x01, 0x02, 0x03}));
    EXPECT_EQ(port->Port_Read_Waiting(waiting.data(), 8), 0);
    EXPECT_EQ(int(ComPort_Error), 0);
}
