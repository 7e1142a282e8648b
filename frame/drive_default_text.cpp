/*
 * Keeps the test-drive window's fixed key and text pairs and answers lookups in them through
 * Find_Default_Text.
 */
#include "frame/drive_default_text.h"

#include <array>

namespace {

constexpr std::array<Default_Text_Pair, 8> drive_pairs{{
    {"Form_Drive", "Test drive"},
    {"Label_Drive_Time", "Dispersal time (sec)"},
    {"Label_Drive_Speed", "Speed (Km/h)"},
    {"Label_Drive_RPM", "R.P.M."},
    {"Label_Drive_From", "From"},
    {"Label_Drive_To", "To"},
    {"Button_Drive_Set", "Set"},
    {"Button_Drive_Set_Hint",
     "For the coordination of R.P.M and speed press this button at achievement specified above speeds"},
}};

}  // namespace

std::span<const Default_Text_Pair> Drive_Default_Pairs()
{
    // The span stays valid for the whole run, because the array it views has static storage.
    return drive_pairs;
}

void Drive_Default_Text(const QString& key, QString& result)
{
    Find_Default_Text(drive_pairs, key, result);
}
