#pragma once
// Repair of a configuration block received from an old chain-family ECU.

#include <QString>

// Replaces every value outside its fixed range, and every type field holding
// "Error", by its default and sets CFG_Corrected when anything changed (clears
// it otherwise).
void Configuration_Check();
