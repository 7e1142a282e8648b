#include "link/param_neighbours.h"

#include <algorithm>

#include "platform/state_reset.h"

std::array<double, CLB_Points_Max> CLB_Slope{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};

std::array<std::uint8_t, Inject_Factor_Count> Inject_Factor{Inject_Factor_100, Inject_Factor_100, Inject_Factor_100,
                                                           Inject_Factor_100, Inject_Factor_100, Inject_Factor_100};

namespace {

bool Factors_Held_Known = false;
std::array<std::uint8_t, Inject_Factor_Count> Factors_Held{};

}  // namespace

std::int32_t ECU_Car_ID = 0;
std::uint8_t Inject_Mode_Changed = 0;

void Inject_Factor_Hold(int first, int count)
{
    if (!Factors_Held_Known)
        Factors_Held = Inject_Factor;
    Factors_Held_Known = true;
    for (int i = std::max(first, 0); i < std::min(first + count, Inject_Factor_Count); ++i)
        Factors_Held[static_cast<std::size_t>(i)] = Inject_Factor[static_cast<std::size_t>(i)];
}

bool Inject_Factor_Held_Known()
{
    return Factors_Held_Known;
}

std::array<std::uint8_t, Inject_Factor_Count> Inject_Factor_Held()
{
    return Factors_Held_Known ? Factors_Held : Inject_Factor;
}

void Param_Neighbours_Reset()
{
    CLB_Curve_Reset();
    CLB_Slope.fill(1.0);
    CLB_Idle_Point = 0;
    Inject_Factor.fill(Inject_Factor_100);
    Factors_Held_Known = false;
    ECU_Car_ID = 0;
    Inject_Mode_Changed = 0;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/param_neighbours", Unit,
    CLB_Slope, Inject_Factor, ECU_Car_ID, Inject_Mode_Changed);
ZELMAR_STATE_START_VALUES("link/param_neighbours held factors", Unit,
    Factors_Held_Known, Factors_Held);
