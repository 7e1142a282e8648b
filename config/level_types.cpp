/*
 * Cuts the level type list first, then refills the page's combo box if a view exists, with names
 * filtered by Level_Software_On.
 */
#include "config/level_types.h"

#include "config/configuration_view.h"
#include "link/link_state.h"
#include "record/type_tables.h"

void Level_Sensor_Box_Create_List(int n)
{
    Level_Sensor_Box_Keep_First(n);
    if (Configuration_View* view = CFG_View())
        view->Fill_Level_Combo(Level_Combo_Names());
}

QStringList Level_Combo_Names()
{
    return Level_Type_Names(Level_Software_On);
}
