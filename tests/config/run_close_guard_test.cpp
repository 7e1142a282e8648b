// The close's wait for a run that must put the car back, on its own: the
// run never ends here, so only the wait's bound ends the close.
#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>

#include "config/run_close_guard.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/link_timing.h"
#include "platform/com_port.h"
#include "support/qt_wait.h"
#include "support/scripted_dialogs.h"

namespace {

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

}  // namespace
