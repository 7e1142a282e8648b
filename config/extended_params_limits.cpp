// The influence limiters: the arithmetic, and the routines that apply it to
// the record and narrow the page's up-downs.
#include "config/extended_params_limits.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "config/configuration_record.h"
#include "config/extended_params.h"
#include "config/extended_params_page.h"
#include "frame/pages/cfg_page.h"
#include "link/value_codecs.h"
#include "platform/vcl_controls.h"

bool Influence_Slope_Too_Big(std::int64_t influence, std::int64_t support_code, int shift)
{
    const double magnitude = std::fabs(static_cast<double>(influence));
    return magnitude * std::ldexp(1.0, shift) / (static_cast<double>(support_code) * 100.0) > 255.0;
}

int Limit_Influence(int influence, std::int64_t support_code, int shift)
{
    if (support_code <= 0)
        return influence;
    const int sign = influence < 0 ? -1 : 1;
    std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(influence));
    // Jump close to the bound first: a value from a damaged file may be
    // billions of steps away. The margin keeps the last steps to the exact test.
    const double bound = 255.0 * static_cast<double>(support_code) * 100.0 / std::ldexp(1.0, shift);
    if (static_cast<double>(magnitude) > bound + 4.0 * Influence_Step) {
        const auto skip = static_cast<std::int64_t>((static_cast<double>(magnitude) - bound) / Influence_Step) - 2;
        if (skip > 0)
            magnitude -= skip * Influence_Step;
    }
    while (Influence_Slope_Too_Big(magnitude, support_code, shift))
        magnitude = magnitude >= Influence_Step ? magnitude - Influence_Step : 0;
    return static_cast<int>(sign * magnitude);
}

int Influence_Range_Max(std::int64_t support_code, int shift)
{
    const std::int64_t m = (support_code * 25500) >> shift;
    return static_cast<int>(std::clamp<std::int64_t>(m, 0, Influence_Limit));
}

int Pressure_Support_Code(int support)
{
    return Pressure_To_Raw(1, support);
}

int Power_Support_Code(int support)
{
    return support / 2;
}

namespace {

using C = Configuration_Class;

struct Row {
    int C::*Field;
    Up_Down* Cfg_View::*Up_Down_Member;
    QLineEdit* Cfg_View::*Edit_Member;
};

constexpr Row CollPress_S[] = {
    {&C::Infl_CollPress_S0, &Cfg_View::UpDown_CFG_Infl_CollPress_S0, &Cfg_View::Edit_CFG_Infl_CollPress_S0},
    {&C::Infl_CollPress_S1, &Cfg_View::UpDown_CFG_Infl_CollPress_S1, &Cfg_View::Edit_CFG_Infl_CollPress_S1},
    {&C::Infl_CollPress_S2, &Cfg_View::UpDown_CFG_Infl_CollPress_S2, &Cfg_View::Edit_CFG_Infl_CollPress_S2},
    {&C::Infl_CollPress_S3, &Cfg_View::UpDown_CFG_Infl_CollPress_S3, &Cfg_View::Edit_CFG_Infl_CollPress_S3},
};
constexpr Row CollPress_B[] = {
    {&C::Infl_CollPress_B0, &Cfg_View::UpDown_CFG_Infl_CollPress_B0, &Cfg_View::Edit_CFG_Infl_CollPress_B0},
    {&C::Infl_CollPress_B1, &Cfg_View::UpDown_CFG_Infl_CollPress_B1, &Cfg_View::Edit_CFG_Infl_CollPress_B1},
    {&C::Infl_CollPress_B2, &Cfg_View::UpDown_CFG_Infl_CollPress_B2, &Cfg_View::Edit_CFG_Infl_CollPress_B2},
    {&C::Infl_CollPress_B3, &Cfg_View::UpDown_CFG_Infl_CollPress_B3, &Cfg_View::Edit_CFG_Infl_CollPress_B3},
};
constexpr Row DiffPress_S[] = {
    {&C::Infl_DiffPress_S, &Cfg_View::UpDown_CFG_Infl_DiffPress_S, &Cfg_View::Edit_CFG_Infl_DiffPress_S}};
constexpr Row DiffPress_B[] = {
    {&C::Infl_DiffPress_B, &Cfg_View::UpDown_CFG_Infl_DiffPress_B, &Cfg_View::Edit_CFG_Infl_DiffPress_B}};
constexpr Row TempGas_S[] = {
    {&C::Infl_TempGas_S, &Cfg_View::UpDown_CFG_Infl_TempGas_S, &Cfg_View::Edit_CFG_Infl_TempGas_S}};
constexpr Row TempGas_B[] = {
    {&C::Infl_TempGas_B, &Cfg_View::UpDown_CFG_Infl_TempGas_B, &Cfg_View::Edit_CFG_Infl_TempGas_B}};
constexpr Row Lambda[] = {{&C::Infl_Lambda, &Cfg_View::UpDown_CFG_Infl_Lambda, &Cfg_View::Edit_CFG_Infl_Lambda}};

enum class Minimum { Mirrored, Untouched };

template <std::size_t N>
void Limit_Rows(const Row (&rows)[N], int support, std::int64_t code, int shift, Minimum minimum)
{
    Configuration_Class& c = Configuration;
    if (support != 0)
        for (const Row& row : rows)
            c.*row.Field = Limit_Influence(c.*row.Field, code, shift);
    const int max = Influence_Range_Max(code, shift);
    if (Cfg_View* v = View_CFG) {
        // One range for the whole row: maxima first, then minima.
        for (const Row& row : rows)
            if (Up_Down* u = v->*row.Up_Down_Member)
                u->Set_Max(max);
        if (minimum == Minimum::Mirrored)
            for (const Row& row : rows)
                if (Up_Down* u = v->*row.Up_Down_Member)
                    u->Set_Min(std::max(-max, -Influence_Limit));
        for (const Row& row : rows)
            Ext_Show_Value(v->*row.Up_Down_Member, v->*row.Edit_Member, c.*row.Field, 100);
    }
    Ext_Mark_Changed();
}

}  // namespace

void CFG_Limit_Infl_CollPress_S()
{
    const int support = Configuration.Supp_CollPress;
    Limit_Rows(CollPress_S, support, Pressure_Support_Code(support), Slope_Shift_Pressure, Minimum::Mirrored);
}

void CFG_Limit_Infl_CollPress_B()
{
    const int support = Configuration.Supp_CollPress;
    Limit_Rows(CollPress_B, support, Pressure_Support_Code(support), Slope_Shift_Pressure, Minimum::Mirrored);
}

void CFG_Limit_Infl_DiffPress_S()
{
    const int support = Configuration.Supp_DiffPress;
    Limit_Rows(DiffPress_S, support, Pressure_Support_Code(support), Slope_Shift_Pressure, Minimum::Mirrored);
}

void CFG_Limit_Infl_DiffPress_B()
{
    const int support = Configuration.Supp_DiffPress;
    Limit_Rows(DiffPress_B, support, Pressure_Support_Code(support), Slope_Shift_Pressure, Minimum::Mirrored);
}

void CFG_Limit_Infl_TempGas_S()
{
    const int support = Configuration.Supp_TempGas;
    Limit_Rows(TempGas_S, support, support, Slope_Shift_TempGas, Minimum::Mirrored);
}

void CFG_Limit_Infl_TempGas_B()
{
    const int support = Configuration.Supp_TempGas;
    Limit_Rows(TempGas_B, support, support, Slope_Shift_TempGas, Minimum::Mirrored);
}

void CFG_Limit_Infl_Lambda()
{
    // The lambda influence is never negative on the page: its minimum stays the form's 0.
    const int support = Configuration.Supp_Lambda;
    Limit_Rows(Lambda, support, Power_Support_Code(support), Slope_Shift_Pressure, Minimum::Untouched);
}
