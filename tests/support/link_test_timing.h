#pragma once
// The link's intervals for tests: a tenth or less of the product's, enough for
// a loaded machine to answer in time, short enough to keep the binaries fast.

#include "link/link_timing.h"

namespace test_support {

inline Link_Timing Short_Link_Timing()
{
    Link_Timing t;
    t.Sending_Start = 20;
    t.Reply_Time_Out = 100;
    t.Watchdog = 600;
    t.Check_Tx = 100;
    t.Watchdog_Indicator = 200;
    t.Script_Wait = 100;
    t.Read_Interval = 50;
    t.Reply_Quiet = 50;
    t.Inject_Detect_Wait = 1000;
    return t;
}

}  // namespace test_support
