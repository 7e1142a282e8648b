#include "config/extended_params.h"

#include "frame/waiting_hooks.h"


void Ext_Mark_Changed()
{
    Run_Hook(Waiting_Hooks.Configuration_Mark_Changed);
}
