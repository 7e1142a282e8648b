// A step on a Configuration page control reaches the ECU the way the user's
// settings say, through a window of the shared pages, link and port against a
// fake ECU of either family: at once (about 700 ms after the last step) with
// Transmit_Now, only with the configuration from the Transmit button without
// it, never while disconnected. The gas-accident counter is cleared by
// exactly one flag word, and below firmware 4.00 the PWM duty word holds.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <map>
#include <string>

#include "record/configuration_record.h"
#include "config/param_change.h"
#include "frame/frame_state.h"
#include "frame/settings.h"
#include "frame/views/pages/cfg_page.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "support/message_capture.h"
#include "support/record_encoding.h"
#include "support/scripted_dialogs.h"
#include "support/neutral_ecu_fixture.h"

namespace {

using namespace test_support;
using test_support::Class_Chain;
using test_support::Class_Script;

class Configuration_Steps : public Neutral_ECU_Test {
protected:
    void TearDown() override
    {
        Controls_Ready = false;
        Command_Flags = 0;
        Neutral_ECU_Test::TearDown();
    }

    // Connected, with the user's choice of sending each change at once.
    void SetUp() override
    {
        Neutral_ECU_Test::SetUp();
        Param_Change_Reset();
    }

    Cfg_View& Connected(bool transmit_now)
    {
        Neutral_Host_Window& w = Start_Connected();
        Settings->Transmit_Now = transmit_now;
        Controls_Ready = true;
        return w.CFG;
    }

    // One step up on the injectors' opening time (code 'H'), from the record's value.
    void Step_Inject_Start(Cfg_View& v)
    {
        v.UpDown_CFG_Inject_Start->Set_Position(Configuration.Inject_Start);
        v.UpDown_CFG_Inject_Start->Step(Up_Down_Button::Up);
    }

    // Frames that wrote configuration values since from, with their times.
    std::vector<test_support::Received_Frame> Writes_Since(std::size_t from) const
    {
        std::vector<test_support::Received_Frame> writes;
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i) {
            const Bytes& b = frames[i].bytes;
            if (b.size() < 2)
                continue;
            const std::uint8_t cmd = b[1];
            const bool write = Cls() == Class_Chain ? (cmd >= 'A' && cmd <= '_') || cmd >= 0x80 : cmd == '2';
            if (write)
                writes.push_back(frames[i]);
        }
        return writes;
    }

    // The codes whose value in the ECU differs from before.
    static std::vector<std::uint8_t> Changed(const std::map<std::uint8_t, Pair>& before,
                                             const std::map<std::uint8_t, Pair>& after)
    {
        std::vector<std::uint8_t> codes;
        for (const auto& [code, pair] : after) {
            const auto found = before.find(code);
            if (found == before.end() || found->second != pair)
                codes.push_back(code);
        }
        return codes;
    }
};

TEST_P(Configuration_Steps, With_Transmit_Now_A_Step_Sends_Its_Parameter_Once_After_The_Pause)
{
    Cfg_View& v = Connected(true);
    const auto before = memory.Pairs();
    const int start = Configuration.Inject_Start;
    const std::size_t from = fake.Received_Count();
    const auto stepped = std::chrono::steady_clock::now();
    Step_Inject_Start(v);
    EXPECT_EQ(Configuration.Inject_Start, start + 100);
    EXPECT_EQ(Configuration.Inject_Start_2, start + 100);

    ASSERT_TRUE(Wait_Until([&] { return memory.Get('H') == Encoded('H'); }, 5000));
    ASSERT_TRUE(Write_Done(from));
    const auto writes = Writes_Since(from);
    ASSERT_FALSE(writes.empty());
    EXPECT_GE(writes.front().time - stepped, std::chrono::milliseconds(650));
    if (Cls() == Class_Chain)
        EXPECT_EQ(writes.front().bytes[1], 'H');
    else
        EXPECT_EQ(writes.size(), 1u);  // one block, carrying the parameter and what travels with it
    // A change renews the configuration's identifier, which travels with it.
    std::vector<std::uint8_t> changed = Changed(before, memory.Pairs());
    std::erase(changed, std::uint8_t('_'));
    EXPECT_EQ(changed, std::vector<std::uint8_t>{'H'});
}

// A close within the pause after a step: the step still reaches the ECU
// before the window goes (the send timer outlives the window's own timers).
TEST_P(Configuration_Steps, A_Close_In_The_Pause_After_A_Step_Waits_Until_The_ECU_Holds_It)
{
    Neutral_Host_Window& w = Start_Connected();
    Settings->Transmit_Now = true;
    Controls_Ready = true;
    Step_Inject_Start(w.CFG);
    ASSERT_NE(memory.Get('H'), Encoded('H'));
    w.close();
    ASSERT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 5000));
    EXPECT_EQ(memory.Get('H'), Encoded('H')) << "the step was lost with the close";
}

// The cable pulled during that wait: the change cannot go, and the user is
// told so before the window goes.
TEST_P(Configuration_Steps, A_Change_Lost_With_The_Cable_During_The_Close_Is_Told)
{
    Neutral_Host_Window& w = Start_Connected();
    test_support::Scripted_Dialogs dialogs;  // after the window's own
    Settings->Transmit_Now = true;
    Controls_Ready = true;
    Step_Inject_Start(w.CFG);
    w.close();
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 10000));
    EXPECT_NE(memory.Get('H'), Encoded('H'));
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_TRUE(dialogs.Questions.front().Text.contains(QStringLiteral("did not reach the ECU")))
        << dialogs.Questions.front().Text.toStdString();
}

TEST_P(Configuration_Steps, Without_Transmit_Now_Steps_Wait_For_The_Transmit_Button)
{
    Cfg_View& v = Connected(false);
    const std::size_t from = fake.Received_Count();
    Step_Inject_Start(v);
    Step_Inject_Start(v);
    QTest::qWait(1200);
    EXPECT_TRUE(Writes_Since(from).empty());
    EXPECT_NE(memory.Get('H'), Encoded('H'));

    v.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    Expect_ECU_Holds_The_Configuration();
    EXPECT_EQ(memory.Get('H'), Encoded('H'));
}

TEST_P(Configuration_Steps, Disconnected_A_Step_Is_Kept_And_Nothing_Is_Sent)
{
    Neutral_Host_Window& w = Start(Window_Test_Timing());  // never started up: the port stays closed
    Settings->Transmit_Now = true;
    Controls_Ready = true;
    const int start = Configuration.Inject_Start;
    Step_Inject_Start(w.CFG);
    EXPECT_EQ(Configuration.Inject_Start, start + 100);
    EXPECT_EQ(Changed_Param_Code, 0);
    EXPECT_FALSE(Transmit_Now_Waiting());
    QTest::qWait(900);
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_EQ(fake.Received_Count(), 0u);
    w.CFG.Button_CFG_Receiv->click();
    w.CFG.Button_CFG_GAS_Accident_Current->click();
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_EQ(Command_Flags, 0);
}

TEST_P(Configuration_Steps, Only_Up_And_Down_Step_A_Value_Edit)
{
    Cfg_View& v = Connected(true);
    QLineEdit* edit = v.Edit_CFG_Supp_CollPress;
    Up_Down* u = v.UpDown_CFG_Supp_CollPress;
    u->Set_Position(100);
    Configuration.Supp_CollPress = 100;
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_5})
        QTest::keyClick(edit, key);
    EXPECT_EQ(Configuration.Supp_CollPress, 100);
    EXPECT_EQ(Changed_Param_Code, 0);
    EXPECT_FALSE(Transmit_Now_Waiting());

    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(Configuration.Supp_CollPress, 101);  // by one, not by the up-down's step
    EXPECT_EQ(Changed_Param_Code, 0x89);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(Configuration.Supp_CollPress, 100);
}

TEST_P(Configuration_Steps, Gas_Accident_Clear_Goes_Out_In_Exactly_One_Flag_Word)
{
    Cfg_View& v = Connected(false);
    const std::size_t from = fake.Received_Count();
    v.Button_CFG_GAS_Accident_Current->click();
    ASSERT_TRUE(Wait_Until([] { return (Command_Flags & Flag_Gas_Accident_Clear) == 0 && Pending_Command == 0; }, 5000));
    // A later flag word (the injection-type detection's) must not clear the counter again.
    if (Cls() == Class_Script) {
        Command_Flags |= 1;
        Pending_Command = Cmd_Command_Flags;
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 4 && Pending_Command == 0; }, 5000));
    }
    int flag_words = 0;
    int carrying_the_clear = 0;
    for (const auto& frame : fake.Received()) {
        if (frame.bytes.size() >= 4 && frame.bytes[1] == '5') {
            ++flag_words;
            carrying_the_clear += (frame.bytes[3] & Flag_Gas_Accident_Clear) != 0;
        }
    }
    if (Cls() == Class_Script) {
        EXPECT_EQ(flag_words, 2);
        EXPECT_EQ(carrying_the_clear, 1);
        EXPECT_EQ(memory.Command_Flags() & Flag_Gas_Accident_Clear, 0);
        EXPECT_EQ(v.Edit_CFG_GAS_Accident_Current->text(), QStringLiteral("0"));
    } else {
        EXPECT_EQ(flag_words, 0);  // the chain family has no flag word
    }
    Command_Flags = 0;
}

TEST_P(Configuration_Steps, Below_Firmware_4_The_Duty_Word_At_Full_Period_Fits)
{
    Cfg_View& v = Connected(true);
    ASSERT_LT(ECU_Version, 400);
    v.UpDown_CFG_Inject_PWM_DutyCycle->Set_Position(100);
    v.UpDown_CFG_Inject_PWM_Freq->Set_Position(16383);
    Configuration.Inject_Period = 16383;
    v.UpDown_CFG_Inject_PWM_Freq->Step(Up_Down_Button::Up);
    EXPECT_EQ(Configuration.Inject_Period, 16383);
    ASSERT_TRUE(Wait_Until([&] { return memory.Get('I') == Encoded('I'); }, 5000));
    EXPECT_EQ(memory.Get('I'), (Pair{0xFF, 0xFC}));
}

INSTANTIATE_TEST_SUITE_P(Both, Configuration_Steps,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"}),
                         [](const auto& info) { return info.param.cls == Class_Chain ? "Chain" : "Script"; });

// An ECU that holds values the page shows coarser (pressures between two
// tenths of a bar, bytes between two percents, indices no list has ...): read
// through the window and sent back with the Transmit button, it keeps its own
// bytes; a step on the page then sends that value alone, anew.
using Off_Grid_Values = Configuration_Steps;

TEST_P(Off_Grid_Values, A_Read_And_An_Unchanged_Transmit_Leave_The_ECU_Its_Own_Bytes)
{
    Neutral_Host_Window& w = Start(Window_Test_Timing());
    // The ECU's type indices no list holds are told once: caught, not shown.
    test_support::Message_Capture capture;
    test_support::Seed_Off_Grid(memory, memory.Version());
    const auto held = memory.Pairs();
    // Nothing left over asks for a save and a car name at the first poll.
    Settings->Transmit_Now = false;
    CFG_Unsaved = false;
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));
    EXPECT_EQ(Configuration.PG_Pressure, 3);  // 0x51 is 0.30 bar and a bit
    Controls_Ready = true;

    std::size_t from = fake.Received_Count();
    w.CFG.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    ASSERT_FALSE(Writes_Since(from).empty());
    std::vector<std::uint8_t> changed = Changed(held, memory.Pairs());
    std::erase(changed, Code_Car_ID);  // a write stamps the record's identifier
    if (Cls() == Class_Chain) {
        // What the firmware lacks goes off, as the page shows it: preheating
        // (from 2.24), CNG and the automatic winter/summer switch.
        EXPECT_EQ(changed, (std::vector<std::uint8_t>{'R', '\\'}));
        EXPECT_EQ(memory.Get('R'), (Pair{held.at('R').B2, static_cast<std::uint8_t>(held.at('R').B3 & 0x7F)}));
        EXPECT_EQ(memory.Get('\\'), (Pair{held.at('\\').B2, 0x00}));
    } else {
        EXPECT_EQ(changed, std::vector<std::uint8_t>{});
    }

    Settings->Transmit_Now = true;
    const auto before = memory.Pairs();
    from = fake.Received_Count();
    w.CFG.UpDown_CFG_PG_Pressure->Step(Up_Down_Button::Up);
    EXPECT_EQ(Configuration.PG_Pressure, 4);
    ASSERT_TRUE(Wait_Until([&] { return memory.Get('B') == Encoded('B'); }, 5000));
    ASSERT_TRUE(Write_Done(from));
    changed = Changed(before, memory.Pairs());
    std::erase(changed, Code_Car_ID);
    EXPECT_EQ(changed, std::vector<std::uint8_t>{'B'});
    EXPECT_NE(memory.Get('B'), held.at('B'));
    Settings->Transmit_Now = false;
    CFG_Unsaved = false;
}

INSTANTIATE_TEST_SUITE_P(Families, Off_Grid_Values,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"},
                                           Family{Class_Script, "4.52"}),
                         [](const auto& info) {
                             std::string name = info.param.cls == Class_Chain ? "Chain_" : "Script_";
                             for (const char ch : info.param.version)
                                 name += ch == '.' ? '_' : ch;
                             return name;
                         });

}  // namespace
