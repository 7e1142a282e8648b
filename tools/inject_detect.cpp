#include "tools/inject_detect.h"

#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/state_reset.h"
#include "record/config_file_state.h"

bool Inject_Detect_Running = false;
int Inject_Detect_Caller = Inject_Detect_By_Main_Window;
bool Inject_Detect_Wait_Idle = false;
int Inject_Detect_Countdown = 0;
int Inject_Detect_Wheel = -1;
int Inject_Detect_Cycle = -1;
QString Inject_Detect_Idle_Text;

bool Inject_Detect_Can_Start(int rpm, bool pmc_on)
{
    return pmc_on || (rpm >= Inject_Detect_Idle_Min && rpm <= Inject_Detect_Idle_Max);
}

int Inject_Detect_Next_Cycle(int cycle)
{
    if (cycle < 0)
        return 0;
    return cycle >= 3 ? 1 : cycle + 1;
}

QString Inject_Detect_Prompt(int rpm)
{
    return QString::number(rpm) + QLatin1Char(' ') + Inject_Detect_Idle_Text;
}

bool Inject_Detect_Send_Request()
{
    // Queued as every request is: one that must go (a write, petrol owed)
    // keeps its place and the detection follows it. With both places taken
    // the window asks again at its next second.
    // The detection bit is set when its script starts: a flag word already
    // waiting goes without it, before the detection's petrol frame.
    if (!ECU_Connected || Request_Places_Taken(Cmd_Inject_Detect) || !Queue_Pending_Command(Cmd_Inject_Detect))
        return false;
    ++ECU_Configuration_Writes;
    return true;
}

void Inject_Detect_Reset()
{
    Inject_Detect_Running = false;
    Inject_Detect_Caller = Inject_Detect_By_Main_Window;
    Inject_Detect_Wait_Idle = false;
    Inject_Detect_Countdown = 0;
    Inject_Detect_Wheel = -1;
    Inject_Detect_Cycle = -1;
    Inject_Detect_Idle_Text.clear();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("tools/inject_detect", Unit,
    Inject_Detect_Running, Inject_Detect_Caller, Inject_Detect_Wait_Idle, Inject_Detect_Countdown,
    Inject_Detect_Wheel, Inject_Detect_Cycle, Inject_Detect_Idle_Text);
