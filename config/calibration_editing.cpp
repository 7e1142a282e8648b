#include "config/calibration_editing.h"

#include <QLocale>
#include <QString>
#include <Qt>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "config/acb_state.h"
#include "config/calibration_chart.h"
#include "config/calibration_curve_rules.h"
#include "record/calibration_curve.h"
#include "config/calibration_geometry.h"
#include "config/curve_transmit_wait.h"
#include "link/firmware_versions.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "platform/state_reset.h"

namespace {

// The cursor the chart shows now, so that leaving a point redraws once.
CLB_Cursor Cursor_Now = CLB_Cursor::Default;

std::int32_t& Gas(int i)
{
    return CLB_Gas_Point[static_cast<std::size_t>(i)];
}

std::int32_t& Petrol(int i)
{
    return CLB_Petrol_Point[static_cast<std::size_t>(i)];
}

bool In_Gas_Range(std::int64_t v)
{
    return v >= 0 && v <= CLB_Gas_Range_Max;
}

// Milliseconds of a time to the 10 µs a pixel can tell, written as the
// selected point's edits write theirs: "4.70" beside "4.70", never "4.7".
QString Ms(std::int32_t us)
{
    return QLocale().toString((us / 10) / 100.0, 'f', 2);
}

void Show_Position(std::int32_t petrol, std::int32_t gas)
{
    if (Calibration_Chart_View* view = CLB_Chart_View())
        view->Show_Cursor_Position(Ms(petrol), Ms(gas));
}

// With the idle lock the idle point and, where the firmware marks it, the
// point before it stay where automatic calibration put them.
bool Idle_Locked(int i)
{
    return CLB_Page().Idle_Lock && CLB_Idle_Point > 0 && (i == CLB_Idle_Point || (Idle_Point_Supported && i + 1 == CLB_Idle_Point));
}

void Set_Cursor(CLB_Cursor cursor)
{
    Cursor_Now = cursor;
    if (Calibration_Chart_View* view = CLB_Chart_View())
        view->Set_Cursor(cursor);
}

// Moves the anchor toward the position by the whole steps that fit.
std::int32_t Snap(std::int32_t anchor, std::int32_t position)
{
    const std::int32_t steps = std::abs(position - anchor) / CLB_Drag_Step * CLB_Drag_Step;
    return position >= anchor ? anchor + steps : anchor - steps;
}

// A segment move over first..last with a valid pivot and dragged end.
bool Segment_Valid(int pivot, int dragged, int last, int first)
{
    const int top = CLB_Last_Index();
    return pivot >= 0 && pivot <= top && dragged >= 0 && dragged <= top && first >= 0 && last <= top && first <= last;
}

void Drag_Point_0(std::int32_t target)
{
    // The curve's bounds: from 2.05 its lowest and highest point, before
    // that its ends (the gas times rise).
    std::int32_t low = Gas(0), high = Gas(CLB_Last_Index());
    if (CLB_Free_Curve()) {
        const auto [l, h] = std::minmax_element(CLB_Gas_Point.begin(), CLB_Gas_Point.begin() + CLB_Last_Index() + 1);
        low = *l;
        high = *h;
    }
    const std::int64_t d = static_cast<std::int64_t>(target) - Gas(0);
    if (!In_Gas_Range(high + d) || !In_Gas_Range(low + d))
        return;
    if (!CLB_Page().Idle_Lock) {
        if (CLB_Knik_Point == 0) {
            CLB_Shift_Gas_Points(static_cast<std::int32_t>(d));
            return;
        }
        CLB_Move_Segment(target, CLB_Knik_Point, 0, CLB_Knik_Point - 1, 0);
        return;
    }
    const int idle = CLB_Idle_Point;
    if (CLB_Knik_Point != 0 && CLB_Knik_Point < idle)
        return;  // the break point lies before the idle point: nothing may move
    // An idle point of 0 (or 1 with the point before it locked) leaves no
    // segment before it: nothing moves (Segment_Valid refuses it).
    if (CLB_Knik_Point == 0 && Idle_Point_Supported)
        CLB_Move_Segment(target, idle - 1, 0, idle - 2, 0);
    else
        CLB_Move_Segment(target, idle, 0, idle - 1, 0);
}

void Drag_Last_Point(std::int32_t target)
{
    const int last = CLB_Last_Index();
    if (CLB_Page().Idle_Lock && CLB_Idle_Point >= CLB_Knik_Point)
        CLB_Move_Segment(target, CLB_Idle_Point, last, last, CLB_Idle_Point + 1);
    else
        CLB_Move_Segment(target, CLB_Knik_Point, last, last, CLB_Knik_Point + 1);
}

void Drag_Inner_Point(int i, std::int32_t target_petrol, std::int32_t target_gas)
{
    if (target_petrol < Petrol(i - 1) + 1 || target_petrol > Petrol(i + 1) - 1)
        return;
    if (!CLB_Free_Curve() && (target_gas < Gas(i - 1) + 1 || target_gas > Gas(i + 1) - 1))
        return;
    Gas(i) = target_gas;
    Petrol(i) = target_petrol;
}

}  // namespace

void CLB_Select_Point(std::int32_t petrol, std::int32_t gas)
{
    CLB_Selected_Point = -1;
    const std::int32_t tol_petrol = CLB_Plot_Width > 0 ? CLB_Select_Pixels * CLB_Petrol_Range / CLB_Plot_Width : 0;
    const std::int32_t tol_gas = CLB_Plot_Height > 0 ? CLB_Select_Pixels * CLB_Gas_Range / CLB_Plot_Height : 0;
    int found = -1;
    for (int i = 0; i <= CLB_Last_Index(); ++i) {
        if (std::abs(Petrol(i) - petrol) <= tol_petrol && std::abs(Gas(i) - gas) <= tol_gas) {
            found = i;
            break;
        }
    }
    Calibration_Chart_View* view = CLB_Chart_View();
    if (found < 0) {
        if (view)
            view->Show_No_Point();
        if (Cursor_Now != CLB_Cursor::Default)
            CLB_Draw();
        Set_Cursor(CLB_Cursor::Default);
        if (view)
            view->Show_Hint(QString());
        return;
    }
    CLB_Drag_Petrol = Petrol(found);
    CLB_Drag_Gas = Gas(found);
    if (view)
        view->Show_Point(found, Petrol(found), Gas(found));
    if (Idle_Locked(found))
        return;
    CLB_Selected_Point = found;
    Set_Cursor(found == 0 ? CLB_Cursor::Size_Vertical
                          : found == CLB_Last_Index() ? CLB_Cursor::Split_Horizontal : CLB_Cursor::Size_All);
    CLB_Draw();
    if (view)
        view->Show_Hint(QString::number(found) + QStringLiteral(" point"));
}

void CLB_Drag_Point(std::int32_t petrol, std::int32_t gas)
{
    if (petrol < 0 || petrol > CLB_Petrol_Range || gas < 0 || gas > CLB_Gas_Range)
        return;
    Show_Position(petrol, gas);
    const int s = CLB_Selected_Point;
    if (!CLB_Left_Down || s < 0 || s > CLB_Last_Index()) {
        CLB_Select_Point(petrol, gas);
    } else if (!ACB_Running &&
               (std::abs(petrol - CLB_Drag_Petrol) >= CLB_Drag_Step || std::abs(gas - CLB_Drag_Gas) >= CLB_Drag_Step)) {
        // A calibration run works on the curve until its release: no key
        // (the page is locked, its keys are not) and no drag moves a point of it.
        CLB_Drag_Petrol = Snap(CLB_Drag_Petrol, petrol);
        CLB_Drag_Gas = Snap(CLB_Drag_Gas, gas);
        Show_Position(CLB_Drag_Petrol, CLB_Drag_Gas);
        const auto petrol_before = CLB_Petrol_Point;
        const auto gas_before = CLB_Gas_Point;
        std::copy(CLB_Gas_Point_Grab.begin(), CLB_Gas_Point_Grab.end(), CLB_Gas_Point.begin());
        if (s == 0)
            Drag_Point_0(CLB_Drag_Gas);
        else if (s == CLB_Last_Index())
            Drag_Last_Point(CLB_Drag_Gas);
        else
            Drag_Inner_Point(s, CLB_Drag_Petrol, CLB_Drag_Gas);
        if (CLB_Petrol_Point != petrol_before || CLB_Gas_Point != gas_before)
            CLB_Curve_Edited();
        CLB_Gas_Point_Grab = CLB_Gas_Point;
        CLB_Draw();
    }
    // The right button (or 'P') on a point pins it; see CLB_Key_Select_Point.
    if (CLB_Right_Down && CLB_Selected_Point >= 0) {
        CLB_Knik_Mode = true;
        CLB_Key_Select_Point(CLB_Selected_Point);
    }
}

void CLB_Move_Segment(std::int32_t target, int pivot, int dragged, int last, int first)
{
    if (!Segment_Valid(pivot, dragged, last, first))
        return;
    const std::int32_t g_pivot = Gas(pivot);
    const bool free = CLB_Free_Curve();
    if (!free) {
        // The dragged end stays on its side of the pivot.
        if (pivot > dragged && g_pivot < target)
            return;
        if (pivot < dragged && g_pivot > target)
            return;
    }
    const bool end_zero = dragged == 0;
    const std::int32_t spread = end_zero ? g_pivot - Gas(0) : Gas(dragged) - g_pivot;
    if (spread != 0) {
        // Scaled: every point keeps its share of the rise from the pivot.
        const double r = static_cast<double>(g_pivot - target) / (g_pivot - Gas(dragged));
        for (int i = first; i <= last; ++i) {
            const double v = std::round((g_pivot - Gas(i)) * r);  // half away from zero
            const double value = g_pivot - v;
            if (In_Gas_Range(static_cast<std::int64_t>(value)) && value == std::trunc(value))
                Gas(i) = static_cast<std::int32_t>(value);
        }
        return;
    }
    // Pivot and dragged end at the same gas time: the segment is laid on a
    // straight line. Petrol times that do not rise give no line: nothing moves.
    if (end_zero) {
        if (Petrol(pivot) <= 0)
            return;
        const double r = static_cast<double>(g_pivot - target) / Petrol(pivot);
        for (int i = first; i <= last; ++i) {
            const std::int64_t value =
                i == 0 ? target : static_cast<std::int64_t>(target) + static_cast<std::int64_t>(Petrol(i) * r + 0.5);
            if (In_Gas_Range(value))
                Gas(i) = static_cast<std::int32_t>(value);
        }
        return;
    }
    const std::int32_t run = Petrol(dragged) - Petrol(pivot);
    if (run <= 0)
        return;
    const double r = static_cast<double>(target - g_pivot) / run;
    for (int i = first; i <= last; ++i) {
        const std::int64_t value =
            static_cast<std::int64_t>(g_pivot) + static_cast<std::int64_t>((Petrol(i) - Petrol(pivot)) * r + 0.5);
        if (In_Gas_Range(value))
            Gas(i) = static_cast<std::int32_t>(value);
    }
}

void CLB_Key_Select_Point(int key)
{
    Calibration_Chart_View* view = CLB_Chart_View();
    if (!view || !view->Page_Shown())
        return;
    view->Focus_Edit_X();
    const int last = CLB_Last_Index();
    const int n = key - '0';
    if (n >= 0 && n <= last) {
        if (n == CLB_Selected_Point) {
            CLB_Selected_Point = -1;
            CLB_Key_Selected = false;
            CLB_Left_Down = false;
            view->Focus_Sheet();
            CLB_Draw();
        } else {
            CLB_Selected_Point = n;
            if (!CLB_Knik_Mode)
                CLB_Key_Selected = true;
        }
    }
    if (CLB_Knik_Mode) {
        const int s = CLB_Selected_Point;
        if (s >= 1 && s <= last - 1) {
            if (s != CLB_Knik_Point && CLB_Right_Down && !CLB_Left_Down)
                CLB_Knik_Point = s;
            else if (s == CLB_Knik_Point && CLB_Left_Down)
                CLB_Knik_Mode = false;
        }
        if (!CLB_Knik_Mode) {
            CLB_Knik_Armed = false;
            CLB_Knik_Point = 0;
        } else {
            CLB_Knik_Armed = true;
        }
        CLB_Selected_Point = -1;
        CLB_Left_Down = false;
        CLB_Right_Down = false;
        CLB_Knik_Mode = false;
        CLB_Draw();
    }
    CLB_Gas_Point_Grab = CLB_Gas_Point;
    if (CLB_Selected_Point >= 0)
        CLB_Select_Point(Petrol(CLB_Selected_Point), Gas(CLB_Selected_Point));
}

void CLB_Key_Move_Point(int qt_key)
{
    Calibration_Chart_View* view = CLB_Chart_View();
    const int s = CLB_Selected_Point;
    if (!view || !view->Page_Shown() || !CLB_Key_Selected || s < 0 || s > CLB_Last_Index())
        return;
    const bool end = s == 0 || s == CLB_Last_Index();
    std::int32_t dx = 0, dy = 0;
    switch (qt_key) {
    case Qt::Key_Left: dx = end ? 0 : -CLB_Drag_Step; break;
    case Qt::Key_Right: dx = end ? 0 : CLB_Drag_Step; break;
    case Qt::Key_Up: dy = CLB_Drag_Step; break;
    case Qt::Key_Down: dy = -CLB_Drag_Step; break;
    default: return;
    }
    if (dx == 0 && dy == 0)
        return;
    CLB_Left_Down = true;
    CLB_Drag_Point(Petrol(s) + dx, Gas(s) + dy);
}

void CLB_Key_Escape()
{
    CLB_Selected_Point = -1;
    CLB_Left_Down = false;
    CLB_Key_Selected = false;
    if (Calibration_Chart_View* view = CLB_Chart_View())
        view->Focus_Sheet();
    CLB_Draw();
}

void CLB_Knik_P(bool pressed)
{
    CLB_Knik_Mode = pressed;
    if (!pressed)
        return;
    CLB_Right_Down = true;
    CLB_Left_Down = false;
}

void CLB_Knik_O()
{
    if (!CLB_Knik_Armed)
        return;
    CLB_Knik_Mode = true;
    CLB_Left_Down = true;
    CLB_Right_Down = false;
}

void CLB_Mouse_Move(int x, int y)
{
    const int px = x - CLB_Margin_X, py = y - CLB_Margin_Y;
    std::int32_t petrol = CLB_Petrol_Of_X(px), gas = CLB_Gas_Of_Y(py);
    // A pixel spans up to 100 µs: a cursor still on the dragged point's own
    // pixel stands for the point's time, so a click without movement moves nothing.
    if (CLB_Left_Down && CLB_Selected_Point >= 0) {
        if (px == CLB_X_Of_Petrol(CLB_Drag_Petrol))
            petrol = CLB_Drag_Petrol;
        if (py == CLB_Y_Of_Gas(CLB_Drag_Gas))
            gas = CLB_Drag_Gas;
    }
    CLB_Drag_Point(petrol, gas);
}

void CLB_Chart_Closed()
{
    CLB_Selected_Point = -1;
    CLB_Left_Down = false;
    CLB_Right_Down = false;
    CLB_Key_Selected = false;
    CLB_Knik_Mode = false;
    if (Calibration_Chart_View* view = CLB_Chart_View())
        view->Show_Point_Cleared();
    Set_Cursor(CLB_Cursor::Default);
    // The diagram's step that may wait would now write what the ECU holds.
    if (CLB_Curve_Give_Back())
        Curve_Transmit_Reset();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/calibration_editing", Unit,
    Cursor_Now);
