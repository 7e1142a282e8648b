#pragma once
// Repair of a configuration block received from an old chain-family ECU.

#include <QString>

// Replaces every value outside its page control's range, and every type field
// holding "Error", by its default and sets CFG_Corrected when anything changed
// (clears it otherwise). The page's current ranges win over the created ones.
void Configuration_Check();

// Range of a checked value: the bound page's current range of the control,
// else the range the control is created with.
struct Check_Range {
    int Min;
    int Max;
};
Check_Range Configuration_Check_Range(const QString& control, int created_min, int created_max);
