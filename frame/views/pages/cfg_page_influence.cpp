// Sections 13 to 15 of the Configuration page: how pressures, gas temperature
// and lambda (or supply voltage) correct the gas time, with their supports.
// Section 13 serves the chain family, 14 and 15 the script family.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "frame/views/pages/page_layout.h"
#include "frame/views/pages/cfg_page_sections.h"
#include "platform/views/vcl_controls.h"

namespace {

// Places three groups of correction settings on a sheet and, in a separate pass, sets the limits
// of their up-downs. Each entry point calls one static helper per group, and no values are loaded
// or stored here. The placing helpers share the left margin but keep their own column positions,
// because each group arranges its supports and influences differently. Repeated rows go through
// small local lambdas or parallel arrays. Heights are plain numbers, not derived from the rows, so
// adding a row means changing the height as well.
constexpr int Influence_Left = 10;

// Section 13: one row per quantity: name, influence, support and its unit.
void Place_Influences(QWidget* sheet, Cfg_View& v)
{
    // The columns are chosen to end together: the support heading reaches 270 + 145 = 415 and the
    // unit labels 340 + 75 = 415.
    constexpr int name_width = 170;
    constexpr int support_left = 270;
    constexpr int unit_left = 340;
    constexpr int edit_width = 50;
    QGroupBox* g = v.GroupBox_CFG_Influence;
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, 225);

    // Places the right half of a row, so a quantity can have a support with or without an
    // influence beside it. With no label and a label width of 0, the 4 taken off the left offsets
    // the gap that follows a label, which puts the edit at support_left itself.
    auto support = [&](int y, QLineEdit* edit, Up_Down* up_down, QLabel* unit) {
        Page_Value_Row(g, support_left - 4, y, 0, nullptr, edit, up_down, edit_width);
        Page_Place(unit, g, unit_left, y, 75, Page_Row_Height);
    };
    // Rows start at 44 instead of Page_First_Row because the column heading takes y 24 to 41.
    auto row = [](int n) { return 44 + n * Page_Row_Pitch; };

    Page_Place(v.Label_CFG_Infl_Support, g, support_left, 24, 145, 17);
    Page_Value_Row(g, Influence_Left, row(0), name_width, v.Label_CFG_Influence_DifferentPressure,
                   v.Edit_CFG_Influence_DifferentPressure, v.UpDown_CFG_Influence_DifferentPressure, edit_width);
    support(row(0), v.Edit_CFG_Support_DifferentPressure, v.UpDown_CFG_Support_DifferentPressure,
            v.Label_CFG_Support_DifferentPressure_Dim);
    // This quantity has one support but two influences, so its own row carries only the name and
    // the support; the influences follow on the next two rows.
    Page_Place(v.Label_CFG_Influence_CollectorPressure, g, Influence_Left, row(1), name_width, Page_Row_Height);
    support(row(1), v.Edit_CFG_Support_CollectorPressure, v.UpDown_CFG_Support_CollectorPressure,
            v.Label_CFG_Support_CollectorPressure_Dim);
    // Indented by 10 with the label 10 shorter, so the edit keeps its column: 20 + 160 = 180, as
    // in 10 + 170.
    Page_Value_Row(g, Influence_Left + 10, row(2), name_width - 10, v.Label_CFG_InflCollPress_Small,
                   v.Edit_CFG_Influence_CollectorPressure, v.UpDown_CFG_Influence_CollectorPressure, edit_width);
    Page_Value_Row(g, Influence_Left + 10, row(3), name_width - 10, v.Label_CFG_InflCollPress_Big,
                   v.Edit_CFG_Influence_CollectorPressure_Big, v.UpDown_CFG_Influence_CollectorPressure_Big,
                   edit_width);
    Page_Value_Row(g, Influence_Left, row(4), name_width, v.Label_CFG_Influence_TempGas, v.Edit_CFG_Influence_TempGas,
                   v.UpDown_CFG_Influence_TempGas, edit_width);
    support(row(4), v.Edit_CFG_Support_TempGas, v.UpDown_CFG_Support_TempGas, v.Label_CFG_Support_TempGas_Dim);
    Page_Value_Row(g, Influence_Left, row(5), name_width, v.Label_CFG_Influence_Lambda, v.Edit_CFG_Influence_Lambda,
                   v.UpDown_CFG_Influence_Lambda, edit_width);
    support(row(5), v.Edit_CFG_Support_Lambda, v.UpDown_CFG_Support_Lambda, v.Label_CFG_Support_Lambda_Dim);
    // These two captions stand under the lambda support, at the left edges of the edit and the
    // unit. The first ends at 270 + 66 = 336, just before the second at 340.
    Page_Place(v.Label_CFG_Lean, g, support_left, row(6), 66, 17);
    Page_Place(v.Label_CFG_Rich, g, unit_left, row(6), 75, 17);
}

// Section 14: the support, then one line per engine-speed range: its bounds on
// the left, the influences below and above the support in two columns.
void Place_Collector_Pressure(QWidget* sheet, Cfg_View& v)
{
    QGroupBox* g = v.GroupBox_CFG_CollPress;
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, 250);

    Page_Value_Row(g, Influence_Left, 24, 150, v.Label_CFG_Support, v.Edit_CFG_Supp_CollPress, v.UpDown_CFG_Supp_CollPress,
                   50);
    // Placed past the support's edit, which covers 10 + 150 + 4 = 164 to 214, with 20 left between
    // them for the up-down.
    Page_Place(v.Label_CFG_Supp_CollPress_Dim, g, 234, 24, 60, Page_Row_Height);
    Page_Place(v.Label_CFG_Influence, g, 210, 50, 205, 17);
    Page_Place(v.Label_CFG_Infl_RPM, g, Influence_Left, 68, 190, 17);
    Page_Place(v.Label_CFG_Infl_Smaller, g, 210, 68, 100, 17);
    Page_Place(v.Label_CFG_Infl_Bigger, g, 315, 68, 100, 17);

    constexpr int groups_top = 86;
    constexpr int first_line = 20;
    // Two boxes of 100 with a gap of 5: x 210 to 310 and 315 to 415, under the headings placed
    // above. They end at 86 + 124 = 210, so the service row at 218 clears them.
    Page_Place(v.GroupBox_CFG_CollPress_RPM_S, g, 210, groups_top, 100, 124);
    Page_Place(v.GroupBox_CFG_CollPress_RPM_B, g, 315, groups_top, 100, 124);
    // The four arrays are read in parallel: index k is the engine-speed range, so entry k of an
    // edit array must match entry k of its up-down array. A swapped pair would put an up-down
    // beside the wrong value. The loop bound of 4 is written out and has to change with them.
    QLineEdit* s_edits[] = {v.Edit_CFG_Infl_CollPress_S0, v.Edit_CFG_Infl_CollPress_S1, v.Edit_CFG_Infl_CollPress_S2,
                            v.Edit_CFG_Infl_CollPress_S3};
    Up_Down* s_up_downs[] = {v.UpDown_CFG_Infl_CollPress_S0, v.UpDown_CFG_Infl_CollPress_S1,
                             v.UpDown_CFG_Infl_CollPress_S2, v.UpDown_CFG_Infl_CollPress_S3};
    QLineEdit* b_edits[] = {v.Edit_CFG_Infl_CollPress_B0, v.Edit_CFG_Infl_CollPress_B1, v.Edit_CFG_Infl_CollPress_B2,
                            v.Edit_CFG_Infl_CollPress_B3};
    Up_Down* b_up_downs[] = {v.UpDown_CFG_Infl_CollPress_B0, v.UpDown_CFG_Infl_CollPress_B1,
                             v.UpDown_CFG_Infl_CollPress_B2, v.UpDown_CFG_Infl_CollPress_B3};
    for (int k = 0; k < 4; ++k) {
        const int y = first_line + k * Page_Row_Pitch;
        Page_Value_Row(v.GroupBox_CFG_CollPress_RPM_S, 6, y, 0, nullptr, s_edits[k], s_up_downs[k], 60);
        Page_Value_Row(v.GroupBox_CFG_CollPress_RPM_B, 6, y, 0, nullptr, b_edits[k], b_up_downs[k], 60);
    }

    // Range 0 ends at breakpoint 1, ranges 1 and 2 lie between two, range 3
    // starts at breakpoint 3; each up-down drives the upper bound of its range.
    auto line = [](int k) { return groups_top + first_line + k * Page_Row_Pitch; };
    // The columns just fit: the lower bound covers 40 to 84, the dots 86 to 98, and the upper
    // bound starts at 100 and ends at 144, leaving room for its up-down before the influence box
    // at 210.
    constexpr int low_left = 40;
    constexpr int dots_left = 86;
    constexpr int high_left = 100;
    constexpr int bound_width = 44;
    // The first range is open downwards, so it gets an upper bound only, with no dots.
    Page_Value_Row(g, high_left - 4, line(0), 0, nullptr, v.Edit_CFG_RPM_CollPress_1R, v.UpDown_CFG_RPM_CollPress_1,
                   bound_width);
    // No up-down here: the lower bound of a range is the breakpoint that ends the range above it,
    // which is already adjusted there.
    Page_Place(v.Edit_CFG_RPM_CollPress_2L, g, low_left, line(1), bound_width, Page_Row_Height);
    Page_Place(v.Label_CFG_RPM_CollPress_1p, g, dots_left, line(1), 12, Page_Row_Height);
    Page_Value_Row(g, high_left - 4, line(1), 0, nullptr, v.Edit_CFG_RPM_CollPress_2R, v.UpDown_CFG_RPM_CollPress_2,
                   bound_width);
    Page_Place(v.Edit_CFG_RPM_CollPress_3L, g, low_left, line(2), bound_width, Page_Row_Height);
    Page_Place(v.Label_CFG_RPM_CollPress_2p, g, dots_left, line(2), 12, Page_Row_Height);
    Page_Value_Row(g, high_left - 4, line(2), 0, nullptr, v.Edit_CFG_RPM_CollPress_3R, v.UpDown_CFG_RPM_CollPress_3,
                   bound_width);
    // The last range is open upwards. This edit therefore stands in the lower-bound column,
    // without dots or an up-down, even though its name ends in R like the upper bounds.
    Page_Place(v.Edit_CFG_RPM_CollPress_4R, g, low_left, line(3), bound_width, Page_Row_Height);

    // Service display: one value for all eight influences.
    Page_Value_Row(g, Influence_Left, 218, 150, v.Label_CFG_Influence_Control, v.Edit_CFG_Infl_CollPress,
                   v.UpDown_CFG_Infl_CollPress, 50);
    Page_Place(v.Button_CFG_Infl_CollPress_Set, g, 240, 217, 90, Page_Button_Height);
}

// Section 15: differential pressure, gas temperature and lambda, each a group
// with its support and its influences below and above it.
void Place_Second_Influences(QWidget* sheet, Cfg_View& v)
{
    QGroupBox* g = v.GroupBox_CFG_Infl_Supp2;
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, 206);

    // These positions count from the inner box, while the three headings are placed on the outer
    // group and so add 6: the support heading is at 6 + 106 = 112.
    constexpr int support_left = 106;  // inside the quantity's group, which sits at x 6
    constexpr int smaller_left = 216;
    constexpr int bigger_left = 310;
    Page_Place(v.Label_CFG_Support2, g, 6 + support_left, 24, 100, 17);
    Page_Place(v.Label_CFG_Infl_Smaller2, g, 6 + smaller_left, 24, 90, 17);
    Page_Place(v.Label_CFG_Infl_Bigger2, g, 6 + bigger_left, 24, 99, 17);

    // Builds one boxed line. The tops passed in are 54 apart, made of a box height of 48 and a gap
    // of 6: 44, 98 and 152. The last box ends at 200, 6 above the group's lower edge at 206.
    auto quantity = [&](QGroupBox* box, int top, QLineEdit* support, Up_Down* support_up_down, QLabel* unit,
                        QLineEdit* smaller, Up_Down* smaller_up_down, QLineEdit* bigger, Up_Down* bigger_up_down) {
        Page_Place(box, g, 6, top, 413, 48);
        Page_Value_Row(box, support_left - 4, 20, 0, nullptr, support, support_up_down, 50);
        Page_Place(unit, box, support_left + 68, 20, 36, Page_Row_Height);
        Page_Value_Row(box, smaller_left - 4, 20, 0, nullptr, smaller, smaller_up_down, 56);
        // Only the edit is tested, so a caller must pass both the edit and its up-down, or null
        // for both, as lambda does.
        if (bigger)
            Page_Value_Row(box, bigger_left - 4, 20, 0, nullptr, bigger, bigger_up_down, 56);
    };
    quantity(v.GroupBox_CFG_DiffPress, 44, v.Edit_CFG_Supp_DiffPress, v.UpDown_CFG_Supp_DiffPress,
             v.Label_CFG_Supp_DiffPress_Dim, v.Edit_CFG_Infl_DiffPress_S, v.UpDown_CFG_Infl_DiffPress_S,
             v.Edit_CFG_Infl_DiffPress_B, v.UpDown_CFG_Infl_DiffPress_B);
    quantity(v.GroupBox_CFG_TempGas, 98, v.Edit_CFG_Supp_TempGas, v.UpDown_CFG_Supp_TempGas,
             v.Label_CFG_Supp_TempGas_Dim, v.Edit_CFG_Infl_TempGas_S, v.UpDown_CFG_Infl_TempGas_S,
             v.Edit_CFG_Infl_TempGas_B, v.UpDown_CFG_Infl_TempGas_B);
    // Lambda has one influence.
    quantity(v.GroupBox_CFG_Lambda, 152, v.Edit_CFG_Supp_Lambda, v.UpDown_CFG_Supp_Lambda,
             v.Label_CFG_Supp_Lambda_Dim, v.Edit_CFG_Infl_Lambda, v.UpDown_CFG_Infl_Lambda, nullptr, nullptr);
}

void Setup_Influences(Cfg_View& v)
{
    Page_Up_Down(v.UpDown_CFG_Influence_DifferentPressure, 0, 100, 5);
    Page_Up_Down(v.UpDown_CFG_Support_DifferentPressure, 1, 25, 1);
    // Of the influences in this section, only this one can go negative. From -95 in steps of 5 it
    // passes through 0 on the 19th step and ends at 95.
    Page_Up_Down(v.UpDown_CFG_Influence_CollectorPressure, -95, 95, 5);
    Page_Up_Down(v.UpDown_CFG_Influence_CollectorPressure_Big, 0, 100, 5);
    Page_Up_Down(v.UpDown_CFG_Support_CollectorPressure, 1, 25, 1);
    Page_Up_Down(v.UpDown_CFG_Influence_TempGas, 0, 100, 5);
    // The temperature support hands over its edit box as well; the other calls in this helper do
    // not.
    Page_Up_Down(v.UpDown_CFG_Support_TempGas, 10, 150, 1, v.Edit_CFG_Support_TempGas);
    Page_Up_Down(v.UpDown_CFG_Influence_Lambda, 0, 50, 1);
    Page_Up_Down(v.UpDown_CFG_Support_Lambda, 10, 500, 5);
}

void Setup_Collector_Pressure(Cfg_View& v)
{
    // Order does not matter in this array, unlike those used for placing, because all eight get
    // the same limits.
    Up_Down* by_range[] = {v.UpDown_CFG_Infl_CollPress_S0, v.UpDown_CFG_Infl_CollPress_S1,
                           v.UpDown_CFG_Infl_CollPress_S2, v.UpDown_CFG_Infl_CollPress_S3,
                           v.UpDown_CFG_Infl_CollPress_B0, v.UpDown_CFG_Infl_CollPress_B1,
                           v.UpDown_CFG_Infl_CollPress_B2, v.UpDown_CFG_Infl_CollPress_B3};
    for (Up_Down* up_down : by_range)
        Page_Up_Down(up_down, -95, 95, 5);
    // The support runs to 250 here but only to 25 in section 13, so a position such as 100 is
    // valid in this section and out of range in the other.
    Page_Up_Down(v.UpDown_CFG_Supp_CollPress, 1, 250, 1);
    // The three breakpoints have limits offset by one step of 100. Wherever one stands, the next
    // can still be set higher: at 7800 for the first, 7900 remains for the second and 8000 for the
    // third.
    Page_Up_Down(v.UpDown_CFG_RPM_CollPress_1, 700, 7800, 100, v.Edit_CFG_RPM_CollPress_1R);
    Page_Up_Down(v.UpDown_CFG_RPM_CollPress_2, 800, 7900, 100, v.Edit_CFG_RPM_CollPress_2R);
    Page_Up_Down(v.UpDown_CFG_RPM_CollPress_3, 900, 8000, 100, v.Edit_CFG_RPM_CollPress_3R);
    // The same limits as the eight single influences, so a common value chosen here fits each of
    // them.
    Page_Up_Down(v.UpDown_CFG_Infl_CollPress, -95, 95, 5);
}

void Setup_Second_Influences(Cfg_View& v)
{
    Page_Up_Down(v.UpDown_CFG_Supp_DiffPress, 1, 250, 1);
    Page_Up_Down(v.UpDown_CFG_Infl_DiffPress_S, -95, 95, 5);
    Page_Up_Down(v.UpDown_CFG_Infl_DiffPress_B, -95, 95, 5);
    Page_Up_Down(v.UpDown_CFG_Supp_TempGas, 1, 155, 1, v.Edit_CFG_Supp_TempGas);
    Page_Up_Down(v.UpDown_CFG_Infl_TempGas_S, -95, 95, 5);
    Page_Up_Down(v.UpDown_CFG_Infl_TempGas_B, -95, 95, 5);
    // Counting up from 10 by 5, the last full step is 2045, one short of the top.
    Page_Up_Down(v.UpDown_CFG_Supp_Lambda, 10, 2046, 5);
    // No negative side here, unlike the pressure and gas temperature influences above, which span
    // -95 to 95.
    Page_Up_Down(v.UpDown_CFG_Infl_Lambda, 0, 95, 5);
}

}  // namespace

// The three helpers handle separate sets of up-downs, so their order is free. They set limits and
// steps only, without choosing a starting position.
void Cfg_Setup_Influences(Cfg_View& v)
{
    Setup_Influences(v);
    Setup_Collector_Pressure(v);
    Setup_Second_Influences(v);
}

// All three groups are placed whichever family is in use; this function makes no choice between
// them.
void Cfg_Place_Influences(QWidget* sheet, Cfg_View& v)
{
    Place_Influences(sheet, v);
    Place_Collector_Pressure(sheet, v);
    Place_Second_Influences(sheet, v);
}
