// The link driver and the real port component against the fake ECU: probing,
// identification and polling in both families, refused and late replies,
// resends, the watchdog and a pulled cable.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>

#include "record/configuration_record.h"
#include "frame/language.h"
#include "link/colour_values.h"
#include "link/identification.h"
#include "link/request_codes.h"
#include "link_fixture.h"
#include "support/message_capture.h"
#include "support/refusing_port.h"

namespace link_test {
namespace {

using test_support::Class_Chain;
using test_support::Class_Loader;
using test_support::Class_Script;
using test_support::ECU_Identity;
using test_support::Fault;
using test_support::Wait_Until;

constexpr std::chrono::milliseconds Forever{std::chrono::hours(1)};

TEST_F(Link_Test, ProbesAlternateClassWhileNothingAnswers)
{
    fake.Set_Accepted_Classes({});
    driver->Open_Configured_Port();
    ASSERT_TRUE(Wait_Until([&] { return fake.Received_Count() >= 8; }, 5000));
    const auto frames = fake.Received();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Bytes& f = frames[i].bytes;
        ASSERT_EQ(f.size(), 5u);
        EXPECT_TRUE(frames[i].sum_ok);
        EXPECT_TRUE(f[0] == Class_Chain || f[0] == Class_Script);
        EXPECT_EQ(Bytes(f.begin() + 1, f.end() - 1), (Bytes{'!', '!', '!'}));
        if (i > 0) {
            EXPECT_NE(f[0], frames[i - 1].bytes[0]) << "probe " << i;
        }
    }
    EXPECT_FALSE(ECU_Connected);
}

class Link_Family : public Link_Test, public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(Link_Family, IdentifiesStaysInItsFamilyAndPolls)
{
    const std::uint8_t cls = GetParam();
    ECU_Identity id;
    id.name = "ZArivozo6";
    id.version = "6.47";
    id.work_gas = 1234;
    id.block_len_data = 50;
    id.block_len_cfg = 120;
    id.block_len_clb = 60;
    id.block_len_map = 32;
    Make_ECU(cls, id);
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Configuration.Program_Name, QStringLiteral("ZKs6"));
    EXPECT_EQ(Configuration.Program_Date, QStringLiteral("2014.03.21"));
    EXPECT_EQ(Configuration.Work_Gas, 1234);
    EXPECT_EQ(Block_Len_Data, 50);
    EXPECT_EQ(Block_Len_CFG, 120);
    EXPECT_EQ(host.Connect_Status.Text, QStringLiteral("ZKs6"));
    if (cls == Class_Script) {
        // Gates by band; the chain family always gets the early set.
        EXPECT_EQ(ECU_Version, 647);
        EXPECT_TRUE(PMC_On);
        EXPECT_EQ(Block_Len_Cyl, 8);
    } else {
        EXPECT_EQ(ECU_Version, 647);
        EXPECT_FALSE(PMC_On);
        EXPECT_EQ(Block_Len_CLB, 54);
    }
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] >= 10; }, 15000));
    EXPECT_TRUE(ECU_Connected);
    // After the answered probe every request carries the family's class.
    const auto frames = fake.Received();
    const auto first = std::find_if(frames.begin(), frames.end(),
                                    [cls](const auto& f) { return f.bytes[0] == cls && f.bytes[1] == '!'; });
    ASSERT_NE(first, frames.end());
    for (auto it = first; it != frames.end(); ++it)
        EXPECT_EQ(it->bytes[0], cls);
}

TEST_P(Link_Family, PendingUserRequestIsServedAndPollingResumes)
{
    const std::uint8_t cls = GetParam();
    Make_ECU(cls);
    fake.On(cls, '&', [cls](const Bytes&) { return test_support::Make_Frame(cls, '&'); });
    ASSERT_TRUE(Connect());
    const Marks from = Mark();
    Pending_Command = Cmd_Clear_Errors;
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['&'] == 1; }, 15000));
    const int polls = host.Dispatched['#'];
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] > polls + 3; }, 15000));
    // Built once and its one answer taken. A loaded machine may write it
    // again before any answer was read: only such writes come on top.
    const Request_Story story = Story_Of(cls, '&', from);
    EXPECT_EQ(story.built, 1);
    EXPECT_EQ(story.replies, std::vector<bool>{true});
    EXPECT_EQ(story.received, story.built + story.again);
    EXPECT_EQ(host.Dispatched['&'], 1);
    EXPECT_EQ(Pending_Command, 0);
}

TEST_P(Link_Family, RefusedRepliesAreNotDispatchedAndTheRequestGoesOutAgain)
{
    const std::uint8_t cls = GetParam();
    Make_ECU(cls);
    ASSERT_TRUE(Connect());
    for (const Fault fault : {Fault::Wrong_Sum, Fault::Wrong_Header, Fault::Short, Fault::Long}) {
        SCOPED_TRACE(int(fault));
        // Tried again should the broken answer go unread: a loaded machine
        // that holds the link past the time-out writes the request again
        // first, and the broken answer is never looked at.
        Request_Story story;
        for (int tries = 0; tries < 3; ++tries) {
            std::atomic<int> answers{0};
            fake.On(cls, '&', [&, cls](const Bytes&) {
                if (answers++ == 0)
                    fake.Queue_Fault(fault);
                return test_support::Make_Frame(cls, '&');
            });
            const Marks from = Mark();
            host.Dispatched['&'] = 0;
            Pending_Command = Cmd_Clear_Errors;
            ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['&'] == 1; }, 15000));
            story = Story_Of(cls, '&', from);
            if (story.replies.empty() || !story.replies.front() || story.again == 0)
                break;
        }
        // The broken answer refused, the next one taken: the request went out
        // once more for the refusal, and again only where nothing was read.
        EXPECT_EQ(story.built, 1);
        EXPECT_EQ(story.replies, (std::vector<bool>{false, true}));
        EXPECT_GE(story.again, 1);
        EXPECT_EQ(story.received, story.built + story.again);
        // Never before the time-out, refused or not (less the moment between
        // arming it and the write's record).
        EXPECT_GE(story.soonest_again.value_or(Forever).count(), driver->Timing.Reply_Time_Out - 1);
        EXPECT_TRUE(ECU_Connected);
    }
}

TEST_P(Link_Family, UnansweredRequestIsResentUntilAnswered)
{
    const std::uint8_t cls = GetParam();
    Make_ECU(cls);
    std::atomic<int> answers{0};
    fake.On(cls, '&', [&, cls](const Bytes&) -> std::optional<Bytes> {
        if (++answers <= 3)
            return std::nullopt;
        return test_support::Make_Frame(cls, '&');
    });
    ASSERT_TRUE(Connect());
    const Marks from = Mark();
    Pending_Command = Cmd_Clear_Errors;
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['&'] == 1; }, 15000));
    // Three silences, then the first answer read is taken.
    const Request_Story story = Story_Of(cls, '&', from);
    EXPECT_EQ(story.built, 1);
    EXPECT_GE(story.again, 3);
    EXPECT_EQ(story.replies, std::vector<bool>{true});
    EXPECT_EQ(story.received, story.built + story.again);
    EXPECT_GE(story.soonest_again.value_or(Forever).count(), driver->Timing.Reply_Time_Out - 1);
    EXPECT_EQ(driver->Counters.Watchdog_Firings, 0);
}

TEST_P(Link_Family, LateAnswerIsDispatchedOnce)
{
    // The first answer comes after the time-out, when the resend has been
    // answered and the next request is not yet written: it answers nothing.
    const std::uint8_t cls = GetParam();
    // A time-out shorter than the late answer's delay.
    Link_Timing quick = test_support::Short_Link_Timing();
    quick.Reply_Time_Out = 100;
    Drive_Port(std::make_unique<TComPort>(), port, driver, host, quick);
    Settings->Reply_Delay = 200;
    Settings->Service_Error_Log = true;  // the bytes read come with each dispatch
    test_support::ECU_Identity id;
    id.block_len_data = 4;
    test_support::Identify_As(fake, cls, id);
    std::atomic<int> seq{0};
    std::atomic<bool> armed{false};
    fake.On(cls, '#', [&, cls](const Bytes&) {
        const int s = ++seq;
        if (armed.exchange(false))
            fake.Queue_Fault(Fault::Late, {20, 150});
        return test_support::Make_Frame(cls, '#', {std::uint8_t(s), 0, 0, 0});
    });
    std::map<int, int> dispatched;
    host.On_Dispatch = [&](const Bytes& frame) {
        if (frame.size() > 2 && frame[1] == '#')
            ++dispatched[frame[2]];
    };
    ASSERT_TRUE(Connect());
    // A loaded machine may take the late answer before the time-out ends
    // the wait for it: then it is only slow, and the next one is made late.
    for (int tries = 0; tries < 10 && driver->Counters.Stray_Reads == 0; ++tries) {
        const int from = seq;
        armed = true;
        ASSERT_TRUE(Wait_Until([&] { return seq >= from + 4; }, 15000));
    }
    test_support::Pump_Events(100);
    for (const auto& [s, n] : dispatched)
        EXPECT_EQ(n, 1) << "answer " << s;
    EXPECT_GE(driver->Counters.Stray_Reads, 1);
    EXPECT_TRUE(ECU_Connected);
    host.On_Dispatch = nullptr;
}

TEST_P(Link_Family, SplitReplyIsTakenWhole)
{
    const std::uint8_t cls = GetParam();
    // The pause inside the answer is a hundredth of the read interval and of
    // the quiet waited for at the time-out: a loaded machine that holds the
    // fake back before the second part leaves the answer whole.
    Link_Timing patient = test_support::Short_Link_Timing();
    patient.Read_Interval = 1000;
    patient.Reply_Quiet = 1000;
    Drive_Port(std::make_unique<TComPort>(), port, driver, host, patient);
    Make_ECU(cls);
    ASSERT_TRUE(Connect());
    const Link_Counters before = driver->Counters;
    const std::size_t from = host.Writes.size();
    fake.Queue_Fault(Fault::Split, {10, 0});
    const int polls = host.Dispatched['#'];
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] > polls + 3; }, 15000));
    EXPECT_EQ(driver->Counters.Refused_Length, before.Refused_Length);
    // A loaded machine may hold any answer past its time-out, and the request
    // goes again; a resend after a part of the answer was read would mean the
    // split answer was not taken whole.
    for (std::size_t i = std::max<std::size_t>(from, 1); i < host.Writes.size(); ++i) {
        if (!host.Writes[i].again)
            continue;
        const bool answered = std::ranges::any_of(host.Replies, [&](const auto& r) { return r.write == i - 1; });
        EXPECT_FALSE(answered) << "write " << i << " went again after an answer to it was read";
    }
}

TEST_P(Link_Family, WatchdogRestartsAndDropsThePendingRequest)
{
    const std::uint8_t cls = GetParam();
    Link_Timing quick = test_support::Short_Link_Timing();
    quick.Watchdog = 1000;
    Drive_Port(std::make_unique<TComPort>(), port, driver, host, quick);
    Make_ECU(cls);
    fake.On(cls, 0x22, [cls](const Bytes&) { return test_support::Make_Frame(cls, 0x22); });
    ASSERT_TRUE(Connect());
    fake.Set_Silent(true);
    Pending_Command = Cmd_Next_Work_Mode;  // waits for a reply that does not come
    ASSERT_TRUE(Wait_Until([&] { return driver->Counters.Watchdog_Firings >= 1; }, 15000));
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_FALSE(ECU_Connected);
    fake.Set_Silent(false);
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 15000));
    test_support::Pump_Events(200);
    EXPECT_EQ(Received(cls, 0x22), 0);
    EXPECT_EQ(driver->Counters.Connections, 2);
}

TEST_P(Link_Family, PulledCableShowsThePortClosedAndTheECUIsFoundAgain)
{
    const std::uint8_t cls = GetParam();
    Make_ECU(cls);
    ASSERT_TRUE(Connect());
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !Port_Opened; }, 15000));
    EXPECT_FALSE(ECU_Connected);
    EXPECT_EQ(host.Port_Status.Colour, Colour_Value::Red);
    EXPECT_EQ(host.Port_Status.Text, Port_Path() + QLatin1Char(' ') + Lang_Text(QStringLiteral("Panel_PortStatus_Close")));
    EXPECT_GE(host.Port_Search_Restarts, 1);
    test_support::Pump_Events(150);  // unplugged for a while: opening keeps failing
    fake.Plug_Cable();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 15000));
    EXPECT_EQ(host.Port_Status.Colour, Colour_Value::Lime);
    EXPECT_GE(driver->Counters.Port_Reopens, 1);
    const int polls = host.Dispatched['#'];
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] > polls + 3; }, 15000));
}

TEST_P(Link_Family, EveryReplyGoodOrRefusedTicksOnce)
{
    const std::uint8_t cls = GetParam();
    Make_ECU(cls);
    ASSERT_TRUE(Connect());
    const Link_Counters& c = driver->Counters;
    const auto replies = [&c] { return c.Good_Replies + c.Refused_Length + c.Refused_Header + c.Refused_Sum; };
    const auto refused = [&c] { return c.Refused_Length + c.Refused_Header + c.Refused_Sum; };
    const long replies_before = replies();
    const long refused_before = refused();
    const long good_before = c.Good_Replies;
    long ticks = 0;
    long out_of_step = 0;  // a tick that came without its reply, or a reply without its tick
    auto tick = Register_Reply_Tick(QStringLiteral("test"), [&] {
        ++ticks;
        if (replies() - replies_before != ticks)
            ++out_of_step;
    });
    // Each fault in turn, queued again should its answer go unread: a loaded
    // machine that holds the link past the time-out writes the request again,
    // which clears what came for the first write, and the fault is used up
    // without a refusal.
    for (const Fault fault : {Fault::Wrong_Sum, Fault::Wrong_Header, Fault::Short, Fault::Long}) {
        SCOPED_TRACE(int(fault));
        const long before = refused();
        for (int tries = 0; tries < 3 && refused() == before; ++tries) {
            const int polls = Received(cls, '#');
            fake.Queue_Fault(fault);
            ASSERT_TRUE(Wait_Until([&] { return refused() > before || Received(cls, '#') >= polls + 3; }, 15000));
        }
        EXPECT_GT(refused(), before);
    }
    ASSERT_TRUE(Wait_Until([&] { return c.Good_Replies - good_before >= 10; }, 15000));
    EXPECT_GE(refused() - refused_before, 4);
    tick.Reset();
    EXPECT_EQ(out_of_step, 0);
    EXPECT_EQ(ticks, replies() - replies_before);
    const long after = ticks;
    test_support::Pump_Events(100);
    EXPECT_EQ(ticks, after) << "no tick after the registration went";
}

INSTANTIATE_TEST_SUITE_P(Both, Link_Family, ::testing::Values(Class_Chain, Class_Script),
                         [](const auto& info) { return info.param == Class_Chain ? "Chain" : "Script"; });

// Frames of a class the families do not know, as the boot loader will write
// them: the poll 0x81 with two data bytes and a reply of the same length.
class Link_Class_Table : public Link_Test {
protected:
    static constexpr std::uint8_t Poll = 0x81;

    void Open_For_Loader_Frames()
    {
        fake.Set_Accepted_Classes({Class_Loader});
        driver->Open_Configured_Port();
        ASSERT_TRUE(Wait_Until([] { return Port_Opened; }, 3000));
    }

    static void Send_Poll()
    {
        std::memset(Sending_Buf, 0, Short_Frame_Len);
        Sending_Buf[0] = Class_Loader;
        Sending_Buf[1] = Poll;
        Sending_Quantity = Short_Frame_Len;
        Receiv_Quantity = Short_Frame_Len;
        Send_Frame();
    }

    std::vector<int> Logged;  // kinds of the exchange errors
    std::atomic<int> Polls{0};  // counted on the fake's thread
    int Replies = 0;
    int Restarts = 0;
    int Broken = 0;
    std::vector<std::uint8_t> Timed_Out;
};

TEST_F(Link_Class_Table, AClassEntryTakesItsRepliesTimeOutsAndWatchdog)
{
    // The counts live in the fixture: the polls go on after the body returns.
    driver->Set_Reply_Handler(Class_Loader, {.Reply = [this] {
                                                 ++Replies;
                                                 Send_Poll();
                                             },
                                             .Time_Out = [this](std::uint8_t command) {
                                                 Timed_Out.push_back(command);
                                                 return true;  // the same poll again
                                             },
                                             .Restart = [this] {
                                                 ++Restarts;
                                                 Send_Poll();
                                             },
                                             .Broken = [this] { ++Broken; }});
    fake.On(Class_Loader, Poll, [this](const Bytes&) -> std::optional<Bytes> {
        if (++Polls == 2)
            return std::nullopt;  // the second poll goes unanswered once
        return test_support::Make_Frame(Class_Loader, Poll, {0, 0});
    });
    Loader_Mode = true;
    Open_For_Loader_Frames();
    // The port that opens in the class's own mode restarts the class, never the probes.
    EXPECT_EQ(Restarts, 1);
    EXPECT_EQ(Received(Class_Chain, '!') + Received(Class_Script, '!'), 0);
    const long resends = driver->Counters.Resends;
    Send_Poll();
    // Nothing re-arms the watchdog here, so it fires while the polls go on.
    ASSERT_TRUE(Wait_Until([&] { return Restarts >= 2 && Replies >= 4; }, 2 * driver->Timing.Watchdog));
    // The poll left unanswered timed out; on a loaded machine an answer
    // that came after its time-out did too. Each went out again as it was.
    ASSERT_FALSE(Timed_Out.empty());
    EXPECT_EQ(std::count(Timed_Out.begin(), Timed_Out.end(), Poll), std::ssize(Timed_Out));
    EXPECT_EQ(driver->Counters.Resends - resends, std::ssize(Timed_Out))
        << "the unanswered poll went out again as it was";
    EXPECT_EQ(Broken, 1);
    EXPECT_EQ(host.Transfers_Broken, 1);
}

TEST_F(Link_Class_Table, AReplyToAClassWithoutEntryIsAnUnknownClass)
{
    Settings->Service_Error_Log = true;
    driver->On_Exchange_Error = [this](const Exchange_Error& e) { Logged.push_back(e.Kind); };
    fake.On(Class_Loader, Poll, [](const Bytes&) { return test_support::Make_Frame(Class_Loader, Poll, {0, 0}); });
    Open_For_Loader_Frames();
    Send_Poll();
    ASSERT_TRUE(Wait_Until([&] { return driver->Counters.Good_Replies == 1; }, 3000));
    EXPECT_EQ(std::count(Logged.begin(), Logged.end(), 1), 1);
    // Nor has it a time-out step: the frame is not written again.
    test_support::Pump_Events(3 * driver->Timing.Reply_Time_Out);
    EXPECT_EQ(Received(Class_Loader, Poll), 1);
    EXPECT_EQ(host.Dispatched[Poll], 1) << "the reply ticks follow it as any reply";
}

TEST_F(Link_Test, IdentificationTooShortToDecodeIsNeverRequested)
{
    // The script family's probe answer announces the identification's length;
    // one that cannot hold the block lengths is not asked for: probing goes on.
    fake.Set_Accepted_Classes({Class_Script});
    fake.On(Class_Script, '!', [](const Bytes&) { return test_support::Make_Frame(Class_Script, '!', {10}); });
    driver->Open_Configured_Port();
    ASSERT_TRUE(Wait_Until([&] { return Received(Class_Script, '!') >= 4; }, 5000));
    EXPECT_EQ(Received(Class_Script, '0'), 0);
    EXPECT_FALSE(ECU_Connected);
}

TEST_F(Link_Test, OnlyAListedPortIsOpenedAgain)
{
    Make_ECU(Class_Chain);
    ASSERT_TRUE(Connect());
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !Port_Opened; }, 3000));
    qputenv("ECU_EXTRA_PORTS", "");
    fake.Plug_Cable();
    test_support::Pump_Events(400);
    EXPECT_FALSE(Port_Opened);
    EXPECT_EQ(driver->Counters.Port_Reopens, 0);
    qputenv("ECU_EXTRA_PORTS", Port_Path().toUtf8());
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
}

TEST_F(Link_Test, AConfiguredPortMissingAtStartIsOpenedWhenItAppears)
{
    Make_ECU(Class_Script);
    fake.Pull_Cable();  // the adapter is not plugged in when the program starts
    driver->Open_Configured_Port();
    test_support::Pump_Events(300);
    EXPECT_FALSE(Port_Opened);
    EXPECT_EQ(host.Port_Status.Colour, Colour_Value::Red);
    fake.Plug_Cable();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    EXPECT_GE(driver->Counters.Port_Reopens, 1);
}

TEST_F(Link_Test, APortThatRaisesWhenOpenedIsReportedOnceAndTriedAgain)
{
    Make_ECU(Class_Chain);
    auto refusing = std::make_unique<test_support::Refusing_Port>(true);
    test_support::Refusing_Port& line = *refusing;
    Drive_Port(std::move(refusing), port, driver, host);
    test_support::Message_Capture messages;

    // At start: the program goes on with the port closed and says why.
    driver->Open_Configured_Port();
    EXPECT_FALSE(port->Connected());
    EXPECT_EQ(host.Port_Status.Colour, Colour_Value::Red);
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts[0], Port_Path() + QStringLiteral(": ") + line.Refusal().Message());

    // The recovery tick tries again and again, without telling the same again.
    ASSERT_TRUE(Wait_Until([&] { return driver->Counters.Port_Reopens >= 3; }, 3000));
    EXPECT_FALSE(port->Connected());
    EXPECT_EQ(messages.Texts.size(), 1);

    line.Refuse = false;
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    EXPECT_EQ(messages.Texts.size(), 1);
}

struct Version_Case {
    std::uint8_t cls;
    const char* version;
    std::uint8_t level;
    bool warned;
    int identifications;
};

class Link_Version : public Link_Test, public ::testing::WithParamInterface<Version_Case> {};

TEST_P(Link_Version, TooNewProtocolIsReportedOnceAndTheExchangeGoesOn)
{
    const Version_Case c = GetParam();
    ECU_Identity id;
    id.version = c.version;
    id.protocol_level = c.level;
    Make_ECU(c.cls, id);
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Popup_Shows("Error_Version"), c.warned);
    // Counted as requests built, not frames on the line: a loaded machine may
    // hold an answer past its time-out, and the same frame goes again.
    EXPECT_EQ(Story_Of(c.cls, c.cls == Class_Script ? '0' : '!', Marks{}).built, c.identifications);
    if (Form_MsgOK && Form_MsgOK->isVisible())
        Form_MsgOK->Button_MsgOKClick();
    const int polls = host.Dispatched['#'];
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] > polls + 5; }, 3000));
    // Reported once: polling goes on without the warning coming back.
    EXPECT_FALSE(Popup_Shows("Error_Version"));
}

INSTANTIATE_TEST_SUITE_P(Levels, Link_Version,
                         ::testing::Values(Version_Case{Class_Script, "6.10", 40, true, 2},
                                           // a script-family level byte of 32 is a real level
                                           Version_Case{Class_Script, "6.10", 32, true, 2},
                                           Version_Case{Class_Script, "6.10", 30, false, 1},
                                           Version_Case{Class_Chain, "2.10", 40, true, 1},
                                           Version_Case{Class_Chain, "2.05", 40, false, 1}));

TEST_F(Link_Test, WatchdogNamesTheUnansweredTransferAndReportsAgainAfterReconnecting)
{
    Make_ECU(Class_Chain);
    ASSERT_TRUE(Connect());
    // A live-data request that goes unanswered is no transfer: no pop-up, and
    // the report stays latched until the ECU answers again.
    fake.Set_Silent(true);
    ASSERT_TRUE(Wait_Until([&] { return driver->Counters.Watchdog_Firings >= 1; }, 2 * driver->Timing.Watchdog));
    EXPECT_TRUE(Connect_Error_Shown);
    EXPECT_EQ(host.Transfers_Broken, 1);
    EXPECT_FALSE(Form_MsgOK && Form_MsgOK->isVisible());
    fake.Set_Silent(false);
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    EXPECT_FALSE(Connect_Error_Shown);
    // A request waits for the reads after connecting. The fake's blank
    // memory holds types no list has: that message is not this test's.
    ASSERT_TRUE(Wait_Until([] { return !Read_All_Data; }, 5000));
    if (Form_MsgOK)
        Form_MsgOK->hide();

    // The work-mode command goes unanswered: "not transmitted".
    fake.On(Class_Chain, 0x22, [](const Bytes&) -> std::optional<Bytes> { return std::nullopt; });
    Pending_Command = Cmd_Next_Work_Mode;
    ASSERT_TRUE(Wait_Until([&] { return driver->Counters.Watchdog_Firings >= 2; }, 2 * driver->Timing.Watchdog));
    EXPECT_TRUE(Popup_Shows("Error_CFG_Transmitt"));
    EXPECT_EQ(host.Transfers_Broken, 2);
    EXPECT_FALSE(Connect_Error_Shown);
}

TEST_F(Link_Test, WizardFollowsTheWizardFlag)
{
    // No ECU: the watchdog fires while probing and steps the open wizard back.
    fake.Set_Accepted_Classes({});
    driver->Open_Configured_Port();
    ASSERT_TRUE(Wait_Until([] { return Port_Opened; }, 3000));
    Wizard_Open = true;
    ASSERT_TRUE(Wait_Until([&] { return driver->Counters.Watchdog_Firings >= 1; }, 2 * driver->Timing.Watchdog));
    EXPECT_EQ(host.Wizard_Events, std::vector<Wizard_Link_Event>{Wizard_Link_Event::Step_Back});

    // The ECU answers: the wizard shows it; then it goes silent: the wizard closes.
    host.Wizard_Events.clear();
    Make_ECU(Class_Chain);
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    EXPECT_EQ(host.Wizard_Events,
              (std::vector<Wizard_Link_Event>{Wizard_Link_Event::Copy_Enabled, Wizard_Link_Event::Connected}));
    fake.Set_Silent(true);
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 2 * driver->Timing.Watchdog));
    EXPECT_EQ(host.Wizard_Events.back(), Wizard_Link_Event::Disconnected);
    EXPECT_FALSE(Wizard_Open);

    // Without the wizard nothing is sent to it.
    host.Wizard_Events.clear();
    fake.Set_Silent(false);
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    EXPECT_TRUE(host.Wizard_Events.empty());
}

TEST_F(Link_Test, ReplyDelayOfZeroStillSends)
{
    Settings->Reply_Delay = 0;
    Make_ECU(Class_Script);
    ASSERT_TRUE(Connect());
    const int polls = host.Dispatched['#'];
    ASSERT_TRUE(Wait_Until([&] { return host.Dispatched['#'] > polls + 20; }, 3000));
}

TEST_F(Link_Test, BytesWithoutARequestAreDropped)
{
    Make_ECU(Class_Chain);
    Settings->Reply_Delay = 200;  // long pauses between requests
    ASSERT_TRUE(Connect());
    // An answer nobody asked for, in the pause right after a reply.
    bool sent = false;
    host.On_Dispatch = [&](const Bytes&) {
        if (sent)
            return;
        sent = true;
        fake.Send_Raw(test_support::Make_Frame(Class_Chain, '#', Bytes(identity.block_len_data, 0)));
    };
    ASSERT_TRUE(Wait_Until([&] { return driver->Counters.Stray_Reads >= 1; }, 3000));
    EXPECT_EQ(driver->Counters.Refused_Header + driver->Counters.Refused_Sum + driver->Counters.Refused_Length, 0);
    host.On_Dispatch = nullptr;
}

// The service display never shows an ECU password: the data bytes of a
// password frame ('8' written, '9' read) are masked, other frames stay in clear.
TEST_F(Link_Test, ServiceDisplayMasksPasswordFrames)
{
    struct Tx_Host : Recording_Host {
        void Show_Service_Frame(Service_Frame which, int, const QString& hex) override
        {
            if (which == Service_Frame::Tx)
                Shown = hex;
        }
        QString Shown;
    } tx_host;
    Set_Link_Host(&tx_host);
    Settings->Service_Display = true;

    const auto show = [&](std::uint8_t cmd) {
        const std::uint8_t frame[] = {Class_Script, cmd, 0x41, 0x42};
        std::memcpy(Sending_Buf, frame, sizeof frame);
        Sending_Buf[4] = static_cast<std::uint8_t>(Class_Script + cmd + 0x41 + 0x42);
        Sending_Quantity = 5;
        driver->Send_Request();  // the port is not open: only the display sees it
        return tx_host.Shown;
    };
    EXPECT_EQ(show('9'), QStringLiteral(" 17 39 ** ** D3"));
    EXPECT_EQ(show('8'), QStringLiteral(" 17 38 ** ** D2"));
    EXPECT_EQ(show('#'), QStringLiteral(" 17 23 41 42 BD"));
    Set_Link_Host(&host);
}

}  // namespace
}  // namespace link_test
