// The close's wait for a run that must put the car back, on its own: the
// run never ends here, so only the wait's bound ends the close.
#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>

#include "config/acb_state.h"
#include "config/run_close_guard.h"
#include "config/temporary_runs.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/link_timing.h"
#include "platform/com_port.h"
#include "platform/vcl_timer.h"
#include "support/log_capture.h"
#include "support/qt_wait.h"
#include "support/scripted_dialogs.h"

namespace {

using test_support::Wait_Until;

// A cable that comes and goes every few polls of the close: each return of
// the ECU once held the close for a whole bound again. The close ends at its
// one bound, counted from its start, tells what the ECU holds, and closes.
TEST(Run_Close_Guard_Bound, A_Cable_That_Comes_And_Goes_Ends_The_Close_At_Its_Bound)
{
    TComPort port;
    Link_Timing timing = Product_Link_Timing;
    timing.Close_Run_Wait = 500;
    Link_Driver link(port, timing);
    QObject owner;
    test_support::Scripted_Dialogs dialogs;
    int stops = 0;
    int closes = 0;
    Run_Close_Guard guard(
        owner, link, [&] { ++stops; }, [&] { ++closes; }, [] { return true; });

    ECU_Connected = false;
    QTimer cable;
    cable.setInterval(60);
    QObject::connect(&cable, &QTimer::timeout, [] { ECU_Connected = !ECU_Connected; });
    cable.start();

    ASSERT_TRUE(guard.Close_Waits());
    EXPECT_EQ(stops, 1) << "the run is stopped at the close";
    // Ten bounds of a cable that keeps coming and going.
    EXPECT_TRUE(Wait_Until([&] { return closes > 0; }, 10 * timing.Close_Run_Wait))
        << "the close still waits while the cable comes and goes";
    EXPECT_TRUE(cable.isActive());
    cable.stop();
    ASSERT_EQ(dialogs.Questions.size(), 1u) << "the user is told what the ECU holds";
    EXPECT_TRUE(dialogs.Questions.front().Text.contains(QStringLiteral("petrol mode NOT confirmed")))
        << dialogs.Questions.front().Text.toStdString();
    EXPECT_FALSE(guard.Close_Waits()) << "the close then goes";
    ECU_Connected = false;
}

// Gas forced by hand when the ECU went, and no run: the close waits for the
// ECU within its bound and the petrol frame is the first thing it gets; an
// ECU that takes it ends the close with nothing to tell, one that stays away
// past the bound is told of.
TEST(Run_Close_Guard_Bound, Gas_Forced_When_The_ECU_Went_Waits_For_It_To_Take_Petrol_Within_The_Bound)
{
    for (const bool comes_back : {true, false}) {
        SCOPED_TRACE(comes_back ? "the ECU comes back" : "the ECU stays away");
        TComPort port;
        Link_Timing timing = Product_Link_Timing;
        timing.Close_Run_Wait = comes_back ? 60000 : 300;
        Link_Driver link(port, timing);
        QObject owner;
        test_support::Scripted_Dialogs dialogs;
        int closes = 0;
        ECU_Connected = false;
        Petrol_Mode_Owed = true;
        Run_Close_Guard guard(
            owner, link, [] {}, [&] { ++closes; }, [] { return false; });

        ASSERT_TRUE(guard.Close_Waits());
        EXPECT_TRUE(Petrol_First) << "petrol goes before anything else when the ECU answers";
        if (comes_back) {
            test_support::Pump_Events(100);
            EXPECT_EQ(closes, 0) << "the close waits for the ECU";
            EXPECT_TRUE(dialogs.Questions.empty());
            // The ECU answers again and takes the petrol frame.
            ECU_Connected = true;
            Petrol_Mode_Owed = false;
            ASSERT_TRUE(Wait_Until([&] { return closes > 0; }, 20000));
            EXPECT_TRUE(dialogs.Questions.empty()) << dialogs.Questions.front().Text.toStdString();
        } else {
            ASSERT_TRUE(Wait_Until([&] { return !dialogs.Questions.empty(); }, 20 * timing.Close_Run_Wait));
            EXPECT_TRUE(dialogs.Questions.front().Text.contains(QStringLiteral("switch to petrol was never sent")))
                << dialogs.Questions.front().Text.toStdString();
            dialogs.Press_OK();
            EXPECT_EQ(closes, 1);
        }
        ECU_Connected = false;
        Petrol_Mode_Owed = false;
        Petrol_First = false;
    }
}

// The ECU away past the bound. Nobody watches the close (a signal, the
// session's end): the report goes to the log and the close goes on, with no
// OK that nobody would press. A user's close shows it and closes once it is
// read. Either way the link stops as the report is made: nothing goes to the
// ECU after it.
TEST(Run_Close_Guard_Bound, A_Close_Nobody_Watches_Tells_The_Log_And_Waits_For_No_OK)
{
    for (const bool unattended : {false, true}) {
        SCOPED_TRACE(unattended ? "nobody watches" : "the user's close");
        TComPort port;
        Link_Timing timing = Product_Link_Timing;
        timing.Close_Run_Wait = 300;
        Link_Driver link(port, timing);
        QObject owner;
        test_support::Scripted_Dialogs dialogs;
        dialogs.Hold_Warnings = true;
        test_support::Log_Capture log;
        int closes = 0;
        ECU_Connected = false;
        Run_Close_Guard guard(
            owner, link, [] {}, [&] { ++closes; }, [] { return true; });

        ASSERT_TRUE(guard.Close_Waits(unattended));
        ASSERT_TRUE(Wait_Until([&] { return closes > 0 || !dialogs.Questions.empty(); }, 20 * timing.Close_Run_Wait));
        EXPECT_TRUE(log.Contains(QStringLiteral("petrol mode NOT confirmed"))) << log.Lines.join('\n').toStdString();
        for (TTimer* timer : {link.Timer_Sending, link.Timer_Connect, link.Timer_Check_Tx, link.Timer_Wait})
            EXPECT_TRUE(timer->Retired()) << "the link goes on after the report";
        if (unattended) {
            EXPECT_EQ(closes, 1);
            EXPECT_TRUE(dialogs.Questions.empty());
        } else {
            EXPECT_EQ(closes, 0) << "the window waits for the user to read the report";
            ASSERT_EQ(dialogs.Questions.size(), 1u);
            dialogs.Press_OK();
            EXPECT_EQ(closes, 1);
        }
        EXPECT_FALSE(guard.Close_Waits());
    }
}

// The report at the bound has a part for each run that still holds values
// of its own, and none for a run that never started: a guided check (the
// program's run) that holds factory values adds no automatic calibration,
// whose found values would say the opposite.
TEST(Run_Close_Guard_Bound, The_Report_Tells_Only_Of_The_Runs_That_Hold_Values)
{
    struct Case {
        const char* Name;
        bool Calibration;  // the automatic calibration runs
        bool Temporary;    // a run holds values of its own
    };
    const Case cases[] = {
        {"the check alone", false, true},
        {"the calibration alone", true, false},
        {"both", true, true},
    };
    const QString calibration = QStringLiteral("The automatic calibration could not put back");
    const QString temporary = QStringLiteral("- the check's factory curve;");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TComPort port;
        Link_Timing timing = Product_Link_Timing;
        timing.Close_Run_Wait = 300;
        Link_Driver link(port, timing);
        QObject owner;
        test_support::Scripted_Dialogs dialogs;
        int closes = 0;
        ECU_Connected = false;
        ACB_Running = c.Calibration ? 1 : 0;
        ACB_ECU_Changed = 0;
        Temporary_Run_Registration run;
        if (c.Temporary)
            run = Register_Temporary_Run({.Name = QStringLiteral("check"),
                                          .Holds = [] { return true; },
                                          .Give_Back = {},
                                          .ECU_Report = [temporary] { return temporary; }});
        Run_Close_Guard guard(
            owner, link, [] {}, [&] { ++closes; }, [] { return true; });

        ASSERT_TRUE(guard.Close_Waits());
        ASSERT_TRUE(Wait_Until([&] { return closes > 0; }, 20 * timing.Close_Run_Wait));
        ASSERT_EQ(dialogs.Questions.size(), 1u);
        const QString told = dialogs.Questions.front().Text;
        EXPECT_EQ(told.contains(calibration), c.Calibration) << told.toStdString();
        EXPECT_EQ(told.contains(QStringLiteral("the calibration curve found at Start")), c.Calibration)
            << told.toStdString();
        EXPECT_EQ(told.contains(temporary), c.Temporary) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("petrol mode NOT confirmed"))) << told.toStdString();
        ACB_Running = 0;
    }
}

}  // namespace
