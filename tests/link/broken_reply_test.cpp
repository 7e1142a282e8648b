// An answer cut short, an answer late and followed at once by the answer to
// the request written again, and noise before an answer, on a line paced at
// 9600 baud. The request goes out again by the reply time-out, whatever of the
// answer came, and what is left of a broken answer is never glued to the next:
// polling goes on with whole answers only, each taken once, and the watchdog
// never has to step in.
//
// An ECU that answers the request written again only a while after the late
// answer (longer than the reply delay) must not have that answer taken for
// the next request's: after a reply to a request written twice, the next
// request waits for a quiet line.
//
// The port's read interval is set far beyond the watchdog: a link that waited
// for it after a broken answer would stall until the watchdog restarts the
// connection, which every case counts.
//
// Every moment a case turns on lies some 250 ms or more from the time it is
// told apart from: a loaded machine that holds the program, the fake or both
// back that long changes no outcome. A late answer begins half a time-out
// after the request goes out again; the rest of a broken answer comes well
// after the time-out, which finds the line quiet long before; and the quiet
// a reply to a request written twice waits for is far longer than the pause
// before the other answer.
#include <atomic>
#include <mutex>
#include <set>

#include "link/request_codes.h"
#include "link_fixture.h"

namespace link_test {
namespace {

using test_support::Class_Chain;
using test_support::Class_Script;
using test_support::Fault;
using test_support::Fault_Options;
using test_support::Wait_Until;

constexpr int Data_Len = 40;

// Live data that names its answer: a number, then bytes that hold the class
// and the command again, so the rest of an answer looks like the start of one.
Bytes Live_Data(std::uint8_t cls, int seq)
{
    Bytes data(Data_Len);
    for (int k = 0; k < Data_Len; ++k)
        data[k] = std::uint8_t(seq * 29 + k * 7);
    data[0] = std::uint8_t(seq);
    data[Data_Len / 2] = cls;
    data[Data_Len / 2 + 1] = '#';
    data[Data_Len / 2 + 5] = cls;
    return data;
}

constexpr int Time_Out_Ms = 700;

Link_Timing Broken_Reply_Timing()
{
    Link_Timing t = Short_Link_Timing();
    t.Reply_Time_Out = Time_Out_Ms;
    t.Reply_Quiet = 400;
    t.Watchdog = 5000;
    t.Read_Interval = 20000;
    return t;
}

// A late answer comes this long after its request: half a time-out after the
// request went out again, and as long before that one's own time-out.
constexpr int Late_Delay_Ms = Time_Out_Ms * 3 / 2;
// The rest of a broken answer: the line has been quiet for the reply quiet
// and more at the time-out, and the rest comes some 300 ms after it.
constexpr int Rest_Gap_Ms = Time_Out_Ms + 300;
// The pause before the answer to the request written again: far shorter than
// the quiet waited for, yet long enough that a link which did not wait would
// have written its next request by then.
constexpr int Pause_Ms = 100;

enum class Trouble { Half, Late_Rest, Late_Answer, Late_Answer_Then_Pause, Noise_First };

struct Broken_Case {
    const char* name;
    std::uint8_t cls;
    Trouble trouble;
};

void PrintTo(const Broken_Case& c, std::ostream* os)
{
    *os << c.name;
}

class Broken_Reply : public Link_Test {
protected:
    void SetUp() override
    {
        Link_Test::SetUp();
        Settings->Service_Error_Log = true;  // the bytes read come with each dispatch
        driver.reset();
        driver = std::make_unique<Link_Driver>(*port, Broken_Reply_Timing());
        Register_Protocol_Families(*driver);
        driver->Bind_Events();
        host.Watch(*driver);
    }

    // An ECU of the family, polled with numbered answers; the next answer
    // after Arm gets the trouble.
    void Start(std::uint8_t cls, Trouble trouble)
    {
        test_support::ECU_Identity id;
        id.block_len_data = Data_Len;
        Make_ECU(cls, id);
        fake.On(cls, '#', [this, cls, trouble](const Bytes&) {
            const int s = ++seq;
            if (trouble == Trouble::Late_Answer_Then_Pause && troubled > 0 && s == troubled + 1)
                // The resend's answer, a pause after the late one is out (the
                // ECU takes the request written again only then).
                fake.Queue_Fault(Fault::Late, Fault_Options{.delay_ms = Pause_Ms, .holds_later = true});
            if (armed.exchange(false)) {
                troubled = s;
                switch (trouble) {
                case Trouble::Half:
                    fake.Queue_Fault(Fault::Half);
                    break;
                case Trouble::Late_Rest:
                    fake.Queue_Fault(Fault::Split, Fault_Options{.gap_ms = Rest_Gap_Ms, .holds_later = true});
                    break;
                case Trouble::Late_Answer:
                case Trouble::Late_Answer_Then_Pause:
                    fake.Queue_Fault(Fault::Late, Fault_Options{.delay_ms = Late_Delay_Ms, .holds_later = true});
                    break;
                case Trouble::Noise_First:
                    fake.Send_Raw({0x00, cls, '#', 0x55});
                    break;
                }
            }
            return test_support::Make_Frame(cls, '#', Live_Data(cls, s));
        });
        host.On_Dispatch = [this, cls](const Bytes& frame) {
            if (frame.size() < 3 || frame[1] != '#')
                return;
            const int s = frame[2];
            std::lock_guard lock(mutex);
            if (frame != test_support::Make_Frame(cls, '#', Live_Data(cls, s)))
                ++glued;
            else if (!taken.insert(s).second)
                ++twice;
        };
        ASSERT_TRUE(Connect());
        ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] >= 3; }, 5000));
        fake.Set_Pacing(true);
        ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] >= 5; }, 5000));
    }

    void TearDown() override
    {
        host.On_Dispatch = nullptr;
        Link_Test::TearDown();
    }

    bool Taken(int s)
    {
        std::lock_guard lock(mutex);
        return taken.contains(s);
    }

    std::atomic<int> seq{0};
    std::atomic<bool> armed{false};
    std::atomic<int> troubled{0};
    std::mutex mutex;
    std::set<int> taken;
    int glued = 0;
    int twice = 0;
};

class Broken_Reply_Case : public Broken_Reply, public ::testing::WithParamInterface<Broken_Case> {};

TEST_P(Broken_Reply_Case, Polling_Goes_On_With_Whole_Answers_Taken_Once)
{
    const Broken_Case& c = GetParam();
    Start(c.cls, c.trouble);
    const Link_Counters before = driver->Counters;
    const int polls = host.Dispatched['#'];
    armed = true;
    constexpr int Answers_After = 6;
    ASSERT_TRUE(Wait_Until([&] { return troubled > 0 && host.Dispatched['#'] >= polls + Answers_After; }, 15000))
        << "polling stalled after the broken answer";

    const Link_Counters& after = driver->Counters;
    EXPECT_EQ(after.Watchdog_Firings, before.Watchdog_Firings);
    EXPECT_EQ(after.Connections, before.Connections);
    EXPECT_TRUE(ECU_Connected);
    EXPECT_EQ(glued, 0) << "an answer was taken with bytes of another";
    EXPECT_EQ(twice, 0);
    const int s = troubled;
    switch (c.trouble) {
    case Trouble::Half:
    case Trouble::Late_Rest:
        // Never whole on the line in one piece before its request went out again.
        EXPECT_FALSE(Taken(s));
        EXPECT_TRUE(Taken(s + 1));
        EXPECT_GE(after.Resends, before.Resends + 1);
        break;
    case Trouble::Late_Answer:
    case Trouble::Late_Answer_Then_Pause:
        // The late answer and the resend's are answers to one request: one is taken.
        EXPECT_TRUE(Taken(s) != Taken(s + 1));
        EXPECT_GE(after.Resends, before.Resends + 1);
        break;
    case Trouble::Noise_First:
        // The answer behind the noise is read whole: nothing to write again.
        EXPECT_TRUE(Taken(s));
        EXPECT_EQ(after.Resends, before.Resends);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Both, Broken_Reply_Case,
    ::testing::Values(Broken_Case{"chain_half_then_silence", Class_Chain, Trouble::Half},
                      Broken_Case{"script_half_then_silence", Class_Script, Trouble::Half},
                      Broken_Case{"chain_late_rest_then_the_resends_answer", Class_Chain, Trouble::Late_Rest},
                      Broken_Case{"script_late_rest_then_the_resends_answer", Class_Script, Trouble::Late_Rest},
                      Broken_Case{"chain_late_answer_then_the_resends_answer", Class_Chain, Trouble::Late_Answer},
                      Broken_Case{"script_late_answer_then_the_resends_answer", Class_Script, Trouble::Late_Answer},
                      Broken_Case{"chain_late_answer_then_after_a_pause_the_resends", Class_Chain,
                                  Trouble::Late_Answer_Then_Pause},
                      Broken_Case{"script_late_answer_then_after_a_pause_the_resends", Class_Script,
                                  Trouble::Late_Answer_Then_Pause},
                      Broken_Case{"chain_noise_before_the_answer", Class_Chain, Trouble::Noise_First},
                      Broken_Case{"script_noise_before_the_answer", Class_Script, Trouble::Noise_First}),
    [](const auto& info) { return std::string(info.param.name); });

class Broken_Reply_Family : public Broken_Reply, public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(Broken_Reply_Family, A_Half_Answer_Is_Followed_By_The_Same_Request_Then_Polling)
{
    const std::uint8_t cls = GetParam();
    Start(cls, Trouble::Half);
    std::atomic<int> clears{0};
    fake.On(cls, '&', [&, cls](const Bytes&) {
        if (clears++ == 0)
            fake.Queue_Fault(Fault::Half);
        return test_support::Make_Frame(cls, '&');
    });
    const Link_Counters before = driver->Counters;
    fake.Clear_Received();
    Pending_Command = Cmd_Clear_Errors;
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['&'] == 1; }, 10000));
    const int polls = host.Dispatched['#'];
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] >= polls + 3; }, 10000));

    // The requests from the first '&' on: '&' twice, then only live data.
    const auto frames = fake.Received();
    const auto first = std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f.bytes[1] == '&'; });
    ASSERT_NE(first, frames.end());
    ASSERT_GE(frames.end() - first, 3);
    EXPECT_EQ(first[1].bytes, first[0].bytes) << "the request answered by half goes out again";
    for (auto it = first + 2; it != frames.end(); ++it)
        EXPECT_EQ(it->bytes[1], '#');
    EXPECT_EQ(clears, 2);
    EXPECT_GE(driver->Counters.Refused_Length, before.Refused_Length + 1);
    EXPECT_EQ(driver->Counters.Watchdog_Firings, before.Watchdog_Firings);
    EXPECT_EQ(Pending_Command, 0);
}

INSTANTIATE_TEST_SUITE_P(Both, Broken_Reply_Family, ::testing::Values(Class_Chain, Class_Script),
                         [](const auto& info) { return info.param == Class_Chain ? "Chain" : "Script"; });

}  // namespace
}  // namespace link_test
