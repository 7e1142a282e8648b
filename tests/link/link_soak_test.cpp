// Fault-injection soak: thousands of exchanges with the fake answering at once
// and the reply delay at 0, a share of the answers dropped, corrupted, cut,
// lengthened, split or late, a few silences longer than the watchdog and a few
// pulled cables. No frame that the ECU did not send whole is ever dispatched,
// none is dispatched twice, and the link always comes back.
//
// CTest runs a short soak. The full one, 10,000 exchanges per family:
//   ZELMAR_LINK_SOAK_EXCHANGES=10000 build/tests/link/test_link --gtest_filter='*Link_Soak*'
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>

#include "link_fixture.h"
#include "support/fake_ecu_memory.h"

namespace link_test {
namespace {

using test_support::Class_Chain;
using test_support::Class_Script;
using test_support::Fault;

constexpr int Default_Exchanges = 500;
constexpr double Fault_Share = 0.15;
constexpr std::array<Fault, 7> Fault_Kinds{Fault::Drop,  Fault::Wrong_Sum, Fault::Wrong_Header, Fault::Short,
                                           Fault::Long,  Fault::Split,     Fault::Late};
constexpr std::array<const char*, 7> Fault_Names{"dropped", "wrong sum", "wrong header", "short",
                                                 "long",    "split",     "late"};

// Runs the event loop (no sleeping between events) until pred holds.
bool Run_Until(const std::function<bool()>& pred, int timeout_ms)
{
    QEventLoop loop;
    QTimer check;
    check.setInterval(2);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (pred())
            loop.quit();
    });
    QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
    check.start();
    if (!pred())
        loop.exec();
    return pred();
}

void Run_For(int ms)
{
    Run_Until([] { return false; }, ms);
}

// Live data that checks itself: a sequence number, then bytes derived from it.
Bytes Live_Data(std::uint32_t seq, int len)
{
    Bytes data(static_cast<std::size_t>(len));
    for (int k = 0; k < len; ++k)
        data[k] = k == 0 ? std::uint8_t(seq >> 8) : k == 1 ? std::uint8_t(seq) : std::uint8_t(seq * 37 + k * 11);
    return data;
}

class Link_Soak : public Link_Test, public ::testing::WithParamInterface<std::uint8_t> {
protected:
    void SetUp() override
    {
        Link_Test::SetUp();
        Settings->Reply_Delay = 0;
        Settings->Service_Error_Log = true;  // the bytes read reach the host before decoding
        // A driver with intervals short enough for thousands of faults.
        Link_Timing t = Short_Link_Timing();
        t.Reply_Time_Out = 40;
        t.Read_Interval = 15;
        t.Watchdog = 300;
        t.Check_Tx = 50;
        driver.reset();
        driver = std::make_unique<Link_Driver>(*port, t);
        Register_Protocol_Families(*driver);
        driver->Bind_Events();
        host.Watch(*driver);
    }

    // Every answer passes here on the fake's thread; some get a fault.
    std::optional<Bytes> Maybe_Faulty(Bytes answer)
    {
        ++answers;
        std::lock_guard lock(rng_mutex);
        if (std::uniform_real_distribution<double>(0, 1)(rng) >= Fault_Share)
            return answer;
        const auto i = std::uniform_int_distribution<std::size_t>(0, Fault_Kinds.size() - 1)(rng);
        test_support::Fault_Options options;
        options.gap_ms = 5;
        options.delay_ms = std::uniform_int_distribution<int>(30, 90)(rng);
        fake.Queue_Fault(Fault_Kinds[i], options);
        ++faults[i];
        return answer;
    }

    std::mutex rng_mutex;
    std::mt19937 rng{12345};
    std::atomic<long> answers{0};
    std::array<std::atomic<long>, 7> faults{};
    std::atomic<std::uint32_t> seq{0};
};

TEST_P(Link_Soak, NoWrongValueAndAlwaysRecovers)
{
    const std::uint8_t cls = GetParam();
    const long target = qEnvironmentVariableIsSet("ZELMAR_LINK_SOAK_EXCHANGES")
                            ? qEnvironmentVariableIntValue("ZELMAR_LINK_SOAK_EXCHANGES")
                            : Default_Exchanges;
    const test_support::ECU_Identity id;
    const Bytes probe_answer =
        cls == Class_Chain ? test_support::Chain_Probe_Answer(id) : test_support::Script_Probe_Answer(id);
    const Bytes id_answer = test_support::Script_ID_Answer(id);
    // A whole ECU answers the reads that follow a connection; the probe, the
    // identification and the live data, which carry the soak, are its own.
    test_support::Fake_ECU_Memory(cls, id).Attach(fake);
    fake.Set_Accepted_Classes({cls});
    fake.On(cls, '!', [&, probe_answer](const Bytes&) { return Maybe_Faulty(probe_answer); });
    fake.On(cls, '0', [&, id_answer](const Bytes&) { return Maybe_Faulty(id_answer); });
    fake.On(cls, '#', [&, cls, len = id.block_len_data](const Bytes&) {
        return Maybe_Faulty(test_support::Make_Frame(cls, '#', Live_Data(++seq, len)));
    });

    long wrong = 0;
    long twice = 0;
    std::set<std::uint32_t> seen;
    host.On_Dispatch = [&](const Bytes& frame) {
        if (frame.size() >= 2 && frame[1] == '#') {
            const std::uint32_t s = (frame[2] << 8) | frame[3];
            const Bytes expected = test_support::Make_Frame(cls, '#', Live_Data(s, id.block_len_data));
            if (frame != expected)
                ++wrong;
            else if (!seen.insert(s).second)
                ++twice;
        } else if ((frame[1] == '!' && frame != probe_answer) || (frame[1] == '0' && frame != id_answer)) {
            ++wrong;
        }
    };

    ASSERT_TRUE(Connect());
    // Silences and pulled cables in turn, spread over the run: four, or one
    // per thousand exchanges.
    const long events = std::max(4L, target / 1000);
    long next_event = 0;
    int silences = 0;
    int pulls = 0;
    while (driver->Counters.Good_Replies < target) {
        const long before = driver->Counters.Good_Replies;
        ASSERT_TRUE(Run_Until([&] { return driver->Counters.Good_Replies > before; }, 5000))
            << "the link did not recover after " << before << " exchanges";
        if (next_event < events && driver->Counters.Good_Replies >= (next_event + 1) * target / (events + 1)) {
            if (next_event % 2 == 0) {
                // Silent until the watchdog fires: an answer still on its way
                // when the silence begins, or a loaded machine, may set it
                // off well after its time from here.
                const long firings = driver->Counters.Watchdog_Firings;
                fake.Set_Silent(true);
                ASSERT_TRUE(Run_Until([&] { return driver->Counters.Watchdog_Firings > firings; },
                                      10 * driver->Timing.Watchdog))
                    << "the watchdog did not fire in a silence";
                fake.Set_Silent(false);
                ++silences;
            } else {
                fake.Pull_Cable();
                Run_For(100);
                fake.Plug_Cable();
                ++pulls;
            }
            ++next_event;
        }
    }
    ASSERT_TRUE(Run_Until([] { return ECU_Connected; }, 5000));

    long fault_total = 0;
    for (const auto& f : faults)
        fault_total += f;
    const Link_Counters& c = driver->Counters;
    std::printf("%s family: %ld exchanges, %ld answers, %ld faulted (%.1f%%):", cls == Class_Chain ? "chain" : "script",
                c.Good_Replies, answers.load(), fault_total, 100.0 * double(fault_total) / double(answers));
    for (std::size_t i = 0; i < faults.size(); ++i)
        std::printf(" %s %ld,", Fault_Names[i], faults[i].load());
    std::printf("\n  %d silences, %d pulled cables; refused: %ld length, %ld header, %ld sum; %ld stray reads; "
                "%ld resends; %ld watchdog firings; %ld port losses; %ld reopen attempts; %ld recoveries\n",
                silences, pulls, c.Refused_Length, c.Refused_Header, c.Refused_Sum, c.Stray_Reads, c.Resends,
                c.Watchdog_Firings, c.Port_Losses, c.Port_Reopens, c.Connections - 1);

    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(twice, 0);
    EXPECT_GE(fault_total * 10, answers.load());
    EXPECT_GE(c.Watchdog_Firings, silences);
    EXPECT_GE(c.Connections - 1, silences + pulls);
    host.On_Dispatch = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Both, Link_Soak, ::testing::Values(Class_Chain, Class_Script),
                         [](const auto& info) { return info.param == Class_Chain ? "Chain" : "Script"; });

}  // namespace
}  // namespace link_test
