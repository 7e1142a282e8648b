/*
 * Decides by injector count which forcing buttons take part, and tests a button mask against that.
 */
#include "frame/gas_forcing.h"

bool Gas_Fors_Counts(int button, int inject_num)
{
    if (button >= 1 && button <= 4)
        return true;
    if (button == 5)
        return inject_num > 4;
    if (button == 6)
        return inject_num > 5;
    // Buttons 7 and 8 come only as a pair: with 7 injectors neither counts.
    if (button == 7 || button == 8)
        return inject_num == 8;
    return false;
}

bool Gas_Fors_Follows_All(int button, int inject_num)
{
    if (button >= 1 && button <= 4)
        return true;
    if (button == 5)
        return inject_num >= 5;
    if (button == 6)
        return inject_num >= 6;
    if (button == 7 || button == 8)
        return inject_num == 8;
    return false;
}


bool Gas_Fors_Any_Counted(unsigned down, int inject_num)
{
    // For example, down = 0x10 is button 5 alone: false with 4 injectors, true with 5.
    for (int button = 1; button <= 8; ++button)
        if ((down & (1U << (button - 1))) != 0 && Gas_Fors_Counts(button, inject_num))
            return true;
    return false;
}
