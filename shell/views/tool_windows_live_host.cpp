/*
 * Forwards the live data's queries and events to the functions of the diagnostic, lambda and RPM
 * windows and keeps no state of its own.
 */
#include "shell/views/tool_windows_live_host.h"

#include "tools/views/diagnostic_windows.h"
#include "tools/views/lambda_rpm_windows.h"

bool Tool_Windows_Live_Host::Inject_Windows_Active()
{
    // The base class's windows count too; with one of them active the diagnostic windows are not
    // asked.
    return Live_Display_Host::Inject_Windows_Active() || Diagnostic_Inject_Windows_Active();
}

bool Tool_Windows_Live_Host::PID_Collecting()
{
    return Diagnostic_PID_Collecting();
}

int Tool_Windows_Live_Host::PID_Interval_In_Order(int n)
{
    return Diagnostic_PID_Interval_In_Order(n);
}

void Tool_Windows_Live_Host::Inject_Detect_Show(Inject_Detect_Kind kind)
{
    Diagnostic_Inject_Detect_Show(kind);
}

void Tool_Windows_Live_Host::RPM_Decoded()
{
    Lambda_RPM_Windows_Speed_Decoded();
}

void Tool_Windows_Live_Host::Tool_Windows_Update()
{
    Lambda_RPM_Windows_Update();
}
