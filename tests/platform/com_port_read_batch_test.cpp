// A read that waits for an answer paced at the line's rate sleeps while the
// line carries it: the reading thread (the GUI thread in the program) wakes a
// handful of times per answer, not for every byte nor for batches of them,
// and still gets the whole answer, or what came within the read interval.
#include <algorithm>
#include <chrono>
#include <vector>

#include <sys/resource.h>

#include "com_port_test_fixture.h"

using namespace test_support;

namespace {

// Times the calling thread gave up the processor to wait.
long Thread_Waits()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

struct Paced_Case {
    const char* name;
    std::optional<Fault> fault;
    std::size_t expected_bytes;
    // One sleep and a wait for the last byte per stretch of bytes; each time
    // a loaded machine holds the fake back costs one more.
    long most_waits;
};

void PrintTo(const Paced_Case& c, std::ostream* os)
{
    *os << c.name;
}

class Com_Port_Paced_Read : public Com_Port_Test, public ::testing::WithParamInterface<Paced_Case> {};

TEST_P(Com_Port_Paced_Read, Sleeps_While_The_Line_Carries_The_Answer)
{
    const Paced_Case& c = GetParam();
    constexpr int Answer_Bytes = 53;  // a live-data answer
    const Bytes answer = Make_Frame(Class_Chain, '#', Bytes(Answer_Bytes - 3, 0x5A));
    port->Set_Events({});  // reads only, as the link reads in its handler
    // Far longer than the split's gap: a loaded machine that holds the fake
    // back between two bytes never ends the read early.
    port->Timeouts().Set_ReadInterval(600);
    port->Port_Open();
    fake.Set_Pacing(true);
    fake.On_Any([&](const Bytes&) { return answer; });
    if (c.fault)
        fake.Queue_Fault(*c.fault, {.gap_ms = 15});
    ASSERT_EQ(Write(Make_Frame(Class_Chain, '#', {'#', '#'})), 5);
    ASSERT_TRUE(Wait_Until([&] { return port->Port_Input_Count() > 0; }, 5000));

    const long waits_before = Thread_Waits();
    const Bytes got = Read(Answer_Bytes);
    const long waits = Thread_Waits() - waits_before;

    EXPECT_EQ(got.size(), c.expected_bytes);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), answer.begin()));
    EXPECT_EQ(int(ComPort_Error), 0);
    EXPECT_LE(waits, c.most_waits) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Answers, Com_Port_Paced_Read,
                         ::testing::Values(Paced_Case{"whole", std::nullopt, 53, 6},
                                           Paced_Case{"split", Fault::Split, 53, 8},
                                           Paced_Case{"short", Fault::Short, 52, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// A read returns as the last byte it waits for arrives, not a sleep later:
// whatever it oversleeps is added to every exchange of the link. A slow line
// makes the difference plain: a character takes 33 ms at 300 baud.
TEST_F(Com_Port_Test, A_Paced_Read_Returns_As_Its_Last_Byte_Arrives)
{
    using namespace std::chrono_literals;
    constexpr auto Char_Time = 33'333us;
    constexpr int Answer_Bytes = 4;
    constexpr int Answers = 7;
    const Bytes answer = Make_Frame(Class_Chain, '#', Bytes(Answer_Bytes - 3, 0x5A));
    port->Set_Events({});
    port->Set_BaudRate(TBaudRate::br300);
    port->Timeouts().Set_ReadInterval(1000);
    port->Port_Open();
    ASSERT_TRUE(port->Connected());
    fake.Set_Line_Rate(300);
    fake.On_Any([&](const Bytes&) { return answer; });

    std::vector<std::chrono::steady_clock::duration> late;
    for (int i = 0; i < Answers; ++i) {
        fake.Clear_Sent();
        ASSERT_EQ(Write(Make_Frame(Class_Chain, '#', {'#', '#'})), 5);
        ASSERT_TRUE(Wait_Until([&] { return port->Port_Input_Count() > 0; }, 5000));
        const Bytes got = Read(Answer_Bytes);
        const auto returned = std::chrono::steady_clock::now();
        ASSERT_EQ(got, answer);
        const auto sent = fake.Sent();
        ASSERT_EQ(sent.size(), 1u);
        late.push_back(returned - sent[0].last_time);
    }
    // The earliest: a loaded machine may hold back any number of answers, but a
    // read that sleeps on after its last byte is late in every one of them.
    const auto earliest = std::ranges::min(late);
    EXPECT_LT(earliest, Char_Time / 2)
        << std::chrono::duration_cast<std::chrono::microseconds>(earliest).count() << " us after the last byte";
}

// The pace a read sleeps by: start bit, data bits, parity bit, stop bits.
TEST(Com_Port_Char_Time, Counts_Every_Bit_Of_The_Frame)
{
    struct Case {
        TBaudRate rate;
        TDataBits data;
        TParityBits parity;
        TStopBits stop;
        std::int64_t ns;
    };
    for (const Case& c : {Case{TBaudRate::br9600, TDataBits::dbEight, TParityBits::prNone, TStopBits::sbOneStopBit,
                               1'041'666},
                          Case{TBaudRate::br9600, TDataBits::dbSeven, TParityBits::prEven, TStopBits::sbTwoStopBits,
                               1'145'833},
                          Case{TBaudRate::br110, TDataBits::dbFive, TParityBits::prNone, TStopBits::sbOne5StopBits,
                               68'181'818},
                          Case{TBaudRate::br115200, TDataBits::dbEight, TParityBits::prOdd, TStopBits::sbOneStopBit,
                               95'486}}) {
        Port_Line_Settings s;
        s.BaudRate = c.rate;
        s.DataBits = c.data;
        s.Parity = c.parity;
        s.StopBits = c.stop;
        EXPECT_EQ(Char_Time_Ns(s), c.ns) << Line_Rate(s) << " baud, " << static_cast<int>(c.data) + 5 << " data bits";
    }
}

}  // namespace
