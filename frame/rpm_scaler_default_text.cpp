/*
 * Holds the built-in English texts of one window as key and text pairs and looks a key up among
 * them. Both functions work on the same constant table: one hands it out whole, the other passes
 * it to Find_Default_Text with the caller's key and result. Keys ending in _S carry the wording
 * that leaves out the threshold of sensitivity, so a change to one of a pair usually concerns its
 * twin. The array's size is written out and has to follow the number of entries: too small does
 * not compile, too large adds empty pairs at the end.
 */
#include "frame/rpm_scaler_default_text.h"

#include <array>

namespace {

// The prescaler window's own texts; the common table answers its keys first.
constexpr std::array<Default_Text_Pair, 17> rpm_scaler_pairs{{
    {"Form_RPM_Scaler", "Threshold of sensitivity and prescaler"},
    {"Label_RPM_RPM", "R.P.M."},
    {"Label_RPM_Scaler", "Prescaler"},
    {"Label_RPM_Sensitiv", "Threshold of sensetivity (V)"},
    {"Label_RPM_Comment_Set_PreStart", "For start automatic definition of a threshold of sensitivity and a prescaler of R.P.M. press button \"Start\"."},
    {"Label_RPM_Comment_Set_PreStart_S", "For start automatic definition of R.P.M. press button \"Start\"."},
    {"Label_RPM_Comment_Set_Scaler", "Setting prescaler of R.P.M."},
    {"Label_RPM_Comment_Set_Sensitiv", "Setting threshold of sensetivity of R.P.M."},
    {"Label_RPM_Comment_Set_Check", "The checking R.P.M. of idling."},
    {"Label_RPM_Comment_Set_Bad", "The correct variant of a threshold of sensitivity and prescaler is not found. Execute installations manually."},
    {"Label_RPM_Comment_Set_Bad_S", "The correct variant of prescaler is not found. Execute installations manually."},
    {"Label_RPM_Comment_Set_Good", "Installation of a threshold of sensitivity and prescaler is successfully completed."},
    {"Label_RPM_Comment_Set_Good_S", "Installation of prescaler is successfully completed."},
    {"Label_RPM_Comment_Set_Stopped", "Installation of a threshold of sensitivity and prescaler is interrupted. Factory parameters are restored."},
    {"Label_RPM_Comment_Set_Stopped_S", "Installation of prescaler is interrupted. Factory parameters are restored."},
    // A close gives back what the ECU held at Start, not the factory values.
    {"Label_RPM_Comment_Set_Given_Back", "Installation of a threshold of sensitivity and prescaler is interrupted. The threshold and prescaler the ECU held before are given back."},
    {"Label_RPM_Comment_Set_Given_Back_S", "Installation of prescaler is interrupted. The prescaler the ECU held before is given back."},
}};

}  // namespace

// The span points at a constant with static lifetime, so a caller may keep it for the whole run.
std::span<const Default_Text_Pair> RPM_Scaler_Default_Pairs()
{
    return rpm_scaler_pairs;
}

void RPM_Scaler_Default_Text(const QString& key, QString& result)
{
    Find_Default_Text(rpm_scaler_pairs, key, result);
}
