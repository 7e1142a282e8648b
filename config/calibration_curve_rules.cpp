/*
 * Lays the injector type's default line into the shared petrol and gas point arrays, and derives
 * from the ECU's version and block length which curve shapes are allowed and how many MAP cells
 * count.
 */
#include "config/calibration_curve_rules.h"

#include <algorithm>

#include "link/block_decoders.h"
#include "link/calc_unit.h"
#include "link/firmware_versions.h"
#include "link/link_state.h"
#include "record/calibration_curve.h"
#include "record/configuration_record.h"
#include "record/type_tables.h"

namespace {

// Lowering of the default line for injectors driven by the PMC.
constexpr std::int32_t PMC_Shift = -1000;

}  // namespace

void CLB_Default_Points()
{
    // A whole-number division, so a range below 1000 µs also returns here and keeps the old
    // points; the same quotient is the divisor of per_ms.
    if (CLB_Petrol_Range / 1000 == 0)
        return;
    double numerator = 0;
    double offset_ms = 0;
    Inject_Type_Curve_Line(numerator, offset_ms);
    const double per_ms = numerator / (CLB_Petrol_Range / 1000);
    for (int i = 0; i <= CLB_Last_Index(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        CLB_Petrol_Point[k] = CLB_Petrol_Abscissa[k] * 1000;
        CLB_Gas_Point[k] = Float_To_Int((per_ms * CLB_Petrol_Abscissa[k] + offset_ms) * 1000);
    }
    if (Configuration.Inject_PMC)
        CLB_Shift_Gas_Points(PMC_Shift);
}

bool CLB_Free_Curve()
{
    return ECU_Version >= Firmware_Free_Curve;
}

int CLB_MAP_Cells()
{
    return std::min<int>(Block_Len_MAP, MAP_Points_Count);
}
