// The request chain of the chain family against the fake ECU with a memory:
// the full read after connecting, the configuration, calibration, single-value
// and car-name writes frame by frame, and user requests around a write.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "config/config_file_transmit.h"
#include "config/param_change.h"
#include "frame/frame_state.h"
#include "link/chain_writes.h"
#include "platform/vcl_timer.h"
#include "link/exchange_commands.h"
#include "chain_script_fixture.h"
#include "support/message_capture.h"

namespace chain_test {
namespace {

using Chain_Test = Exchange_Test;

// "2.05" -> "V205", for test names.
std::string Version_Name(const std::string& version)
{
    std::string name = "V";
    for (const char c : version)
        if (c != '.')
            name += c;
    return name;
}

// Commands from the first live-data request after the answered probe up to
// the first live-data request after the full read.
std::vector<std::uint8_t> Read_Sequence(const std::vector<std::uint8_t>& commands)
{
    std::vector<std::uint8_t> out;
    auto it = std::find(commands.begin(), commands.end(), '#');
    for (; it != commands.end(); ++it) {
        out.push_back(*it);
        if (out.size() > 1 && *it == '#')
            break;
    }
    return out;
}

struct Read_Case {
    std::string version;
    std::string expected;
};

class Chain_Read : public Chain_Test, public ::testing::WithParamInterface<Read_Case> {};

TEST_P(Chain_Read, FullReadAfterConnectingFollowsTheFirmware)
{
    const Read_Case& c = GetParam();
    Fake_ECU_Memory memory(Class_Chain, Identity_Of(Class_Chain, c.version));
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    const std::vector<std::uint8_t> read = Read_Sequence(Commands(Class_Chain));
    EXPECT_EQ(Text_Of(read), c.expected);
    EXPECT_EQ(driver->Counters.Resends, 0);
}

INSTANTIATE_TEST_SUITE_P(Firmware, Chain_Read,
                         ::testing::Values(Read_Case{"1.70", "#$%'(#"},      // no per-cylinder block
                                           Read_Case{"2.05", "#$%'(+#"},     // no car name
                                           Read_Case{"2.20", "#,$%'(+#"}),   // the car name first
                         [](const auto& info) { return Version_Name(info.param.version); });

struct Write_Case {
    std::string version;
    std::size_t frames;
};

class Chain_CFG_Write : public Chain_Test, public ::testing::WithParamInterface<Write_Case> {};

TEST_P(Chain_CFG_Write, FramesGoInTheWriteOrderWithTheirValues)
{
    const Write_Case& c = GetParam();
    Fake_ECU_Memory memory(Class_Chain, Identity_Of(Class_Chain, c.version));
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    ASSERT_FALSE(CFG_Corrected);  // nothing to repair: no write of its own
    Configuration.PG_RPM = 2300;
    Configuration.Level3 = 612;

    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Configuration_Send_Start());
    ASSERT_TRUE(Write_Done(from));

    const std::vector<std::uint8_t> order = Chain_CFG_Write_Order(memory.Version());
    ASSERT_EQ(order.size(), c.frames);
    std::vector<std::uint8_t> written;
    const auto frames = fake.Received();
    for (std::size_t i = from; i < frames.size(); ++i) {
        const Bytes& f = frames[i].bytes;
        EXPECT_TRUE(frames[i].sum_ok) << i;
        if (f[1] == '#')
            continue;
        written.push_back(f[1]);
        ASSERT_EQ(f.size(), 5u);
        const auto expected = Encoded(f[1], Class_Chain);
        ASSERT_TRUE(expected);
        EXPECT_EQ((Pair{f[2], f[3]}), *expected) << "'" << char(f[1]) << "'";
    }
    EXPECT_EQ(Text_Of(written), Text_Of(order));
    EXPECT_EQ(exchange.Gauge_Done, 1);
    EXPECT_EQ(memory.Get('C'), Encoded('C', Class_Chain));
}

INSTANTIATE_TEST_SUITE_P(Firmware, Chain_CFG_Write,
                         ::testing::Values(Write_Case{"2.04", 27}, Write_Case{"2.05", 30}, Write_Case{"2.20", 31}),
                         [](const auto& info) { return Version_Name(info.param.version); });

TEST_F(Chain_Test, CalibrationWriteWalksTheCurveThenTheFactors)
{
    Fake_ECU_Memory memory(Class_Chain, Identity_Of(Class_Chain, "2.20"));
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    for (int i = 0; i < 9; ++i) {
        CLB_Petrol_Point[static_cast<std::size_t>(i)] = 2000 + 1000 * i;
        CLB_Gas_Point[static_cast<std::size_t>(i)] = 2500 + 1100 * i;
    }
    Inject_Factor[2] = 140;

    const std::size_t from = fake.Received_Count();
    Transmit_Kind = Cmd_Transmit_CLB;
    Transmit_Step = 1;
    Transmit_Busy = true;
    Pending_Command = Cmd_Transmit_CLB;
    ASSERT_TRUE(Write_Done(from));

    std::vector<std::uint8_t> written;
    for (const std::uint8_t c : Commands(Class_Chain, from))
        if (c != '#')
            written.push_back(c);
    EXPECT_EQ(Text_Of(written), "abcdefghijklmnopqrst_");  // four cylinders: no 'u'
    EXPECT_EQ(memory.Get('e'), (Pair{0x0E, 0x10}));        // gas point 1: 3600 µs
    EXPECT_EQ(memory.Get('t'), (Pair{140, 128}));
}

struct Single_Case {
    std::string version;
    char code;
    std::string expected;
};

class Chain_Single : public Chain_Test, public ::testing::WithParamInterface<Single_Case> {
protected:
    void TearDown() override
    {
        if (Timer_Transmit_Now)
            Timer_Transmit_Now->Set_Enabled(false);
        if (Timer_Transmit_Save)
            Timer_Transmit_Save->Set_Enabled(false);
        Controls_Ready = false;
        Chain_Test::TearDown();
    }
};

TEST_P(Chain_Single, ChangedValueGoesAfterTheQuietTimeWithItsCompanions)
{
    const Single_Case& c = GetParam();
    Fake_ECU_Memory memory(Class_Chain, Identity_Of(Class_Chain, c.version));
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    Controls_Ready = true;
    Settings->Transmit_Now = true;
    Configuration.Inject_Start = 1234;
    Configuration.Inf_Coll_Press_Big = 40;

    const std::size_t from = fake.Received_Count();
    const auto changed = std::chrono::steady_clock::now();
    Parameter_Changed(static_cast<std::uint8_t>(c.code));
    ASSERT_TRUE(Wait_Until([&] {
        const auto cmds = Commands(Class_Chain, from);
        const auto first = std::find(cmds.begin(), cmds.end(), static_cast<std::uint8_t>(c.code));
        return first != cmds.end() && std::count(first, cmds.end(), '#') >= 2;
    }, 5000));

    std::vector<std::uint8_t> written;
    std::chrono::steady_clock::time_point first_time{};
    const auto frames = fake.Received();
    for (std::size_t i = from; i < frames.size(); ++i) {
        const std::uint8_t cmd = frames[i].bytes[1];
        if (cmd == '#')
            continue;
        if (written.empty())
            first_time = frames[i].time;
        written.push_back(cmd);
    }
    EXPECT_EQ(Text_Of(written), c.expected);
    // Sent once the value has been left alone for 700 ms (never before).
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(first_time - changed).count(), 690);
    for (const std::uint8_t code : written)
        EXPECT_EQ(memory.Get(code), Encoded(code, Class_Chain)) << char(code);
}

INSTANTIATE_TEST_SUITE_P(Codes, Chain_Single,
                         ::testing::Values(Single_Case{"2.20", 'F', "FGHIJ_"}, Single_Case{"2.04", 'F', "FGHIJ"},
                                           Single_Case{"2.05", 'M', "M]^"}, Single_Case{"2.20", 'M', "M]^_"}),
                         [](const auto& info) {
                             return std::string(1, info.param.code) + "_" + Version_Name(info.param.version);
                         });

TEST_F(Chain_Test, CarNameGoesFirstAndTheNewIdentifierLast)
{
    Fake_ECU_Memory memory(Class_Chain, Identity_Of(Class_Chain, "2.20"));
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    Settings->CFG_File_Name = QStringLiteral("AB.cfg");
    Car_Num_Set = true;  // the transfer stamps a new identifier

    const std::size_t from = fake.Received_Count();
    Configuration_Transmit();
    ASSERT_TRUE(Write_Done(from));

    std::vector<Bytes> names;
    std::vector<std::uint8_t> written;
    for (const Bytes& f : Received_Once(from)) {
        if (f[1] == '-')
            names.push_back(Bytes(f.begin() + 2, f.end() - 1));
        else if (f[1] != '#')
            written.push_back(f[1]);
    }
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names[0], (Bytes{1, 'A'}));
    EXPECT_EQ(names[1], (Bytes{2, 'B'}));
    for (std::uint8_t pos = 3; pos <= 9; ++pos)
        EXPECT_EQ(names[pos - 1], (Bytes{pos, 0xFF}));
    EXPECT_EQ(memory.Car_Name(), (Bytes{'A', 'B', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    // The whole configuration follows, the identifier included.
    EXPECT_EQ(Text_Of(written), Text_Of(Chain_CFG_Write_Order(220)));
    ASSERT_NE(Configuration.Car_ID, 0xFFFF);
    EXPECT_EQ(memory.Get('_'), (Pair{std::uint8_t(Configuration.Car_ID >> 8), std::uint8_t(Configuration.Car_ID & 0xFF)}));
}

// The car name alone: its nine frames, then the configuration read that
// follows a name without a write; nothing is written after it and no write
// is left marked busy.
TEST_F(Chain_Test, CarNameAloneWritesNothingAfterIt)
{
    Fake_ECU_Memory memory(Class_Chain, Identity_Of(Class_Chain, "2.20"));
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    const auto held = memory.Pairs();
    Settings->CFG_File_Name = QStringLiteral("AB.cfg");
    Transmit_Kind = Cmd_Transmit_CFG;  // left from an earlier write
    const std::size_t from = fake.Received_Count();
    Configuration_Queue_Car_Name_Only();
    ASSERT_EQ(Pending_Command, Cmd_Car_Name_Only);

    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3; }, 5000));
    std::string sent;
    for (const std::uint8_t c : Commands(Class_Chain, from))
        if (c != '#')
            sent += static_cast<char>(c);
    EXPECT_EQ(sent.substr(0, 10), "---------$") << sent;
    EXPECT_EQ(memory.Car_Name(), (Bytes{'A', 'B', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(memory.Pairs(), held);
    EXPECT_FALSE(Transmit_Busy);
}

// Records the gauge, and asks for something else while the write is at step 5.
class Asking_Host : public Recording_Exchange_Host {
public:
    void Transfer_Gauge_Progress(int step, bool done) override
    {
        Recording_Exchange_Host::Transfer_Gauge_Progress(step, done);
        if (step == 5 && !asked) {
            asked = true;
            ask();
        }
    }
    std::function<void()> ask;
    bool asked = false;
};

// A request made while a configuration write runs, as its starter makes it:
// another request or a write of its own.
struct Second_Write_Case {
    std::string name;
    std::function<void()> start;
    std::string expected;  // the frames sent for the request
    int writes;            // writes the gauge sees through
};

void PrintTo(const Second_Write_Case& c, std::ostream* os)
{
    *os << c.name;
}

class Chain_Second_Write : public Chain_Test, public ::testing::WithParamInterface<Second_Write_Case> {};

void Start_Busy_Write(std::uint8_t code)
{
    Transmit_Kind = code;
    Transmit_Step = 1;
    Transmit_Busy = true;
    Pending_Command = code;
}

TEST_P(Chain_Second_Write, WaitsUntilTheRunningWriteIsThrough)
{
    const Second_Write_Case& c = GetParam();
    Asking_Host asking;
    // The write's next answer is lost as the request is made: a frame of it
    // goes out again in every run, and must stay one step.
    asking.ask = [&] {
        fake.Queue_Fault(test_support::Fault::Drop);
        c.start();
    };
    Set_Exchange_Host(&asking);
    Fake_ECU_Memory memory(Class_Chain, Identity_Of(Class_Chain, "2.20"));
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    Settings->CFG_File_Name = QStringLiteral("AB.cfg");

    const Marks from = Mark();
    ASSERT_TRUE(Configuration_Send_Start());
    ASSERT_TRUE(Write_Done(from.received));
    ASSERT_TRUE(asking.asked);

    // The steps from the write's first frame: each request the link built, a
    // whole frame; a frame written again after its time-out is no step.
    const std::vector<std::uint8_t> order = Chain_CFG_Write_Order(220);
    const std::string expected = Text_Of(order) + "#" + c.expected;
    std::vector<std::size_t> steps;  // indices into the link's writes
    const auto one_more = [&] {
        steps.clear();
        for (std::size_t i = from.writes; i < host.Writes.size(); ++i)
            if (!host.Writes[i].again && (!steps.empty() || host.Writes[i].frame[1] == 'A'))
                steps.push_back(i);
        return steps.size() > expected.size();  // the last one looked at is answered
    };
    ASSERT_TRUE(Wait_Until(one_more, 5000));
    std::vector<std::uint8_t> commands;
    for (std::size_t k = 0; k < expected.size(); ++k)
        commands.push_back(host.Writes[steps[k]].frame[1]);
    // The whole write, one live-data request, then the request.
    EXPECT_EQ(Text_Of(commands), expected);
    // The first write carries the record's values, frame by frame.
    for (std::size_t k = 0; k < order.size(); ++k) {
        const Bytes& f = host.Writes[steps[k]].frame;
        const auto value = Encoded(f[1], Class_Chain);
        ASSERT_TRUE(value) << "'" << char(f[1]) << "'";
        EXPECT_EQ(f, test_support::Make_Frame(Class_Chain, f[1], {value->B2, value->B3}))
            << "'" << char(f[1]) << "'";
    }
    // Each step's answer taken at the first reply read to it: a frame went
    // out again only where no reply was read.
    for (std::size_t k = 0; k < expected.size(); ++k) {
        std::vector<bool> replies;
        for (const auto& reply : host.Replies)
            if (reply.write >= steps[k] && reply.write < steps[k + 1])
                replies.push_back(reply.taken);
        EXPECT_EQ(replies, std::vector<bool>{true}) << "step " << k << " '" << char(commands[k]) << "'";
    }
    // The ECU got the frames as the link wrote them, from the write's first on.
    const std::size_t first = steps.front();
    const std::size_t count = steps[expected.size()] - first;
    std::vector<Bytes> received;
    ASSERT_TRUE(Wait_Until([&] {
        received.clear();
        const auto frames = fake.Received();
        const auto a = std::find_if(frames.begin() + std::ptrdiff_t(from.received), frames.end(),
                                    [&](const auto& f) { return f.bytes == host.Writes[first].frame; });
        for (auto it = a; it != frames.end() && received.size() < count; ++it)
            received.push_back(it->bytes);
        return received.size() == count;
    }, 5000));
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(received[i], host.Writes[first + i].frame) << "write " << i;
    EXPECT_GE(driver->Counters.Resends, 1);
    EXPECT_EQ(asking.Gauge_Done, c.writes);
    Set_Exchange_Host(&exchange);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Chain_Second_Write,
    ::testing::Values(
        Second_Write_Case{"ClearErrors", [] { Pending_Command = Cmd_Clear_Errors; }, "&", 1},
        Second_Write_Case{"Configuration", [] { Configuration_Send_Start(); },
                          Text_Of(Chain_CFG_Write_Order(220)), 2},
        Second_Write_Case{"Calibration", [] { Start_Busy_Write(Cmd_Transmit_CLB); }, "abcdefghijklmnopqrst_", 2},
        Second_Write_Case{"Factors", [] { Start_Busy_Write(Cmd_Transmit_Factors); }, "st_", 2},
        Second_Write_Case{"CarName", [] { Configuration_Transmit(); },
                          "---------" + Text_Of(Chain_CFG_Write_Order(220)), 2}),
    [](const auto& info) { return info.param.name; });

// Every request the family has no frame for (the script family's requests,
// the installer's codes, parameters the chain does not carry, codes nobody
// uses) is refused with a message and never left waiting: polling goes on
// with nothing else sent, and the watchdog never fires.
TEST_F(Chain_Test, RequestWithoutAFrameIsRefusedWithAMessageAndPollingGoesOn)
{
    Fake_ECU_Memory memory(Class_Chain, Identity_Of(Class_Chain, "2.20"));
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    const auto held = memory.Pairs();
    const long firings = driver->Counters.Watchdog_Firings;
    for (const std::uint8_t code : {Cmd_RPM_Sensitiv, std::uint8_t{21}, Cmd_Loader_Prelude, Cmd_Clear_Curve_Map,
                                    Cmd_Inject_Detect, Cmd_RPM_Depend_Write, Cmd_Password_Write,
                                    Cmd_Password_Default, Cmd_Command_Flags, std::uint8_t{29}, std::uint8_t{31},
                                    std::uint8_t{64}, std::uint8_t{'J'}, std::uint8_t{0x81}, std::uint8_t{0x82},
                                    std::uint8_t{168}, std::uint8_t{255}}) {
        SCOPED_TRACE(int(code));
        test_support::Message_Capture told;
        Command_Flags = Flag_Inject_Detect | Flag_Gas_Accident_Clear;
        const std::size_t from = fake.Received_Count();
        Pending_Command = code;
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3; }, 3000));
        EXPECT_EQ(Pending_Command, 0);
        EXPECT_EQ(Text_Of(Commands(Class_Chain, from)).find_first_not_of('#'), std::string::npos)
            << Text_Of(Commands(Class_Chain, from));
        ASSERT_EQ(told.Texts.size(), 1);
        EXPECT_TRUE(told.Texts[0].contains(QStringLiteral("nothing was sent"))) << told.Texts[0].toStdString();
        // The flag word's bits of a refused flag word or detection go with it.
        if (code == Cmd_Command_Flags) {
            EXPECT_EQ(Command_Flags & Flag_Gas_Accident_Clear, 0);
        }
        if (code == Cmd_Inject_Detect) {
            EXPECT_EQ(Command_Flags & Flag_Inject_Detect, 0);
        }
    }
    EXPECT_EQ(memory.Pairs(), held);
    EXPECT_EQ(driver->Counters.Watchdog_Firings, firings);
    Command_Flags = 0;
}

TEST_F(Chain_Test, MapViewTakesTheMapOfTheWorkModeAfterEachLiveAnswer)
{
    Fake_ECU_Memory memory(Class_Chain, Identity_Of(Class_Chain, "2.20"));
    Seed(memory, memory.Version());
    memory.Set_Live(0x40, 0);  // gas
    memory.Set_Map(true, Bytes{0xC5, 2, 3});
    ASSERT_TRUE(Connect_To(memory));
    exchange.Map_View = true;
    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Commands(Class_Chain, from).size() >= 8; }, 3000));
    const std::string sent = Text_Of(Commands(Class_Chain, from));
    EXPECT_EQ(sent.substr(sent.find('#'), 6), "#'#'#'");
    EXPECT_EQ(MAP_Points_Gas[0], 5 * 128 / 10);  // top two bits of the first cell cleared
    EXPECT_EQ(MAP_Points_Gas[1], 2 * 128 / 10);
}

}  // namespace
}  // namespace chain_test
