// The extended parameters' neighbours, program profile, number texts and
// control helpers.
#include "config/views/extended_params_page.h"

#include <QAbstractButton>
#include <algorithm>
#include <span>
#include <QLineEdit>
#include <QLocale>

#include "record/configuration_record.h"
#include "config/extended_params.h"
#include "record/type_tables.h"
#include "frame/views/pages/cfg_page.h"
#include "link/link_state.h"
#include "platform/views/vcl_controls.h"

namespace {

// The third lambda type's scale starts at 0,4 V.
constexpr int Lambda_Type_Offset = 3;
constexpr double Lambda_Type_Offset_Volts = 0.4;

}  // namespace

// Fifteen significant digits in 'g' format hide binary rounding noise and drop trailing zeros, so
// 20 / 100.0 appears as 0,2 where the locale uses a decimal comma.
QString Ext_Number_Text(double value)
{
    return QLocale().toString(value, 'g', 15);
}

// With scale 2 a value of 90 gives 90 / 200.0 = 0,45 V; for the type at position
// Lambda_Type_Offset the same value gives 0,85 V. The text depends on the record's current lambda
// type, so it must be built again when that type changes.
QString Lambda_Volts_Text(int value)
{
    const Configuration_Class& c = Configuration;
    // A lambda type outside the list has no scale (0): show plain volts then.
    const int scale = c.Liambda_Scale > 0 ? c.Liambda_Scale : 1;
    // The factor is written 100.0 to force a floating division; with integers the decimals would
    // be lost.
    double volts = value / (scale * 100.0);
    if (List_Index_Of(c.Liambda_Type, Liambda_Type_List) == Lambda_Type_Offset)
        volts += Lambda_Type_Offset_Volts;
    return Ext_Number_Text(volts);
}

// On CNG the value is in hundredths whatever the lambda type: 250 shows as 2,5.
QString Supp_Lambda_Text(int value)
{
    if (CNG_On)
        return Ext_Number_Text(value / 100.0);
    return Lambda_Volts_Text(value);
}

// The divisor must not be 0. Divisor 1 takes the integer path and does not go through the locale;
// otherwise the cast keeps the decimals, so 15 with divisor 10 shows 1,5.
void Ext_Show_Text(QLineEdit* edit, int value, int divisor)
{
    if (!edit)
        return;
    edit->setText(divisor == 1 ? QString::number(value) : Ext_Number_Text(static_cast<double>(value) / divisor));
}

void Ext_Show_Value(Up_Down* up_down, QLineEdit* edit, int value, int divisor)
{
    // The edit shows the value, scaled: a value outside the range is marked there.
    if (up_down && edit && up_down->Shown_On() != edit)
        up_down->Set_Shown_On(edit);
    // Runs after Set_Shown_On, so that a mark for an out-of-range value lands on the right edit.
    // The scaled text is written last and is therefore what stays in the edit.
    if (up_down)
        up_down->Show_Value(value);
    Ext_Show_Text(edit, value, divisor);
}

int Ext_Position(const Up_Down* up_down, int fallback)
{
    return up_down ? up_down->Value() : fallback;
}

// In Qt setChecked emits toggled, not clicked, and only when the state really changes; showing the
// same flag twice triggers nothing the second time.
void Ext_Check(QAbstractButton* box, bool flag)
{
    if (box)
        box->setChecked(flag);
}

namespace {

using C = Configuration_Class;

// Pointers to members instead of widgets let the tables be constants; they are resolved against
// View_CFG at each use, and the result may be null.
struct Influence_Row {
    Up_Down* Cfg_View::*Up_Down_Member;
    QLineEdit* Cfg_View::*Edit_Member;
};

// Rows are paired by index with Influence_Fields, so both must keep the same order.
constexpr Influence_Row CollPress_S[] = {
    {&Cfg_View::UpDown_CFG_Infl_CollPress_S0, &Cfg_View::Edit_CFG_Infl_CollPress_S0},
    {&Cfg_View::UpDown_CFG_Infl_CollPress_S1, &Cfg_View::Edit_CFG_Infl_CollPress_S1},
    {&Cfg_View::UpDown_CFG_Infl_CollPress_S2, &Cfg_View::Edit_CFG_Infl_CollPress_S2},
    {&Cfg_View::UpDown_CFG_Infl_CollPress_S3, &Cfg_View::Edit_CFG_Infl_CollPress_S3},
};
constexpr Influence_Row CollPress_B[] = {
    {&Cfg_View::UpDown_CFG_Infl_CollPress_B0, &Cfg_View::Edit_CFG_Infl_CollPress_B0},
    {&Cfg_View::UpDown_CFG_Infl_CollPress_B1, &Cfg_View::Edit_CFG_Infl_CollPress_B1},
    {&Cfg_View::UpDown_CFG_Infl_CollPress_B2, &Cfg_View::Edit_CFG_Infl_CollPress_B2},
    {&Cfg_View::UpDown_CFG_Infl_CollPress_B3, &Cfg_View::Edit_CFG_Infl_CollPress_B3},
};
constexpr Influence_Row DiffPress_S[] = {{&Cfg_View::UpDown_CFG_Infl_DiffPress_S, &Cfg_View::Edit_CFG_Infl_DiffPress_S}};
constexpr Influence_Row DiffPress_B[] = {{&Cfg_View::UpDown_CFG_Infl_DiffPress_B, &Cfg_View::Edit_CFG_Infl_DiffPress_B}};
constexpr Influence_Row TempGas_S[] = {{&Cfg_View::UpDown_CFG_Infl_TempGas_S, &Cfg_View::Edit_CFG_Infl_TempGas_S}};
constexpr Influence_Row TempGas_B[] = {{&Cfg_View::UpDown_CFG_Infl_TempGas_B, &Cfg_View::Edit_CFG_Infl_TempGas_B}};
constexpr Influence_Row Lambda[] = {{&Cfg_View::UpDown_CFG_Infl_Lambda, &Cfg_View::Edit_CFG_Infl_Lambda}};

// The enumerator is used as an index without a bounds check: a new group needs its entry at the
// same position.
std::span<const Influence_Row> Influence_Rows(Influence_Group group)
{
    // In the order of Influence_Group.
    static constexpr std::span<const Influence_Row> Groups[] = {CollPress_S, CollPress_B, DiffPress_S, DiffPress_B,
                                                                TempGas_S,   TempGas_B,   Lambda};
    return Groups[static_cast<std::size_t>(group)];
}

}  // namespace

void Ext_Show_Influence_Limits(Influence_Group group, int max)
{
    Cfg_View* v = View_CFG;
    if (!v)
        return;
    const std::span<const Influence_Row> rows = Influence_Rows(group);
    const std::span<int C::* const> fields = Influence_Fields(group);
    // One range for the whole row: maxima first, then minima. The lambda
    // influence is never negative on the page: its minimum stays the form's 0.
    for (const Influence_Row& row : rows)
        if (Up_Down* u = v->*row.Up_Down_Member)
            u->Set_Max(max);
    if (group != Influence_Group::Lambda)
        for (const Influence_Row& row : rows)
            if (Up_Down* u = v->*row.Up_Down_Member)
                u->Set_Min(std::max(-max, -Influence_Limit));
    // Values come after the range, so they are judged against the new limits; the record itself is
    // not clipped here. The shorter of the two lists ends the loop.
    for (std::size_t i = 0; i < rows.size() && i < fields.size(); ++i)
        Ext_Show_Value(v->*rows[i].Up_Down_Member, v->*rows[i].Edit_Member, Configuration.*fields[i], 100);
}
