#include "config/car_file_ranges.h"

#include <algorithm>

#include "record/configuration_record.h"
#include "link/link_state.h"
#include "link/temperature_table.h"
#include "link/value_codecs.h"

namespace {

using C = Configuration_Class;

struct Range_Row {
    int C::*Field;
    Value_Range Range;
    bool Temperature = false;  // also what the table file in use can give
};

constexpr int Byte_Max = 255;
constexpr int Word_Max = 65535;
constexpr int Code_10_Bit_Max = 1023;
// A factor byte: 255 reads as 199 %.
constexpr int Factor_Max = 199;
// An influence byte with its sign: 127 reads as 99 %.
constexpr int Signed_Influence_Max = 99;
// The engine period word: the slowest period reads as 457 rpm, the fastest
// the ECU counts as 8000.
constexpr Value_Range RPM_Reach{457, 8000};
// What a temperature sensor's table spans; past its end the encoder sends
// the table's last code.
constexpr Value_Range Temperature_Reach{-55, 200};
constexpr Value_Range Byte_Reach{0, Byte_Max};
constexpr Value_Range Word_Reach{0, Word_Max};
constexpr Value_Range Signed_Influence{-Signed_Influence_Max, Signed_Influence_Max};

// What the ECU holds of each field: the span its decoder gives, so that a
// value read from the ECU and saved comes back from the file as it was,
// whatever the page's control can show. The supports keep the page's ranges:
// the automatic calibration holds the supports it measures to them.
const Range_Row Rows[] = {
    // switching
    {&C::PG_Temper, Temperature_Reach, true},
    {&C::PG_RPM, RPM_Reach},
    {&C::PG_Time, Byte_Reach},
    {&C::GP_Time, Byte_Reach},
    {&C::GP_RPM_Petrol, RPM_Reach},
    {&C::GP_RPM_Gas, RPM_Reach},
    {&C::GP_RPM_Petrol_Idle, RPM_Reach},
    {&C::GP_TempVap, Temperature_Reach, true},
    {&C::GP_Cut_Off_Mode_Time, Byte_Reach},
    {&C::PG_Delay, Byte_Reach},
    {&C::PG_Preheating_ms, {0, Word_Max / 1000}},
    // main influences and supports (the chain family's bytes)
    {&C::Inf_Diff_Press, {0, Factor_Max}},
    {&C::Sup_Diff_Press, {1, 25}},
    {&C::Inf_Coll_Press_Big, {0, Factor_Max}},
    {&C::Inf_Coll_Press, Signed_Influence},
    {&C::Inf_Temp_Gas, {0, Factor_Max}},
    {&C::Sup_Temp_Gas, {10, 150}},
    {&C::Inf_Lambda, {0, Factor_Max}},
    {&C::Sup_Lambda, {10, 500}},
    // map saving
    {&C::Period_Save_Map, Byte_Reach},
    {&C::SaveMap_TempVap, Temperature_Reach, true},
    {&C::SaveMap_RPM_From, RPM_Reach},
    {&C::SaveMap_RPM_To, RPM_Reach},
    // injectors
    {&C::Inject_Range, {0, Word_Max / 1000}},
    {&C::Inject_Start, Word_Reach},
    {&C::Inject_Duty, Word_Reach},
    {&C::Inject_Period, Word_Reach},
    {&C::Inject_AutoTempGas, Temperature_Reach, true},
    {&C::Inject_Corr_Count, Byte_Reach},
    {&C::Inject_Corr_Factor, {0, Factor_Max}},
    {&C::MAZDA_Factor_Inject, {0, Factor_Max}},
    {&C::GAS_Accident_Count, Byte_Reach},
    {&C::Petrol_Filter, Word_Reach},
    {&C::Petrol_Filter_Factor, {0, Factor_Max}},
    // level sensor
    {&C::Level_Sensitiv, Byte_Reach},
    {&C::Level1, {0, Code_10_Bit_Max}},
    {&C::Level2, Word_Reach},
    {&C::Level3, Word_Reach},
    {&C::Level4, Word_Reach},
    {&C::Level5, Word_Reach},
    // engine speed signal: the sensitivity's 10-bit code reads as 2500 at most
    {&C::RPM_Sensitiv, {0, 2500}},
    {&C::RPM_Filter, {0, Word_Max * 4 / 100}},
    {&C::RPM_CollPress_1, RPM_Reach},
    {&C::RPM_CollPress_2, RPM_Reach},
    {&C::RPM_CollPress_3, RPM_Reach},
    // second influence set
    {&C::Infl_CollPress_S0, Signed_Influence},
    {&C::Infl_CollPress_S1, Signed_Influence},
    {&C::Infl_CollPress_S2, Signed_Influence},
    {&C::Infl_CollPress_S3, Signed_Influence},
    {&C::Infl_CollPress_B0, Signed_Influence},
    {&C::Infl_CollPress_B1, Signed_Influence},
    {&C::Infl_CollPress_B2, Signed_Influence},
    {&C::Infl_CollPress_B3, Signed_Influence},
    {&C::Infl_DiffPress_S, Signed_Influence},
    {&C::Infl_DiffPress_B, Signed_Influence},
    {&C::Supp_TempGas, {1, 155}},
    {&C::Sup_Coll_Press, {1, 25}},
    {&C::Supp_CollPress, {1, 250}},
    {&C::Supp_DiffPress, {1, 250}},
    {&C::Infl_TempGas_S, Signed_Influence},
    {&C::Infl_TempGas_B, Signed_Influence},
};

// A temperature's span, widened to the degrees the table file in use gives
// its codes: a temperature read from the ECU through a table that reaches
// further (-111 degrees) must come back from the car file as it was read.
Value_Range Temperature_Span()
{
    Value_Range range = Temperature_Reach;
    if (const auto table = Temperature_Table_Degrees()) {
        range.Min = std::min(range.Min, table->first);
        range.Max = std::max(range.Max, table->second);
    }
    return range;
}

// The pressure switch points in tenths of a bar: up to what the sensor's top
// code reads as on the record's sensor scale (a car file's is read first),
// and never less than the page offers.
Value_Range Pressure_Reach(int page_max)
{
    return {0, std::max(page_max, Decode_Pressure(0x03, 0xFF) / 10)};
}

}  // namespace

std::optional<Value_Range> Car_File_Range(int Configuration_Class::*field)
{
    // The supply of CNG firmware is a power code; else the lambda volts.
    if (field == &C::Supp_Lambda)
        return CNG_On ? Value_Range{10, 2 * Code_10_Bit_Max} : Value_Range{10, 500};
    // With CNG the lambda influence is a signed influence byte; else a factor byte.
    if (field == &C::Infl_Lambda)
        return CNG_On ? Signed_Influence : Value_Range{0, Factor_Max};
    // The accelerator is a share of the period word.
    if (field == &C::Inject_Accelerator) {
        const int period = std::max(Configuration.Inject_Period, 1);
        return Value_Range{0, std::max(100, static_cast<int>(static_cast<long long>(Word_Max) * 100 / period))};
    }
    if (field == &C::PG_Pressure)
        return Pressure_Reach(15);
    if (field == &C::GP_Pressure)
        return Pressure_Reach(6);
    if (field == &C::GP_Pressure_High)
        return Pressure_Reach(40);
    for (const Range_Row& row : Rows)
        if (row.Field == field)
            return row.Temperature ? Temperature_Span() : row.Range;
    return std::nullopt;
}

int Car_File_Clamp(int Configuration_Class::*field, int value)
{
    const std::optional<Value_Range> range = Car_File_Range(field);
    return range ? std::clamp(value, range->Min, range->Max) : value;
}
