// A read that waits for an answer paced at the line's rate takes the bytes in
// batches: the reading thread (the GUI thread in the program) must not wake
// for every byte, and still gets the whole answer, or what came within the
// read interval.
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
};

void PrintTo(const Paced_Case& c, std::ostream* os)
{
    *os << c.name;
}

class Com_Port_Paced_Read : public Com_Port_Test, public ::testing::WithParamInterface<Paced_Case> {};

TEST_P(Com_Port_Paced_Read, Wakes_Once_For_Several_Bytes)
{
    const Paced_Case& c = GetParam();
    constexpr int Answer_Bytes = 53;  // a live-data answer
    const Bytes answer = Make_Frame(Class_Chain, '#', Bytes(Answer_Bytes - 3, 0x5A));
    port->Set_Events({});  // reads only, as the link reads in its handler
    port->Timeouts().Set_ReadInterval(100);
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
    // Byte by byte this would be about one wait per byte; a batch of
    // Rx_Batch_Chars costs one, a straggler at a batch's end one more.
    EXPECT_LE(waits, 2 * (Answer_Bytes / Rx_Batch_Chars + 2)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Answers, Com_Port_Paced_Read,
                         ::testing::Values(Paced_Case{"whole", std::nullopt, 53},
                                           Paced_Case{"split", Fault::Split, 53},
                                           Paced_Case{"short", Fault::Short, 52}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pace the batches follow: start bit, data bits, parity bit, stop bits.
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
