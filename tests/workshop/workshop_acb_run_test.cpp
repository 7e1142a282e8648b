// A whole calibration run in the workshop's main window, against the fake
// engine behind the fake ECU of either family: F10 is one more close, so as
// a second close while the stop program runs it still lets the curve and the
// influences Start found go back before the petrol frame.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <csignal>

#include "frame/views/program_shut_down.h"
#include "platform/exit_signals.h"
#include "record/calibration_curve.h"
#include "support/acb_run_fixture.h"
#include "support/log_capture.h"
#include "support/scripted_dialogs.h"
#include "workshop/main_pages.h"
#include "workshop/main_window.h"
#include "workshop_ecu_fixture.h"

namespace workshop_test {
namespace {

using test_support::acb_run::ACB_Run_Fixture;
using test_support::acb_run::Close_Way;

class Workshop_ACB_Run : public ACB_Run_Fixture<Workshop_ECU_Test, TForm_ZelmarGAS> {};

TEST_P(Workshop_ACB_Run, F10_As_A_Second_Close_Still_Restores_Before_Petrol)
{
    Second_Close_In_The_Stop_Program(Close_Way::F10);
}

// A run locks the Calibration page: shown by its key meanwhile (as the run's
// animation shows it too), its point keys move no point of the run's curve,
// and the run still ends on petrol with what Start found.
TEST_P(Workshop_ACB_Run, The_Point_Keys_Leave_A_Running_Calibrations_Curve_Alone)
{
    TForm_ZelmarGAS& w = Connect();
    const Before_Start before = Found();
    Show(w);
    Press_Start_Stop(w);
    ASSERT_TRUE(In_Gas_Phase()) << Page_State(w);
    fake.Set_Silent(true);  // no answer moves the run on while the keys come
    const auto gas = CLB_Gas_Point;
    const auto petrol = CLB_Petrol_Point;
    for (const Qt::Key key : {Qt::Key_F3, Qt::Key_2, Qt::Key_Up, Qt::Key_Up, Qt::Key_Right})
        QTest::keyClick(w.windowHandle(), key);
    EXPECT_EQ(w.PageControl_ZelmarGAS->currentIndex(), Main_Page::Calibration);
    EXPECT_EQ(CLB_Gas_Point, gas);
    EXPECT_EQ(CLB_Petrol_Point, petrol);
    fake.Set_Silent(false);
    Press_Start_Stop(w);
    ASSERT_TRUE(Released());
    Expect_Ends_On_Petrol();
    Expect_Restored(before);
}

// SIGTERM (a shutdown, a logout) mid-run with the cable out for good: the
// close waits for its bound, then, with nobody to read what the ECU holds,
// tells the log and the program ends; no pop-up waits for an OK.
TEST_P(Workshop_ACB_Run, A_Signal_With_The_ECU_Away_Ends_At_The_Bound_And_Tells_The_Log)
{
    Link_Timing timing = test_support::Window_Test_Timing();
    timing.Close_Run_Wait = 1500;
    TForm_ZelmarGAS& w = Connect(timing);
    test_support::Scripted_Dialogs dialogs;
    dialogs.Hold_Warnings = true;  // an OK nobody presses
    test_support::Log_Capture logged;
    const Before_Start before = Found();
    Show(w);
    Press_Start_Stop(w);
    ASSERT_TRUE(Run_Has_Changed_The_ECU(before)) << Page_State(w);
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 10000));
    struct Handlers {
        ~Handlers() { Exit_Signals_Remove(); }
    } handlers;
    ASSERT_TRUE(Close_On_Exit_Signals(w));
    Exit_Signal_Handler(SIGTERM);  // as the kernel would call it
    EXPECT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, timing.Close_Run_Wait + 10000))
        << "the close waits for an OK: " << dialogs.Questions.size() << " asked";
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.Questions.empty());
    EXPECT_TRUE(logged.Contains(QStringLiteral("a calibration curve of the run"))) << logged.Lines.join('\n').toStdString();
}

// SIGTERM while the run forces gas, the ECU muted and answering in turns
// from then on: in the workshop's own window too, petrol goes first, then
// what Start found.
TEST_P(Workshop_ACB_Run, A_Signal_With_The_ECU_Answering_In_Turns_Sends_Petrol_First_Then_Gives_Back)
{
    Signal_With_The_ECU_Answering_In_Turns(false);
}

INSTANTIATE_TEST_SUITE_P(Both, Workshop_ACB_Run,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"}),
                         [](const auto& info) { return info.param.cls == Class_Chain ? "Chain" : "Script"; });

}  // namespace
}  // namespace workshop_test
