// The influence limiters: the arithmetic, and the routines that apply it to
// the record; the page narrows its up-downs through the configuration view.
#include "config/extended_params_limits.h"

#include <algorithm>
#include <cmath>

#include "record/configuration_record.h"
#include "config/configuration_view.h"
#include "config/extended_params.h"
#include "link/value_codecs.h"

// The slope is |influence| * 2^shift / (support_code * 100) and must fit a byte. With code 2 and
// shift 8, 199 gives 254.7 and fits, while 200 gives 256 and does not. The code must be above 0,
// as it is the divisor.
bool Influence_Slope_Too_Big(std::int64_t influence, std::int64_t support_code, int shift)
{
    const double magnitude = std::fabs(static_cast<double>(influence));
    return magnitude * std::ldexp(1.0, shift) / (static_cast<double>(support_code) * 100.0) > 255.0;
}

// Shrinks the magnitude in whole steps and puts the sign back, so the result keeps its distance to
// the input a multiple of Influence_Step unless it ends at 0.
int Limit_Influence(int influence, std::int64_t support_code, int shift)
{
    if (support_code <= 0)
        return influence;
    const int sign = influence < 0 ? -1 : 1;
    // Widened first, since the absolute value of the lowest int does not fit an int.
    std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(influence));
    // Jump close to the bound first: a value from a damaged file may be
    // billions of steps away. The margin keeps the last steps to the exact test.
    const double bound = 255.0 * static_cast<double>(support_code) * 100.0 / std::ldexp(1.0, shift);
    // Stops two to three steps above the bound, so the loop below ends on the same value as if it
    // had made every step.
    if (static_cast<double>(magnitude) > bound + 4.0 * Influence_Step) {
        const auto skip = static_cast<std::int64_t>((static_cast<double>(magnitude) - bound) / Influence_Step) - 2;
        if (skip > 0)
            magnitude -= skip * Influence_Step;
    }
    // Ends at 0 at the latest, where the slope is 0.
    while (Influence_Slope_Too_Big(magnitude, support_code, shift))
        magnitude = magnitude >= Influence_Step ? magnitude - Influence_Step : 0;
    return static_cast<int>(sign * magnitude);
}

// Rounds down, so the maximum itself still fits: code 2 and shift 8 give 51000 >> 8 = 199. A code
// of 0 or less gives 0.
int Influence_Range_Max(std::int64_t support_code, int shift)
{
    const std::int64_t m = (support_code * 25500) >> shift;
    return static_cast<int>(std::clamp<std::int64_t>(m, 0, Influence_Limit));
}

int Pressure_Support_Code(int support)
{
    return Pressure_To_Raw(1, support);
}

// Integer division: a support of 1 becomes code 0, which leaves the influence alone and makes the
// range 0..0.
int Power_Support_Code(int support)
{
    return support / 2;
}

namespace {

using C = Configuration_Class;

constexpr int C::*CollPress_S[] = {&C::Infl_CollPress_S0, &C::Infl_CollPress_S1, &C::Infl_CollPress_S2,
                                   &C::Infl_CollPress_S3};
constexpr int C::*CollPress_B[] = {&C::Infl_CollPress_B0, &C::Infl_CollPress_B1, &C::Infl_CollPress_B2,
                                   &C::Infl_CollPress_B3};
constexpr int C::*DiffPress_S[] = {&C::Infl_DiffPress_S};
constexpr int C::*DiffPress_B[] = {&C::Infl_DiffPress_B};
constexpr int C::*TempGas_S[] = {&C::Infl_TempGas_S};
constexpr int C::*TempGas_B[] = {&C::Infl_TempGas_B};
constexpr int C::*Lambda[] = {&C::Infl_Lambda};

// The record is limited first and the view told afterwards, so the page can show the final values.
// The range is sent even for a support of 0, and the change mark is set whether or not a value
// moved.
void Limit_Group(Influence_Group group, int support, std::int64_t code, int shift)
{
    if (support != 0)
        for (int C::*field : Influence_Fields(group))
            Configuration.*field = Limit_Influence(Configuration.*field, code, shift);
    if (Configuration_View* view = CFG_View())
        view->Show_Influence_Limits(group, Influence_Range_Max(code, shift));
    Ext_Mark_Changed();
}

}  // namespace

std::span<int Configuration_Class::* const> Influence_Fields(Influence_Group group)
{
    // In the order of Influence_Group.
    static constexpr std::span<int C::* const> Groups[] = {CollPress_S, CollPress_B, DiffPress_S, DiffPress_B,
                                                           TempGas_S,   TempGas_B,   Lambda};
    // The enum value is the index, unchecked, so a new group needs its row at the same position.
    // The spans refer to constant tables and stay valid.
    return Groups[static_cast<std::size_t>(group)];
}

void CFG_Limit_Infl_CollPress_S()
{
    const int support = Configuration.Supp_CollPress;
    Limit_Group(Influence_Group::CollPress_S, support, Pressure_Support_Code(support), Slope_Shift_Pressure);
}

void CFG_Limit_Infl_CollPress_B()
{
    const int support = Configuration.Supp_CollPress;
    Limit_Group(Influence_Group::CollPress_B, support, Pressure_Support_Code(support), Slope_Shift_Pressure);
}

void CFG_Limit_Infl_DiffPress_S()
{
    const int support = Configuration.Supp_DiffPress;
    Limit_Group(Influence_Group::DiffPress_S, support, Pressure_Support_Code(support), Slope_Shift_Pressure);
}

void CFG_Limit_Infl_DiffPress_B()
{
    const int support = Configuration.Supp_DiffPress;
    Limit_Group(Influence_Group::DiffPress_B, support, Pressure_Support_Code(support), Slope_Shift_Pressure);
}

void CFG_Limit_Infl_TempGas_S()
{
    const int support = Configuration.Supp_TempGas;
    // The temperature support serves as its own code, with a shift of its own.
    Limit_Group(Influence_Group::TempGas_S, support, support, Slope_Shift_TempGas);
}

void CFG_Limit_Infl_TempGas_B()
{
    const int support = Configuration.Supp_TempGas;
    Limit_Group(Influence_Group::TempGas_B, support, support, Slope_Shift_TempGas);
}

void CFG_Limit_Infl_Lambda()
{
    const int support = Configuration.Supp_Lambda;
    // The halved support goes with the pressure shift here.
    Limit_Group(Influence_Group::Lambda, support, Power_Support_Code(support), Slope_Shift_Pressure);
}
