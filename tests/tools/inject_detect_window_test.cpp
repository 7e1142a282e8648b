// The injection-type detection window on a window of the shared pages and a
// fake ECU of the script family, through the real port and link: the
// request goes out only at idling speed and only once per opening; the ECU's
// result marks the type the configuration read back holds; the window closes
// itself, and one closed early calls the detection off. The request queues
// behind a write that waits; while the ECU detects other requests wait for
// it, and a close of the window or the program ends it at once.
#include <gtest/gtest.h>

#include <QLabel>

#include <chrono>
#include <string>
#include <QCoreApplication>

#include "record/configuration_record.h"
#include "frame/frame_state.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "support/fake_engine.h"
#include "support/message_capture.h"
#include "support/neutral_ecu_fixture.h"
#include "tools/inject_detect.h"
#include "tools/views/inject_detect_window.h"
#include "tools/views/inject_window.h"

namespace {

using test_support::Engine_State;
using test_support::Wait_Until;
using test_support::Family;
using test_support::Neutral_ECU_Test;
using test_support::Neutral_Host_Window;

const QColor Found(0, 255, 0);

class Inject_Detect_Window : public Neutral_ECU_Test {
protected:
    void SetUp() override
    {
        Neutral_ECU_Test::SetUp();
        Engine_State start;
        start.engine_running = true;
        start.pressure_normal = true;
        start.rpm = 800;
        engine = test_support::Add_Engine(fake, Cls(), test_support::Identity_Of(GetParam()), {}, start);
    }

    // The commands the fake received since from, as text.
    std::string Commands_Since(std::size_t from) const
    {
        std::string text;
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i)
            if (frames[i].bytes.size() >= 2)
                text += static_cast<char>(frames[i].bytes[1]);
        return text;
    }

    // Flag words ('5') that carried the detection bit, since from.
    int Detection_Requests_Since(std::size_t from) const
    {
        int n = 0;
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i) {
            const auto& b = frames[i].bytes;
            if (b.size() >= 4 && b[1] == '5' && (b[3] & 1))
                ++n;
        }
        return n;
    }

    // Connected, at idle, and the ECU detecting: the script waits for its
    // result longer than any test runs.
    Neutral_Host_Window& Start_Detecting()
    {
        Link_Timing timing = test_support::Window_Test_Timing();
        timing.Inject_Detect_Wait = 600000;
        timing.Close_Run_Wait = 3000;
        Neutral_Host_Window& w = Start(timing);
        Seed();
        w.Start_Up();
        EXPECT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
        EXPECT_TRUE(test_support::Wait_Until_Polling(fake, 10000));
        EXPECT_TRUE(Wait_Until([] { return RPM_Current == 800; }, 5000));
        const std::size_t from = fake.Received_Count();
        w.CFG.Button_Inject_Detect->click();
        EXPECT_TRUE(Wait_Until([&] { return memory.Command_Flags() & 1; }, 5000)) << Commands_Since(from);
        const std::size_t detecting = fake.Received_Count();
        EXPECT_TRUE(Wait_Until([&] { return Polls_Since(detecting) >= 2; }, 5000));
        return w;
    }

    std::shared_ptr<test_support::Fake_Engine> engine;
};

TEST_P(Inject_Detect_Window, At_Idle_The_ECU_Detects_And_The_Window_Shows_The_Type_Then_Closes)
{
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_TRUE(Inject_Detect_On);
    ASSERT_TRUE(Wait_Until([] { return RPM_Current == 800; }, 5000));
    Reread_Wanted = false;
    const std::size_t from = fake.Received_Count();

    w.CFG.Button_Inject_Detect->click();
    ASSERT_TRUE(Form_Inject_Detect->isVisible());
    EXPECT_EQ(Inject_Detect_Caller, Inject_Detect_By_Main_Window);
    EXPECT_TRUE(Form_Inject_Detect->Panel_WID_Sequent->isVisible());
    EXPECT_FALSE(Form_Inject_Detect->Label_Inject_Detect->isVisible());
    ASSERT_TRUE(Wait_Until([&] { return memory.Command_Flags() & 1; }, 5000)) << Commands_Since(from);

    // The ECU found a non-sequential injection and saved it (the test's
    // link gives it a second for that).
    ECU_Holds([](Configuration_Class& c) { c.NoSequentInject = true; });
    engine->Change([](Engine_State& s) { s.data_saved = true; });
    ASSERT_TRUE(Wait_Until([] { return Form_Inject_Detect->Panel_WID_NoSequent->Colour() == Found; }, 10000))
        << Commands_Since(from);
    EXPECT_GE(Inject_Detect_Cycle, 0) << "the wheel turned with the answers";

    // Focus going to the main window and back sends nothing again.
    w.activateWindow();
    Form_Inject_Detect->activateWindow();
    QCoreApplication::processEvents();
    EXPECT_NE(Pending_Command, Cmd_Inject_Detect);

    EXPECT_TRUE(Configuration.NoSequentInject);
    EXPECT_NE(Form_Inject_Detect->Panel_WID_Sequent->Colour(), Found);
    EXPECT_NE(Form_Inject_Detect->Panel_WID_Mono->Colour(), Found);
    EXPECT_TRUE(Form_Inject_Detect->Label_Wait_Inject_Detect->isVisible());

    // Petrol mode and the configuration, the flag word with the bit, polls,
    // the flag word without it, then the read-back.
    const std::string sent = Commands_Since(from);
    const auto first_flags = sent.find('5');
    ASSERT_NE(first_flags, std::string::npos) << sent;
    const auto second_flags = sent.find('5', first_flags + 1);
    ASSERT_NE(second_flags, std::string::npos) << sent;
    EXPECT_NE(sent.substr(first_flags, second_flags - first_flags).find('#'), std::string::npos) << sent;
    EXPECT_EQ(Detection_Requests_Since(from), 1) << sent;
    EXPECT_EQ(memory.Command_Flags() & 1, 0);

    const auto shown = std::chrono::steady_clock::now();
    ASSERT_TRUE(Wait_Until([] { return !Form_Inject_Detect->isVisible(); }, 6000));
    const auto open_for = std::chrono::steady_clock::now() - shown;
    EXPECT_GE(open_for, std::chrono::milliseconds(3000));
    EXPECT_LE(open_for, std::chrono::milliseconds(5000));
    EXPECT_TRUE(Reread_Wanted);
    EXPECT_FALSE(Inject_Detect_Running);
    EXPECT_FALSE(w.CFG.Button_Inject_Detect->Down());
}

TEST_P(Inject_Detect_Window, Below_Idle_It_Prompts_And_Asks_Once_The_Engine_Idles)
{
    Neutral_Host_Window& w = Start_Connected();
    engine->Change([](Engine_State& s) { s.rpm = 500; });
    ASSERT_TRUE(Wait_Until([] { return RPM_Current == 500; }, 5000));
    const std::size_t from = fake.Received_Count();

    w.GEN.Button_GEN_Inject->click();
    Form_Inject->Button_Inject_Detect->click();
    ASSERT_TRUE(Form_Inject_Detect->isVisible());
    EXPECT_EQ(Inject_Detect_Caller, Inject_Detect_By_Chart);
    EXPECT_TRUE(Form_Inject_Detect->Label_Inject_Detect->isVisible());
    EXPECT_FALSE(Form_Inject_Detect->Panel_WID_Sequent->isVisible());
    EXPECT_TRUE(Form_Inject_Detect->Label_Inject_Detect->text().startsWith(QStringLiteral("500 ")))
        << Form_Inject_Detect->Label_Inject_Detect->text().toStdString();
    EXPECT_TRUE(Form_Inject_Detect->Label_Inject_Detect->text().contains(QStringLiteral("600")));
    EXPECT_EQ(Command_Flags & 1, 0);

    engine->Change([](Engine_State& s) { s.rpm = 700; });
    ASSERT_TRUE(Wait_Until([] { return Inject_Detect_Running; }, 5000));
    EXPECT_TRUE(Form_Inject_Detect->Panel_WID_Sequent->isVisible());
    ASSERT_TRUE(Wait_Until([&] { return Detection_Requests_Since(from) == 1; }, 5000));

    // Closed before the ECU answered: the detection bit goes and stays off.
    Form_Inject->Button_Inject_Detect->click();
    EXPECT_FALSE(Form_Inject_Detect->isVisible());
    EXPECT_EQ(Command_Flags & 1, 0);
    ASSERT_TRUE(Wait_Until([&] { return (memory.Command_Flags() & 1) == 0; }, 10000));
    EXPECT_EQ(Detection_Requests_Since(from), 1);
}

// A write waiting for the next answer when the detection is asked (a click
// within one exchange, or the engine coming to idle while a transfer runs)
// keeps its place: the detection goes after it.
TEST_P(Inject_Detect_Window, A_Waiting_Write_Goes_First_And_The_Detection_After_It)
{
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_TRUE(Wait_Until([] { return RPM_Current == 800; }, 5000));
    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Queue_Pending_Command(Cmd_Clear_Errors));
    w.CFG.Button_Inject_Detect->click();
    EXPECT_TRUE(Inject_Detect_Running);
    EXPECT_EQ(Pending_Command, Cmd_Clear_Errors) << "the waiting write was dropped";
    EXPECT_EQ(Next_Command, Cmd_Inject_Detect);
    ASSERT_TRUE(Wait_Until([&] { return Detection_Requests_Since(from) == 1; }, 5000)) << Commands_Since(from);
    const std::string sent = Commands_Since(from);
    ASSERT_NE(sent.find('&'), std::string::npos) << "the errors were never cleared: " << sent;
    EXPECT_LT(sent.find('&'), sent.find('5')) << sent;
    w.CFG.Button_Inject_Detect->click();
    ASSERT_TRUE(Wait_Until([&] { return (memory.Command_Flags() & 1) == 0; }, 5000));
}

// Its window closed while the ECU detects, the detection ends at once: the
// flag word goes out without the bit long before the script's own wait
// would run out, and nobody is told of a missing result.
TEST_P(Inject_Detect_Window, Closed_While_The_ECU_Detects_The_Detection_Ends_At_Once_Untold)
{
    Neutral_Host_Window& w = Start_Detecting();
    const std::size_t from = fake.Received_Count();
    test_support::Message_Capture told;
    w.CFG.Button_Inject_Detect->click();
    ASSERT_FALSE(Form_Inject_Detect->isVisible());
    EXPECT_TRUE(Wait_Until([&] { return (memory.Command_Flags() & 1) == 0; }, 5000)) << Commands_Since(from);
    const std::size_t ended = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(ended) >= 3; }, 5000));
    EXPECT_EQ(told.Texts.join(QStringLiteral(" | ")).toStdString(), "");
    EXPECT_EQ(Detection_Requests_Since(from), 0);
}

// A request made while the ECU detects (Receive clicked) waits for the
// detection's end: it does not cut the script off with the ECU detecting
// and the window waiting for ever.
TEST_P(Inject_Detect_Window, A_Request_While_The_ECU_Detects_Waits_For_The_Result)
{
    Neutral_Host_Window& w = Start_Detecting();
    w.CFG.Button_CFG_Receiv->click();
    ASSERT_EQ(Pending_Command, Cmd_Receive_CFG);
    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3; }, 5000));
    EXPECT_EQ(Pending_Command, Cmd_Receive_CFG) << "the request broke into the detection: " << Commands_Since(from);

    ECU_Holds([](Configuration_Class& c) { c.NoSequentInject = true; });
    engine->Change([](Engine_State& s) { s.data_saved = true; });
    ASSERT_TRUE(Wait_Until([] { return Form_Inject_Detect->Panel_WID_NoSequent->Colour() == Found; }, 10000))
        << Commands_Since(from);
    EXPECT_EQ(memory.Command_Flags() & 1, 0);
    EXPECT_TRUE(Wait_Until([] { return Pending_Command == 0; }, 5000)) << "the read goes after it";
    Form_Inject_Detect->close();
}

// The program closed while the ECU detects: the close calls the detection off
// and goes once the ECU has taken the bit back, untold.
TEST_P(Inject_Detect_Window, Closing_The_Program_While_The_ECU_Detects_Waits_For_The_Bit_To_Go_Off)
{
    Neutral_Host_Window& w = Start_Detecting();
    const std::size_t from = fake.Received_Count();
    test_support::Message_Capture told;
    w.close();
    EXPECT_FALSE(w.Is_Shut_Down()) << "the close waits for the ECU to take the bit back";
    ASSERT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 5000)) << Commands_Since(from);
    EXPECT_EQ(memory.Command_Flags() & 1, 0) << Commands_Since(from);
    EXPECT_EQ(told.Texts.join(QStringLiteral(" | ")).toStdString(), "");
}

// The ECU silent for longer than the watchdog right after the flag word
// that asked it to detect: after the reconnection the ECU is told to stop
// (the flag word without the bit), the program's flag word holds no bit, and
// the user is told; the window does not spin on for a result that will not come.
TEST_P(Inject_Detect_Window, A_Link_Lost_While_The_ECU_Detects_Calls_It_Off_And_Says_So_After_The_Reconnection)
{
    Neutral_Host_Window& w = Start_Detecting();
    test_support::Message_Capture told;
    fake.Set_Silent(true);
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 15000));
    EXPECT_EQ(Command_Flags & 1, 0) << "the bit stays in the program's flag word";
    fake.Set_Silent(false);
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 15000));
    EXPECT_TRUE(Wait_Until([&] { return (memory.Command_Flags() & 1) == 0; }, 10000)) << "the ECU detects on";
    ASSERT_TRUE(Wait_Until([] { return !Form_Inject_Detect->isVisible(); }, 10000));
    EXPECT_TRUE(told.Texts.join(QStringLiteral(" | ")).contains(QStringLiteral("connection with the ECU was lost")))
        << told.Texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(Inject_Detect_Running);
    EXPECT_FALSE(w.CFG.Button_Inject_Detect->Down());
    EXPECT_EQ(Command_Flags & 1, 0);
}

// A flag word waiting when the detection is asked for (the gas-accident
// counter's clear) goes first, without the detection's bit: the bit goes
// only with the detection's own flag word, after its petrol frame.
TEST_P(Inject_Detect_Window, A_Flag_Word_Already_Waiting_Goes_Without_The_Detection_Bit)
{
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_TRUE(Wait_Until([] { return RPM_Current == 800; }, 5000));
    const std::size_t from = fake.Received_Count();
    Command_Flags |= Flag_Gas_Accident_Clear;
    ASSERT_TRUE(Queue_Pending_Command(Cmd_Command_Flags));
    w.CFG.Button_Inject_Detect->click();
    ASSERT_TRUE(Wait_Until([&] { return Detection_Requests_Since(from) == 1; }, 5000)) << Commands_Since(from);
    const auto frames = fake.Received();
    bool clear_sent = false;
    for (std::size_t i = from; i < frames.size(); ++i) {
        const auto& b = frames[i].bytes;
        if (b.size() < 4 || b[1] != '5')
            continue;
        if (b[3] & 1)
            break;
        clear_sent = clear_sent || (b[3] & 2);
    }
    EXPECT_TRUE(clear_sent) << "the waiting flag word went with the detection's bit: " << Commands_Since(from);
    w.CFG.Button_Inject_Detect->click();
    ASSERT_TRUE(Wait_Until([&] { return (memory.Command_Flags() & 1) == 0; }, 5000));
}

TEST_P(Inject_Detect_Window, Nothing_Is_Asked_Without_A_Connected_ECU)
{
    Neutral_Host_Window& w = Start(test_support::Window_Test_Timing());
    RPM_Current = 800;  // a last value from before the connection went
    w.CFG.Button_Inject_Detect->Set_Down(true);
    Inject_Detect_Window_Show(Inject_Detect_By_Main_Window, true);
    ASSERT_TRUE(Form_Inject_Detect->isVisible());
    EXPECT_FALSE(Inject_Detect_Running);
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_EQ(Command_Flags & 1, 0);
    Form_Inject_Detect->close();
    EXPECT_FALSE(w.CFG.Button_Inject_Detect->Down());
    RPM_Current = 0;
}

// Firmware with the detection and without the PMC option, in both layouts.
INSTANTIATE_TEST_SUITE_P(Script, Inject_Detect_Window,
                         ::testing::Values(Family{test_support::Class_Script, "2.55"},
                                           Family{test_support::Class_Script, "4.40"}),
                         [](const auto& info) {
                             std::string name = "Script_" + info.param.version;
                             name.erase(name.find('.'), 1);
                             return name;
                         });

// With the PMC option the ECU detects at any speed.
class Inject_Detect_PMC : public Inject_Detect_Window {};

TEST_P(Inject_Detect_PMC, Asks_At_Once_Whatever_The_Speed)
{
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_TRUE(PMC_On);
    engine->Change([](Engine_State& s) { s.rpm = 2500; });
    ASSERT_TRUE(Wait_Until([] { return RPM_Current == 2500; }, 5000));
    const std::size_t from = fake.Received_Count();
    w.CFG.Button_Inject_Detect->click();
    EXPECT_TRUE(Inject_Detect_Running);
    EXPECT_FALSE(Form_Inject_Detect->Label_Inject_Detect->isVisible());
    ASSERT_TRUE(Wait_Until([&] { return Detection_Requests_Since(from) == 1; }, 5000));
    w.CFG.Button_Inject_Detect->click();
    EXPECT_FALSE(Form_Inject_Detect->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Script, Inject_Detect_PMC, ::testing::Values(Family{test_support::Class_Script, "2.58"}),
                         [](const auto&) { return std::string("Script_258"); });

}  // namespace
