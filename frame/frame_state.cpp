#include "frame/frame_state.h"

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
