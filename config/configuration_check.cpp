/*
 * Judges a received configuration block against fixed tables and repairs the global record in
 * place. Each helper returns whether it changed something, and Configuration_Check gathers these
 * answers into CFG_Corrected at the end. Type names are repaired before the values that hang on
 * them, so the order of the calls matters. The page is touched only when the level type had to be
 * replaced.
 */
#include "config/configuration_check.h"

#include "record/configuration_record.h"
#include "config/configuration_types_apply.h"
#include "config/configuration_view.h"
#include "link/link_state.h"
#include "link/firmware_versions.h"
#include "record/type_tables.h"

#include <utility>

namespace {

// The fixed range of each value: a page's range may be narrowed at run time
// (the influence limiters), but a received value is judged by what the ECU
// may hold.
struct Check_Row {
    // A pointer to member, so one table row can name a field and Check_Value can reach it in the
    // global record.
    int Configuration_Class::*Field;
    int Min;
    int Max;
    int Default;
    int From_Version;  // the value exists from this firmware on
};

// Rows before the RPM source.
const Check_Row Switch_Rows[] = {
    {&Configuration_Class::PG_Temper, 5, 110, 40, 0},
    {&Configuration_Class::PG_Pressure, 2, 15, 3, 0},
    {&Configuration_Class::PG_RPM, 600, 8000, 1000, 0},
    {&Configuration_Class::PG_Time, 0, 50, 20, 0},
    {&Configuration_Class::PG_Delay, 5, 60, 5, Firmware_PG_Delay_Big},
    {&Configuration_Class::GP_Pressure, 1, 6, 5, 0},
    {&Configuration_Class::GP_Time, 5, 50, 10, 0},
    {&Configuration_Class::Inf_Diff_Press, 0, 100, 30, 0},
    {&Configuration_Class::Sup_Diff_Press, 1, 25, 10, 0},
    {&Configuration_Class::Inf_Coll_Press_Big, 0, 100, 20, Firmware_Big_Coll_Press},
    {&Configuration_Class::Inf_Coll_Press, -95, 95, 20, 0},
    {&Configuration_Class::Sup_Coll_Press, 1, 25, 4, 0},
    {&Configuration_Class::Inf_Temp_Gas, 0, 100, 10, 0},
    {&Configuration_Class::Sup_Temp_Gas, 10, 150, 40, 0},
    {&Configuration_Class::Inf_Lambda, 0, 50, 0, 0},
    {&Configuration_Class::Sup_Lambda, 10, 500, 250, 0},
};

// Kept apart from the tables because it is checked between the map-saving period and the injector
// type.
const Check_Row SaveMap_TempVap_Row =
    {&Configuration_Class::SaveMap_TempVap, 20, 150, 50, 0};

const Check_Row Injector_Rows[] = {
    {&Configuration_Class::Inject_Range, 20, 32, 32, 0},
    {&Configuration_Class::Petrol_Filter, 100, 2500, 1200, 0},
};

const Check_Row Pressure_Row =
    {&Configuration_Class::Pressure_1_Bar, Pressure_1_Bar_Min, Pressure_1_Bar_Max,
     Pressure_1_Bar_Default, 0};

// Both bounds are valid values: Inf_Coll_Press of -95 stays, while -96 lies outside -95..95 and
// becomes 20. True means the record was changed.
bool Check_Value(const Check_Row& row)
{
    // A field the connected firmware does not have is neither judged nor replaced, so it cannot
    // raise the corrected flag.
    if (ECU_Version < row.From_Version)
        return false;
    int& value = Configuration.*row.Field;
    if (value >= row.Min && value <= row.Max)
        return false;
    value = row.Default;
    return true;
}

bool Check_List_Field(QString& field, const QString& fallback)
{
    // Only the exact error name is replaced; any other text passes, even one that is in no list.
    if (field != List_Error_Name)
        return false;
    field = fallback;
    return true;
}

// The map-saving period is checked by the encoding in use, not by the up-down:
// the up-down is created as 1..15 (packed) while the unpacked default is 100.
bool Check_Period_Save_Map()
{
    int& value = Configuration.Period_Save_Map;
    if (Save_Map_Packed) {
        // Packed, the low four bits must hold at least 1. The default 242 is 0xF2 with a low part
        // of 2 and passes; 240 is 0xF0 with a low part of 0 and is replaced by 242.
        const int period = value & 0x0F;
        if (value >= 0 && value <= 255 && period >= 1)
            return false;
        value = 242;
        return true;
    }
    if (value >= 1 && value <= 255)
        return false;
    value = 100;
    return true;
}

// A type whose own timing the ECU must hold: each differing field is repaired.
bool Check_Fixed_Timing(const char* type)
{
    Configuration_Class& c = Configuration;
    if (c.Inject_Type != QLatin1String(type))
        return false;
    const Inject_Type_Row* row = Inject_Type_Row_Of(List_Index_Of(c.Inject_Type, Inject_Type_List));
    // Without a table row there is nothing to compare with, so the timing stays as received.
    if (!row)
        return false;
    bool changed = false;
    // The pairs hold pointers to the record's fields, so writing through field changes the record
    // itself and not a copy.
    for (auto [field, wanted] : {std::pair{&c.Inject_Start, row->Start}, std::pair{&c.Inject_Duty, row->Duty},
                                 std::pair{&c.Inject_Period, row->Period}}) {
        if (*field != wanted) {
            *field = wanted;
            changed = true;
        }
    }
    return changed;
}

}  // namespace

void Configuration_Check()
{
    Configuration_Class& c = Configuration;
    bool corrected = false;
    // The |= operator evaluates its right side even when corrected is already true. With a
    // short-circuit || the first repair would stop all later ones.
    for (const Check_Row& row : Switch_Rows)
        corrected |= Check_Value(row);
    corrected |= Check_List_Field(c.RPM_Source, List_Name_Of(3, RPM_Source_List));
    corrected |= Check_Period_Save_Map();
    corrected |= Check_Value(SaveMap_TempVap_Row);
    corrected |= Check_List_Field(c.Inject_Type, List_Name_Of(1, Inject_Type_List));
    for (const Check_Row& row : Injector_Rows)
        corrected |= Check_Value(row);
    // Runs after the injector type is repaired, so the timing is compared with the type that is
    // finally kept. At most one of the two calls can match.
    corrected |= Check_Fixed_Timing("VALTEK 1 Om");
    corrected |= Check_Fixed_Timing("PLANIjet");
    corrected |= Check_Value(Pressure_Row);
    corrected |= Check_List_Field(c.Liambda_Type, List_Name_Of(1, Liambda_Type_List));
    if (Check_List_Field(c.Level_Type, Level_Type_Name_Of(1))) {
        corrected = true;
        // Level_Type_Apply prefers the page's text to the record's, so the page must show the
        // repaired name before it is called; otherwise the old text would choose the thresholds.
        if (Configuration_View* view = CFG_View())
            view->Set_Level_Type_Text(c.Level_Type);
        Level_Type_Apply();
    }
    CFG_Corrected = corrected;
}
