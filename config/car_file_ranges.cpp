#include "config/car_file_ranges.h"

#include <algorithm>

#include "config/configuration_record.h"
#include "config/extended_params_limits.h"
#include "frame/program_profile.h"
#include "link/link_state.h"

namespace {

using C = Configuration_Class;

struct Range_Row {
    int C::*Field;
    Value_Range Range;
};

constexpr int Byte_Max = 255;
constexpr int Word_Max = 65535;
constexpr int Code_10_Bit_Max = 1023;
constexpr int Factor_Max = 199;

const Range_Row Rows[] = {
    // switching
    {&C::PG_Temper, {5, 110}},
    {&C::PG_Pressure, {2, 15}},
    {&C::PG_RPM, {600, 8000}},
    {&C::PG_Time, {0, 50}},
    {&C::GP_Pressure, {1, 6}},
    {&C::GP_Time, {5, 50}},
    {&C::GP_RPM_Petrol, {3000, 7000}},
    {&C::GP_RPM_Gas, {2000, 6000}},
    {&C::GP_RPM_Petrol_Idle, {500, 1500}},
    {&C::GP_Pressure_High, {15, 40}},
    {&C::GP_TempVap, {0, 110}},
    {&C::GP_Cut_Off_Mode_Time, {0, Byte_Max}},
    {&C::PG_Preheating_ms, {0, Word_Max / 1000}},
    // main influences and supports
    {&C::Inf_Diff_Press, {0, 100}},
    {&C::Sup_Diff_Press, {1, 25}},
    {&C::Inf_Coll_Press_Big, {0, 100}},
    {&C::Inf_Coll_Press, {-Influence_Limit, Influence_Limit}},
    {&C::Sup_Coll_Press, {1, 25}},
    {&C::Inf_Temp_Gas, {0, 100}},
    {&C::Sup_Temp_Gas, {10, 150}},
    {&C::Inf_Lambda, {0, 50}},
    {&C::Sup_Lambda, {10, 500}},
    // map saving; the unpacked period's default 100 lies above the page's 1..15
    {&C::Period_Save_Map, {1, Byte_Max}},
    {&C::SaveMap_TempVap, {20, 150}},
    {&C::SaveMap_RPM_From, {1100, 3900}},
    {&C::SaveMap_RPM_To, {1100, 4000}},
    // injectors
    {&C::Inject_Range, {20, 32}},
    {&C::Inject_Start, {0, 32767}},
    {&C::Inject_Duty, {0, Word_Max}},
    {&C::Inject_Period, {0, Word_Max}},
    {&C::Inject_Accelerator, {0, 100}},
    {&C::Inject_AutoTempGas, {0, 40}},
    {&C::Inject_Corr_Count, {0, Byte_Max}},
    {&C::Inject_Corr_Factor, {0, Factor_Max}},
    {&C::MAZDA_Factor_Inject, {0, Factor_Max}},
    {&C::GAS_Accident_Count, {0, Byte_Max}},
    {&C::Petrol_Filter, {100, 2500}},
    {&C::Petrol_Filter_Factor, {0, Factor_Max}},
    // level sensor: codes of its 10-bit input
    {&C::Level_Sensitiv, {0, Byte_Max}},
    {&C::Level1, {0, Code_10_Bit_Max}},
    {&C::Level2, {0, Code_10_Bit_Max}},
    {&C::Level3, {0, Code_10_Bit_Max}},
    {&C::Level4, {0, Code_10_Bit_Max}},
    {&C::Level5, {0, Code_10_Bit_Max}},
    // engine speed signal
    {&C::RPM_Sensitiv, {0, 2500}},
    {&C::RPM_Filter, {1, 100}},
    {&C::RPM_CollPress_1, {700, 7800}},
    {&C::RPM_CollPress_2, {800, 7900}},
    {&C::RPM_CollPress_3, {900, 8000}},
    // second influence set
    {&C::Supp_CollPress, {1, 250}},
    {&C::Infl_CollPress_S0, {-Influence_Limit, Influence_Limit}},
    {&C::Infl_CollPress_S1, {-Influence_Limit, Influence_Limit}},
    {&C::Infl_CollPress_S2, {-Influence_Limit, Influence_Limit}},
    {&C::Infl_CollPress_S3, {-Influence_Limit, Influence_Limit}},
    {&C::Infl_CollPress_B0, {-Influence_Limit, Influence_Limit}},
    {&C::Infl_CollPress_B1, {-Influence_Limit, Influence_Limit}},
    {&C::Infl_CollPress_B2, {-Influence_Limit, Influence_Limit}},
    {&C::Infl_CollPress_B3, {-Influence_Limit, Influence_Limit}},
    {&C::Supp_DiffPress, {1, 250}},
    {&C::Infl_DiffPress_S, {-Influence_Limit, Influence_Limit}},
    {&C::Infl_DiffPress_B, {-Influence_Limit, Influence_Limit}},
    {&C::Supp_TempGas, {1, 155}},
    {&C::Infl_TempGas_S, {-Influence_Limit, Influence_Limit}},
    {&C::Infl_TempGas_B, {-Influence_Limit, Influence_Limit}},
    {&C::Infl_Lambda, {0, Influence_Limit}},
};

}  // namespace

std::optional<Value_Range> Car_File_Range(int Configuration_Class::*field)
{
    // The supply voltage of CNG firmware reaches further than the lambda volts.
    if (field == &C::Supp_Lambda)
        return CNG_On ? Value_Range{10, 2 * Code_10_Bit_Max} : Value_Range{10, 500};
    // What the program's page offers: a file it saved reads back as saved.
    if (field == &C::PG_Delay)
        return Value_Range{Current_Profile().PG_Delay_Min, 60};
    for (const Range_Row& row : Rows)
        if (row.Field == field)
            return row.Range;
    return std::nullopt;
}

int Car_File_Clamp(int Configuration_Class::*field, int value)
{
    const std::optional<Value_Range> range = Car_File_Range(field);
    return range ? std::clamp(value, range->Min, range->Max) : value;
}
