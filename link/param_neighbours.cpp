#include "link/param_neighbours.h"

#include "platform/state_reset.h"

std::array<double, CLB_Points_Max> CLB_Slope{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
std::uint8_t CLB_Idle_Point = 0;

std::array<std::uint8_t, Inject_Factor_Count> Inject_Factor{Inject_Factor_100, Inject_Factor_100, Inject_Factor_100,
                                                           Inject_Factor_100, Inject_Factor_100, Inject_Factor_100};

std::int32_t ECU_Car_ID = 0;
std::uint8_t Inject_Mode_Changed = 0;

void Param_Neighbours_Reset()
{
    CLB_Curve_Reset();
    CLB_Slope.fill(1.0);
    CLB_Idle_Point = 0;
    Inject_Factor.fill(Inject_Factor_100);
    ECU_Car_ID = 0;
    Inject_Mode_Changed = 0;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/param_neighbours", Unit,
    CLB_Slope, CLB_Idle_Point, Inject_Factor, ECU_Car_ID, Inject_Mode_Changed);
