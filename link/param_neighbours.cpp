/*
 * Keeps the working slopes, injection factors and leave-out marks as globals, while the ECU's own
 * factors are reached through its image, to which Inject_Factor_Hold passes a range of the working
 * ones.
 */
#include "link/param_neighbours.h"

#include <algorithm>

#include "platform/state_reset.h"
#include "record/ecu_image.h"

// Every start value is written out, since elements missing from the list would be 0.0.
std::array<double, CLB_Points_Max> CLB_Slope{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};

std::array<std::uint8_t, Inject_Factor_Count> Inject_Factor{Inject_Factor_100, Inject_Factor_100, Inject_Factor_100,
                                                           Inject_Factor_100, Inject_Factor_100, Inject_Factor_100};

std::uint8_t Inject_Mode_Changed = 0;

void Inject_Factor_Hold(int first, int count)
{
    ECU_Image_Take_Factors(Inject_Factor, first, count);
}

bool Inject_Factor_Held_Known()
{
    return ECU_Held().Factors_Known();
}

std::array<std::uint8_t, Inject_Factor_Count> Inject_Factor_Held()
{
    return ECU_Held().Factors;
}

std::uint8_t Inject_Factor_Pairs_Left_Out = 0;
bool CLB_Curve_Left_Out = false;

bool Inject_Factor_Code_Sent(std::uint8_t code)
{
    // The subtraction is done in int, so a code below 's' gives a negative pair, rejected before
    // the shift; 't' gives pair 1, left out when the mask has bit value 2.
    const int pair = code - Inject_Factor_Code_First;
    return pair >= 0 && pair < Inject_Factor_Count / 2 && (Inject_Factor_Pairs_Left_Out & (1u << pair)) == 0;
}

void Param_Neighbours_Reset()
{
    CLB_Curve_Reset();
    // These repeat the initialisers above, so a changed start value belongs in both places.
    CLB_Slope.fill(1.0);
    CLB_Idle_Point = 0;
    Inject_Factor.fill(Inject_Factor_100);
    Inject_Mode_Changed = 0;
    Inject_Factor_Pairs_Left_Out = 0;
    CLB_Curve_Left_Out = false;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/param_neighbours", Unit,
    CLB_Slope, Inject_Factor, Inject_Mode_Changed, Inject_Factor_Pairs_Left_Out, CLB_Curve_Left_Out);
