#include "frame/frame_state.h"

bool Main_Shown = false;
bool Controls_Ready = false;

void Frame_State_Reset()
{
    Main_Shown = false;
    Controls_Ready = false;
}
