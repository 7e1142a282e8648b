#include "config/extended_params.h"

Extended_Neighbours EXT_Neighbours;

void Ext_Mark_Changed()
{
    Run_Hook(EXT_Neighbours.Configuration_Mark_Changed);
}
