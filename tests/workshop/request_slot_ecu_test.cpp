// Requests that follow one another before the ECU has taken the first, through
// the workshop's real window and link against the fake ECU, in both families:
// a waiting write is never replaced by a later request (a forcing click, a
// second write); the later one goes after it, and a third that finds both
// slots holding writes is refused and told.
#include <gtest/gtest.h>

#include <QTest>

#include <cstddef>
#include <vector>

#include "config/config_file_transmit.h"
#include "frame/settings.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "support/fake_ecu.h"
#include "support/message_capture.h"
#include "support/mode_frames.h"
#include "support/qt_wait.h"
#include "workshop/main_window.h"
#include "workshop_ecu_fixture.h"

namespace {

using namespace workshop_test;
using test_support::Class_Chain;
using test_support::Class_Script;

class Request_Slot : public Workshop_ECU_Test {
protected:
    // Where the first frame of the kind came since from, or -1.
    long First_Since(std::size_t from, const std::function<bool(const Bytes&)>& match) const
    {
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i)
            if (match(frames[i].bytes))
                return static_cast<long>(i);
        return -1;
    }

    static bool Forcing(const Bytes& f)
    {
        return f.size() >= 4 && f[1] == test_support::Work_Mode_Command && f[3] != 0x01;
    }
};

TEST_P(Request_Slot, A_Forcing_Click_Right_After_Transmit_Goes_After_The_Write_And_Drops_Nothing)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Configuration.Inject_Num = 4;
    Configuration.PG_RPM = 2700;
    Configuration.Level3 = 613;
    Configuration.Inject_Period = 290;
    const std::size_t from = fake.Received_Count();

    Configuration_Transmit();
    ASSERT_TRUE(w.Frame.Button_Gas_Fors2->isEnabled());
    QTest::mouseClick(w.Frame.Button_Gas_Fors2, Qt::LeftButton);  // within the same exchange
    ASSERT_TRUE(Write_Done(from));
    Expect_ECU_Holds_The_Configuration();
    ASSERT_TRUE(Wait_Until([&] { return First_Since(from, Forcing) >= 0; }, 5000)) << "the click is not lost";
    EXPECT_TRUE(Gas_Forced_By_Hand);
    w.Frame.Button_Gas_Fors2->Set_Down(false);
}

TEST_P(Request_Slot, Two_Writes_Wait_In_Turn_And_A_Third_Is_Refused_And_Told)
{
    Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    test_support::Message_Capture capture;
    // Queued between two answers, as clicks within one exchange are.
    ASSERT_TRUE(Queue_Pending_Command(Cmd_Clear_Errors));
    ASSERT_TRUE(Queue_Pending_Command(Cmd_Command_Flags));
    EXPECT_EQ(Pending_Command, Cmd_Clear_Errors);
    EXPECT_EQ(Next_Command, Cmd_Command_Flags);
    EXPECT_FALSE(Queue_Pending_Command(Cmd_Receive_CFG)) << "no third place";
    EXPECT_EQ(capture.Texts.size(), 1);
    EXPECT_EQ(Pending_Command, Cmd_Clear_Errors);
    EXPECT_EQ(Next_Command, Cmd_Command_Flags);
    // A request that may go unsent still gives way to a later one.
    ASSERT_TRUE(Wait_Until([] { return Pending_Command == 0 && Next_Command == 0; }, 5000));
    ASSERT_TRUE(Queue_Pending_Command(Cmd_Receive_CLB));
    ASSERT_TRUE(Queue_Pending_Command(Cmd_Receive_CFG));
    EXPECT_EQ(Pending_Command, Cmd_Receive_CFG);
    EXPECT_EQ(Next_Command, 0);
}

// The Configuration page's buttons that ask the link for something queue
// behind a write that waits, as the forcing buttons do: a Receive clicked
// right after a change must not drop the change and read the old value back.
TEST_P(Request_Slot, The_Configuration_Buttons_Queue_Behind_A_Waiting_Write)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    test_support::Message_Capture capture;
    Settings->Show_Dialogs = false;
    Settings->CFG_File_Name = QStringLiteral("REQUEST.cfg");
    const struct {
        const char* what;
        Speed_Button* button;
        std::uint8_t request;
    } cases[] = {
        {"Receive", w.CFG.Button_CFG_Receiv, Cmd_Receive_CFG},
        {"gas accident clear", w.CFG.Button_CFG_GAS_Accident_Current, Cmd_Command_Flags},
        {"Save", w.CFG.Button_CFG_Save, Cmd_Save_CFG_File},
        {"Load", w.CFG.Button_CFG_Load, Cmd_Load_CFG_File},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.button->isEnabled())
            continue;  // the firmware has no such setting (the chain family's gas accident counter)
        ASSERT_TRUE(Wait_Until([] { return Pending_Command == 0 && Next_Command == 0; }, 5000));
        ASSERT_TRUE(Queue_Pending_Command(Cmd_Clear_Errors));  // a write waits for the next answer
        QTest::mouseClick(c.button, Qt::LeftButton);  // within the same exchange
        EXPECT_EQ(Pending_Command, Cmd_Clear_Errors) << "the waiting write was dropped";
        EXPECT_EQ(Next_Command, c.request);
    }
}

INSTANTIATE_TEST_SUITE_P(Both, Request_Slot,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"}),
                         [](const auto& info) { return info.param.cls == Class_Chain ? "Chain" : "Script"; });

}  // namespace
