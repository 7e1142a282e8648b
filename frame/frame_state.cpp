/*
 * Defines the frame's shared flags with their start values. A flag added here also belongs in
 * Frame_State_Reset and the Unit list, or it keeps its old value across resets.
 */
#include "frame/frame_state.h"

#include "platform/state_reset.h"

bool Main_Shown = false;
bool Controls_Ready = false;
int Last_Page_Index = 0;
bool Reread_Wanted = false;
QString Application_Title;

void Frame_State_Reset()
{
    Main_Shown = false;
    Controls_Ready = false;
    Last_Page_Index = 0;
    Reread_Wanted = false;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/frame_state", Unit,
    Main_Shown, Controls_Ready, Last_Page_Index, Reread_Wanted);
ZELMAR_STATE_START_VALUES("frame/frame_state title", Start_Up, Application_Title);
