#pragma once
// The link's intervals for tests: a tenth or less of the product's, short
// enough to keep the binaries fast. The reply time-out and the watchdog leave
// a loaded machine (a full parallel test run beside a build) room to answer:
// shorter, a late wake-up of the fake or of the program reads as a lost
// answer, and a test sees resends or a new connection it did not ask for.

#include "link/link_timing.h"

namespace test_support {

inline Link_Timing Short_Link_Timing()
{
    Link_Timing t;
    t.Sending_Start = 20;
    t.Reply_Time_Out = 300;
    t.Watchdog = 3000;
    t.Check_Tx = 100;
    t.Watchdog_Indicator = 200;
    t.Script_Wait = 100;
    t.Read_Interval = 100;
    t.Reply_Quiet = 50;
    t.Inject_Detect_Wait = 1000;
    return t;
}

}  // namespace test_support
