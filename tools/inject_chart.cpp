/*
 * Copies the live injection times into one input and turns that into pixel positions for bars and
 * start lines. The gas shift feeds the span and the span gives the scale. Bars and lines each work
 * the scale out again, so they line up only when given the same input.
 */
#include "tools/inject_chart.h"

#include <algorithm>

#include "record/configuration_record.h"
#include "link/live_averages.h"
#include "link/live_data.h"
#include "link/link_state.h"

namespace {

constexpr int Gas_Work_Mode = 4;

std::int64_t Offset(const Inject_Chart_Input& in, int cylinder)
{
    // Timing[0] is the period, so cylinder 1, like a number outside 1..8, gets offset 0.
    return cylinder >= 2 && cylinder <= 8 ? in.Timing[static_cast<std::size_t>(cylinder - 1)] : 0;
}

}  // namespace

Inject_Chart_Input Inject_Chart_Live_Input()
{
    Inject_Chart_Input in;
    in.Petrol = Diag_Petrol_Time;
    in.Gas = Diag_Gas_Time;
    in.Timing = Diag_Timing;
    in.Gas_Mode = Work_Mode == Gas_Work_Mode;
    in.Inject_Num = Configuration.Inject_Num;
    return in;
}

std::int32_t Inject_Gas_Shift(const Inject_Chart_Input& in)
{
    const std::int64_t petrol = in.Petrol[0];
    const std::int64_t gas = in.Gas[0];
    if (!in.Gas_Mode || gas == 0 || gas >= petrol + Inject_Gas_Lag_Us)
        return 0;
    // With petrol 5000 and gas 4000 the shift is 5000 + 300 - 4000 = 1300, so the gas bar runs
    // from 1300 to 5300. The sum is 64-bit because it can exceed 32 bits.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(petrol + Inject_Gas_Lag_Us - gas, 0, INT32_MAX));
}

int Inject_Last_Cylinder(int inject_num)
{
    return std::clamp(inject_num, 4, 8);
}

std::int64_t Inject_Span(const Inject_Chart_Input& in)
{
    const int last = Inject_Last_Cylinder(in.Inject_Num);
    // The gas shift counts for the petrol plot too, which keeps both plots on one scale.
    const std::int64_t end = Offset(in, last) + Inject_Gas_Shift(in) + in.Petrol[static_cast<std::size_t>(last - 1)];
    return std::max<std::int64_t>({end, in.Timing[0], 0});
}

double Inject_Scale_X(std::int64_t span)
{
    return span > 0 ? static_cast<double>(Inject_Plot_Width) / static_cast<double>(span) : 0.0;
}

std::vector<Inject_Bar> Inject_Bars(const Inject_Chart_Input& in, bool gas)
{
    std::vector<Inject_Bar> bars;
    if (gas && !in.Gas_Mode)
        return bars;
    const double scale = Inject_Scale_X(Inject_Span(in));
    const std::int64_t shift = gas ? Inject_Gas_Shift(in) : 0;
    const auto& times = gas ? in.Gas : in.Petrol;
    // Cylinders 5 and 6 when the count reaches them, 7 and 8 only for 8.
    const int drawn = Counted_Cylinders(in.Inject_Num);
    for (int k = 1; k <= drawn; ++k) {
        const std::int64_t start = Offset(in, k) + shift;
        const std::int64_t end = start + times[static_cast<std::size_t>(k - 1)];
        // Lanes count from the bottom, so cylinder 1 gets lane 8 at the top.
        bars.push_back({k, 9 - k, static_cast<double>(start) * scale, static_cast<double>(end) * scale});
    }
    return bars;
}

std::vector<double> Inject_Start_Lines(const Inject_Chart_Input& in, bool gas)
{
    const double scale = Inject_Scale_X(Inject_Span(in));
    const std::int64_t shift = gas ? Inject_Gas_Shift(in) : 0;
    // One pixel is added so that an unshifted line stands at x = 1, not on the plot's left edge.
    std::vector<double> lines{static_cast<double>(shift) * scale + 1};
    const int drawn = Counted_Cylinders(in.Inject_Num);
    for (int k = 2; k <= drawn; ++k)
        lines.push_back(static_cast<double>(Offset(in, k) + shift) * scale);
    lines.push_back(Inject_Plot_Width);
    return lines;
}
