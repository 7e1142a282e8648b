#include "frame/gas_forcing.h"

bool Gas_Fors_Counts(int button, int inject_num)
{
    if (button >= 1 && button <= 4)
        return true;
    if (button == 5)
        return inject_num > 4;
    if (button == 6)
        return inject_num > 5;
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

