#include "frame/frame_state.h"

bool Main_Shown = false;
bool Controls_Ready = false;
