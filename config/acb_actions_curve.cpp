// The curve side of the step actions: comparison of the phases, the
// corrections by ratio, by shift and by offset, the best and the start curve,
// the idle point and the re-spacing around it. Every curve the run sends is
// checked first; a correction whose result could not be sent is refused.

#include "config/acb_actions.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "config/acb_actions_steps.h"
#include "config/acb_page_view.h"
#include "config/calibration_chart.h"
#include "config/acb_adjust.h"
#include "config/calibration_curve_rules.h"
#include "config/calibration_transmit.h"
#include "config/give_back.h"
#include "record/configuration_record.h"
#include "record/type_tables.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "link/calc_unit.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/param_neighbours.h"
#include "platform/state_reset.h"

namespace {

// Below this top gas point a scaled curve is too flat to be a gas curve.
constexpr std::int32_t Scale_Top_Min = 12000;
// ACB_Shift_Count carries a sign: up counts +1, down counts -1. The corrections refuse a shift
// past 5 either way, so the net shift of a run stays within 2500 us.
constexpr std::int32_t Shift_Step = 500;
constexpr int Shift_Limit = 5;
// The re-spacing of the idle points ends long before this; a curve that keeps
// it going is left as it was.
constexpr int Respace_Rounds_Max = 1000;

// Set by ACB_Samples_Usable when a phase gave nothing to compare, and kept through later good
// samples until a curve start or ACB_Samples_Missing_Clear. While it is set, the two actions that
// take the best curve fail the run instead.
bool Samples_Missing = false;

// A range that is not set (0 or less) counts as CLB_Gas_Range_Max, so the limit does not collapse
// to zero and refuse every curve.
std::int32_t Gas_Top()
{
    return CLB_Gas_Range > 0 ? std::min(CLB_Gas_Range, CLB_Gas_Range_Max) : CLB_Gas_Range_Max;
}

struct Averages {
    std::int32_t Petrol = 0;
    std::int32_t Gas = 0;
};

// Whole-number means, the fraction dropped. An empty phase gives 0, so a caller that divides by
// the petrol mean must ask ACB_Samples_Usable first.
Averages Phase_Averages()
{
    Averages a;
    a.Petrol = ACB_Petrol_Count > 0 ? ACB_Petrol_Sum / ACB_Petrol_Count : 0;
    a.Gas = ACB_Gas_Count > 0 ? ACB_Gas_Sum / ACB_Gas_Count : 0;
    return a;
}

// Without settings, or for a step past the end of the table, the range is 0: only equal averages
// match.
int Compare_Range()
{
    if (!Settings || ACB_Step >= Settings->ACB_Compar_Step.size())
        return 0;
    return Settings->ACB_Compar_Step[ACB_Step];
}

// g[1..N] turned around g[0] by r; false when a point would not be a number.
bool Scaled(ACB_Points& g, double r)
{
    if (!std::isfinite(r))
        return false;
    const int n = ACB_Last_Index();
    ACB_Points out = g;
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Only the distance from point 0 is scaled. With g[0] = 1000, a point at 11000 and r =
        // 1.1, the distance 10000 becomes 11000 and the point lands near 12000.
        const double v = r * (static_cast<double>(g[k]) - g[0]) + 0.5;
        // A finite r can still give a product too large for an int. The 1e9 bound keeps both the
        // conversion and the addition of g[0] in range.
        if (!std::isfinite(v) || std::abs(v) > 1e9)
            return false;
        const std::int32_t p = g[0] + Float_To_Int(v);
        // No point ends below point 0: a negative or shrinking result is held at g[0], which makes
        // a flat stretch and not a falling one.
        out[k] = p <= g[0] ? g[0] : p;
    }
    g = out;
    return true;
}

// Takes one pause, one sampling time and the 500 ms transfer wait off the progress, since an
// accepted correction has to be measured again. Stops at 0.
void Rewind_Gauge()
{
    ACB_Page_View& v = ACB_View();
    const int progress = v.Gauge_Progress() - (ACB_Step_Pause_Ticks + ACB_Step_Stabil_Ticks) - ACB_Ticks_500ms;
    v.Gauge(std::max(progress, 0), v.Gauge_Maximum());
}

// The current curve rescaled to the best top point and shifted by one step.
bool Rescale_And_Shift(int direction)
{
    const int n = ACB_Last_Index();
    // Works on a copy, so a refusal leaves the curve, the shift count and the previous curve
    // untouched. As the scaling turns around g[0], the top comes only near the best one: g[0] =
    // 1000, top 20000 and best 19000 give r = 0.95 and a top near 19050, then 500 is added or
    // taken off.
    ACB_Points g = CLB_Gas_Point;
    const auto top = static_cast<std::size_t>(n);
    if (g[top] == 0 || !Scaled(g, static_cast<double>(ACB_Best_Last_Gas) / g[top]))
        return false;
    for (int i = 0; i <= n; ++i)
        g[static_cast<std::size_t>(i)] += direction * Shift_Step;
    if (!ACB_Curve_Sendable(CLB_Petrol_Point, g))
        return false;
    CLB_Gas_Point = g;
    ACB_Shift_Count = static_cast<std::int8_t>(ACB_Shift_Count + direction);
    // The shifted curve itself becomes the previous one, replacing what ACB_Correct_Calibration
    // stored just before; ACB_Take_Optimum builds on it.
    ACB_Prev_Gas_Point = g;
    Rewind_Gauge();
    return true;
}

// Point i needs a neighbour on each side, which the callers must see to. Its petrol time has to be
// in place first, as the gas time follows from it: petrol 4000, 5000, 8000 with gas 6000 and 10000
// at the ends gives slope 1 and gas 7000.
bool Reinterpolated(ACB_Points& p, ACB_Points& g, int i)
{
    const auto k = static_cast<std::size_t>(i);
    const std::int32_t span = p[k + 1] - p[k - 1];
    if (span == 0)
        return false;
    const double q = static_cast<double>(g[k + 1] - g[k - 1]) / span;
    g[k] = Float_To_Int(static_cast<double>(p[k] - p[k - 1]) * q) + g[k - 1];
    return true;
}

// The idle operating point of the last compute; the idle check fills it.
bool Idle_Computed = false;

void Compute_Idle_Point()
{
    // Cleared first, so an early return cannot pass off the idle values of an earlier compute as
    // new ones.
    Idle_Computed = false;
    const std::int32_t x0 = ACB_Gas_Average;
    const int n = ACB_Last_Index();
    const ACB_Points& p = CLB_Petrol_Point;
    const ACB_Points& g = CLB_Gas_Point;
    if (Idle_Point_Supported) {
        // A flat stretch between points 1 and 2 has no slope to follow.
        if (n < 2 || p[2] == p[1])
            return;
        // The line through points 1 and 2 is followed to x0, also beyond either of them. Only the
        // idle values are set here; the curve keeps its points.
        const double slope = static_cast<double>(g[2] - g[1]) / (p[2] - p[1]);
        CLB_Idle_Point = 2;
        ACB_Idle_Petrol = x0;
        ACB_Idle_Gas = Float_To_Int((static_cast<double>(x0) - p[2]) * slope + 0.5) + g[2];
        Idle_Computed = true;
        return;
    }
    // Takes the last of points 0 to 4 below x0 as the start of the segment. If none lies below,
    // the idle point already set is used, which is why it is checked afterwards.
    int k = CLB_Idle_Point;
    for (int j = 0; j <= 4; ++j)
        if (p[static_cast<std::size_t>(j)] < x0)
            k = j;
    if (k < 0 || k + 1 > n || k > 4)
        return;  // an idle point from elsewhere with no segment after it
    const auto a = static_cast<std::size_t>(k);
    const std::int32_t dp = p[a + 1] - p[a];
    const double slope = dp != 0 ? static_cast<double>(g[a + 1] - g[a]) / dp : 1.0;
    // An x0 at or past the end of the segment is pulled back to 50 before it, because petrol times
    // must rise strictly: with the end at 9000 and x0 = 9500 the idle point sits at 8950.
    const std::int32_t petrol = p[a + 1] > x0 ? x0 : p[a + 1] - 50;
    std::int32_t gas = Float_To_Int(static_cast<double>(petrol - p[a]) * slope + 0.5) + g[a];
    // Index 0 stands for no idle point where the page's tick is set, so a segment starting at
    // point 0 puts the idle point on point 1.
    const int idle = k == 0 ? 1 : k;
    const auto i = static_cast<std::size_t>(idle);
    // Holding the gas time between both neighbours keeps the idle point from making a peak or a
    // dip in a rising curve.
    if (gas < g[i - 1])
        gas = g[i - 1];
    if (gas > g[i + 1])
        gas = g[i + 1];
    CLB_Idle_Point = static_cast<std::uint8_t>(idle);
    ACB_Idle_Petrol = petrol;
    ACB_Idle_Gas = gas;
    Idle_Computed = true;
}

// Sends the curve as it stands, or stops the run when it may not be sent.
void Send_Curve()
{
    // The last check before the ECU. A refused curve stops the run and leaves ACB_ECU_Changed as
    // it was, since nothing went out.
    if (!ACB_Curve_Sendable(CLB_Petrol_Point, CLB_Gas_Point)) {
        ACB_Fail_Run(ACB_Failed_Text());
        return;
    }
    CLB_Draw();
    CLB_Transmit();
    ACB_ECU_Changed |= ACB_ECU_Curve;
    ACB_ECU_Restoring = 0;
    ACB_Animate_Show();
    ACB_Wait_For_Transfer();
}

void Start_Curve(bool scale)
{
    ACB_Step = 0;
    ACB_Shift_Count = 0;
    Samples_Missing = false;
    const auto n = static_cast<std::size_t>(ACB_Last_Index());
    // Without this setting the run starts from the curve already in the record. The default top is
    // multiplied by 1000 to match the points: 18 against a top of 20000 gives r = 0.9. If that
    // scaling is refused, the default points stay unscaled.
    if (Settings && Settings->ACB_Default_CLB) {
        CLB_Default_Points();
        if (scale && CLB_Gas_Point[n] != 0)
            CLB_Scale_Points(ACB_Default_Last_Gas * 1000.0 / CLB_Gas_Point[n]);
    }
    // The best curve of the offset run starts as the curve sent now, never
    // one left from an earlier run.
    ACB_Prev_Gas_Point = CLB_Gas_Point;
    ACB_Best_Last_Gas = CLB_Gas_Point[n];
    // Live answers are left out of the sums while the new curve is on its way; a sample action
    // lifts the pause.
    ACB_Pause = 1;
    ACB_Show_Prompt(Lang_Text(QStringLiteral("ACB_Prompt_Wait")) + QLatin1Char(' ')
                + Lang_Text(QStringLiteral("ACB_Prompt_CLB_Transmitt")));
    Send_Curve();
}

void Fail_For_Samples()
{
    ACB_Fail_Run(Lang_Text(QStringLiteral("ACB_Prompt_Failed")) + QLatin1Char(' ')
                 + Lang_Text(QStringLiteral("ACB_Prompt_Not_Petrol")));
}

}  // namespace

// Clamped so that the result is a valid index into the point arrays whatever CLB_Last_Point holds.
int ACB_Last_Index()
{
    return std::clamp<int>(CLB_Last_Point, 0, CLB_Points_Max - 1);
}

// More than a query: a failure is remembered in Samples_Missing. The petrol mean must be above 0
// because the correction divides by it; a gas mean of 0 is accepted.
bool ACB_Samples_Usable()
{
    const Averages a = Phase_Averages();
    const bool usable = ACB_Petrol_Count > 0 && ACB_Gas_Count > 0 && a.Petrol > 0;
    if (!usable)
        Samples_Missing = true;
    return usable;
}

void ACB_Samples_Missing_Clear()
{
    Samples_Missing = false;
}

// Equal averages, two empty phases among them, give the "Min" advice.
QString ACB_Failed_Text()
{
    const Averages a = Phase_Averages();
    return Lang_Text(QStringLiteral("ACB_Prompt_Failed")) + QLatin1Char(' ')
           + Lang_Text(a.Gas > a.Petrol ? QStringLiteral("ACB_Prompt_Recommend_Max")
                                        : QStringLiteral("ACB_Prompt_Recommend_Min"));
}

// Gas times need not rise, only petrol times. Points after the last one are not looked at.
bool ACB_Curve_Sendable(const ACB_Points& petrol, const ACB_Points& gas)
{
    const int n = ACB_Last_Index();
    const std::int32_t gas_top = Gas_Top();
    const std::int32_t petrol_top = CLB_Petrol_Range > 0 ? CLB_Petrol_Range : CLB_Petrol_Range_Nine;
    for (int i = 0; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (gas[k] < 0 || gas[k] > gas_top || petrol[k] < 0 || petrol[k] > petrol_top)
            return false;
        if (i > 0 && petrol[k] <= petrol[k - 1])
            return false;
    }
    return true;
}

bool CLB_Scale_Points(double r)
{
    ACB_Points g = CLB_Gas_Point;
    if (!Scaled(g, r) || !ACB_Curve_Sendable(CLB_Petrol_Point, g))
        return false;
    CLB_Gas_Point = g;
    return true;
}

// The end points are refused, as they lack a neighbour on one side.
bool CLB_Reinterpolate_Point(int i)
{
    if (i < 1 || i >= ACB_Last_Index())
        return false;
    return Reinterpolated(CLB_Petrol_Point, CLB_Gas_Point, i);
}

// Missing samples also give false, so the negated condition 201 holds for them. ACB_Gas_Average
// changes only on a match; the idle compute and the re-spacing use it as their operating point.
bool ACB_Compare_Samples()
{
    if (!ACB_Samples_Usable())
        return false;
    const Averages a = Phase_Averages();
    if (std::abs(a.Petrol - a.Gas) > Compare_Range())
        return false;
    ACB_Gas_Average = a.Gas;
    return true;
}

bool ACB_Correct_Calibration()
{
    // Set on entry and not cleared by a successful correction; action 53 clears it.
    // ACB_Idle_Finish refuses to finish while it is set.
    ACB_Correction_Failed = 1;
    if (!ACB_Samples_Usable())
        return false;
    const Averages a = Phase_Averages();
    const int n = ACB_Last_Index();
    ACB_Points& g = CLB_Gas_Point;
    const auto top = static_cast<std::size_t>(n);
    const std::int32_t d = std::abs(a.Petrol - a.Gas);
    // The difference belongs to the curve as it was measured, so its top must be noted before the
    // correction below changes it.
    if (d < ACB_Best_Diff) {
        ACB_Best_Diff = d;
        ACB_Gas_Average = a.Gas;
        ACB_Best_Last_Gas = g[top];
    }
    ACB_Prev_Gas_Point = g;
    // Gas above petrol raises the curve. Averages of 5500 and 5000 give r = 1.1; with g[0] = 1000
    // and a top of 16000 the new top is foreseen at about 17500, and that forecast chooses between
    // scaling and shifting.
    const double r = static_cast<double>(a.Gas) / a.Petrol;
    const double last = (static_cast<double>(g[top]) - g[0]) * r + 0.5 + g[0];
    if (last <= Gas_Top() && last > Scale_Top_Min && last > g[0] + 10.0) {
        if (!CLB_Scale_Points(r))
            return false;
        Rewind_Gauge();
        return true;
    }
    // Scaling would pass the gas limit, so the curve goes back near its best height and moves up
    // one step instead.
    if (last > Gas_Top()) {
        if (ACB_Shift_Count >= Shift_Limit)
            return false;
        return Rescale_And_Shift(+1);
    }
    // Here the scaled curve would be too low or too flat. A downward step also needs point 0 to be
    // at least 500, or it would turn negative.
    if (ACB_Shift_Count <= -Shift_Limit || g[0] - Shift_Step < 0)
        return false;
    return Rescale_And_Shift(-1);
}

bool ACB_Offset_Correct()
{
    ACB_Correction_Failed = 1;
    if (!ACB_Samples_Usable())
        return false;
    const Averages av = Phase_Averages();
    // The signed difference is added to every point: gas 5300 against petrol 5000 lifts the whole
    // curve by 300.
    const std::int32_t a = av.Gas - av.Petrol;
    const int n = ACB_Last_Index();
    ACB_Points g = CLB_Gas_Point;
    const auto top = static_cast<std::size_t>(n);
    // The lower bound on the top is tested only here; ACB_Curve_Sendable would let a curve that
    // low pass.
    if (g[top] + a > Gas_Top() || g[top] + a < Scale_Top_Min || g[0] + a > Gas_Top() || g[0] + a < 0)
        return false;
    for (int i = 0; i <= n; ++i)
        g[static_cast<std::size_t>(i)] += a;
    if (!ACB_Curve_Sendable(CLB_Petrol_Point, g))
        return false;
    CLB_Gas_Point = g;
    // The difference was measured before the shift, while the curve kept for
    // ACB_Offset_Restore_Best is the one already shifted by it.
    if (std::abs(a) < ACB_Best_Diff) {
        ACB_Best_Diff = std::abs(a);
        ACB_Prev_Gas_Point = g;
    }
    Rewind_Gauge();
    return true;
}

bool ACB_Idle_Check()
{
    // Runs before the button is looked at, so the idle point is renewed even when the check then
    // returns false.
    Compute_Idle_Point();
    if (!ACB_View().Start_Down())
        return false;
    ACB_Final_Prompt.clear();
    int low = 4500;
    int high = 5500;
    Inject_Type_Idle_Range(List_Index_Of(Configuration.Inject_Type, Inject_Type_List), low, high,
                           Current_Profile().ACB_Narrow_Idle_Ranges ? Idle_Range_Set::Narrow : Idle_Range_Set::Standard);
    // The live Gas_Time_Avg is judged, not the computed ACB_Idle_Gas. Both limits are still within
    // range, and an empty final prompt is the result that counts as passed.
    if (Gas_Time_Avg > high)
        ACB_Final_Prompt = Lang_Text(QStringLiteral("ACB_Prompt_Recommend_Max"));
    if (Gas_Time_Avg < low)
        ACB_Final_Prompt = Lang_Text(QStringLiteral("ACB_Prompt_Recommend_Min"));
    return ACB_Final_Prompt.isEmpty();
}

bool CLB_Respace_Points()
{
    const std::int32_t x0 = ACB_Gas_Average;
    const int n = ACB_Last_Index();
    // Point 5 is the far end of the last step below.
    if (n < 5 || x0 <= 0 || x0 >= CLB_Petrol_Point[static_cast<std::size_t>(n)])
        return false;
    ACB_Points p = CLB_Petrol_Point;
    ACB_Points g = CLB_Gas_Point;
    const std::int32_t part30 = Percent_Of(x0, 30);
    std::int32_t e = 0;
    int i = 2;
    int rounds = 0;
    // Makes room for point 2 at 130% of x0. Each round climbs until the next point is at least
    // 2000 away, moves the point reached there, and starts over until point 2 itself fits. With x0
    // = 5000, p[3] = 8000, p[4] = 11000: 6500 is too close to 8000, so point 3 goes to 8500; in
    // the next round 6500 fits and the loop ends.
    do {
        if (++rounds > Respace_Rounds_Max)
            return false;
        i = 2;
        std::int32_t a = x0 + part30;
        while (a > p[static_cast<std::size_t>(i + 1)] - 2000 + e && i + 1 < n) {
            ++i;
            a = a + 2000 - e;
        }
        if (a > p[static_cast<std::size_t>(i + 1)] - 2000 + e && i >= n - 1) {
            // No room up to the last segment: the spacing asked for shrinks by 100 and the round
            // is repeated.
            e += 100;
        } else if (i != 2) {
            p[static_cast<std::size_t>(i)] = a;
            if (!Reinterpolated(p, g, i))
                return false;
        }
    } while (i > 2);
    // The order matters, as each gas time is taken from neighbours already placed. For x0 = 5000
    // points 1, 2 and 3 land at 3500, 6500 and 8000, and point 4 halfway to point 5.
    p[1] = x0 - part30;
    if (!Reinterpolated(p, g, 1))
        return false;
    p[2] = x0 + part30;
    if (!Reinterpolated(p, g, 2))
        return false;
    // Steepens the curve around idle. It must come before points 3 and 4 are interpolated, so that
    // they follow the raised point 2.
    g[2] = g[2] + Percent_Of(g[2], 10);
    g[1] = g[1] - Percent_Of(g[1], 10);
    p[3] = p[2] + part30;
    if (!Reinterpolated(p, g, 3))
        return false;
    p[4] = p[3] + (p[5] - p[3]) / 2;
    if (!Reinterpolated(p, g, 4))
        return false;
    if (!ACB_Curve_Sendable(p, g))
        return false;
    CLB_Petrol_Point = p;
    CLB_Gas_Point = g;
    return true;
}

// ---- actions ----

void ACB_Default_Start()
{
    Start_Curve(true);
}

void ACB_Offset_Start()
{
    // The default curve is not scaled here, because this run corrects by shifts alone.
    Start_Curve(false);
}

void ACB_Best_Diff_Reset()
{
    // Starts at the gas limit, so the first measured difference below it counts as the best.
    ACB_Best_Diff = Gas_Top();
    // A step that finds no better curve takes back the one it started with.
    ACB_Prev_Gas_Point = CLB_Gas_Point;
    ACB_Best_Last_Gas = CLB_Gas_Point[static_cast<std::size_t>(ACB_Last_Index())];
}

void ACB_Transmit_Calibration()
{
    Send_Curve();
}

void ACB_Take_Optimum()
{
    if (Samples_Missing) {
        Fail_For_Samples();
        return;
    }
    const auto top = static_cast<std::size_t>(ACB_Last_Index());
    // The ratio comes from the current top but is applied to the previous curve. If the scaled
    // result may not be sent, the previous curve goes out as it is.
    const double r = CLB_Gas_Point[top] != 0 ? static_cast<double>(ACB_Best_Last_Gas) / CLB_Gas_Point[top] : 1.0;
    ACB_Points g = ACB_Prev_Gas_Point;
    ACB_Points scaled = g;
    if (Scaled(scaled, r) && ACB_Curve_Sendable(CLB_Petrol_Point, scaled))
        g = scaled;
    CLB_Gas_Point = g;
    ACB_Prev_Gas_Point = g;
    ACB_Prompt_Str = Lang_Text(QStringLiteral("ACB_Prompt_Point5")) + QLatin1Char(' ')
                     + Lang_Text(QStringLiteral("ACB_Prompt_Point5_Optimal")) + QLatin1Char(' ')
                     + QLocale::system().toString(g[top] / 1000.0, 'g', 15) + QStringLiteral(".\n\r")
                     + Lang_Text(QStringLiteral("ACB_Prompt_CLB_Transmitt"));
    if (Settings && Settings->Service_Display)
        ACB_View().Prompt(ACB_Prompt_Str);
    ACB_Best_Diff = Gas_Top();
    Send_Curve();
}

void ACB_Offset_Restore_Best()
{
    if (Samples_Missing) {
        Fail_For_Samples();
        return;
    }
    const int n = ACB_Last_Index();
    for (int i = 0; i <= n; ++i)
        CLB_Gas_Point[static_cast<std::size_t>(i)] = ACB_Prev_Gas_Point[static_cast<std::size_t>(i)];
    ACB_Best_Diff = Gas_Top();
    Send_Curve();
}

void ACB_Idle_Finish()
{
    // Returns without sending: the curve last transmitted stays in the ECU.
    if (ACB_Correction_Failed) {
        ACB_Final_Prompt = ACB_Failed_Text();
        ACB_View().Prompt_Colour(QColor(255, 0, 0));
        return;
    }
    // Must come before the idle check, which reads points 1 and 2 that this moves. A refusal
    // leaves the curve as it was and the finish goes on.
    if (Idle_Point_Supported)
        CLB_Respace_Points();
    // The result is not needed: a gas time out of range only leaves advice in the final prompt,
    // and the curve is sent all the same.
    ACB_Idle_Check();
    if (!ACB_Final_Prompt.isEmpty())
        ACB_Final_Prompt = Lang_Text(QStringLiteral("ACB_Prompt_Finish")) + QLatin1Char(' ') + ACB_Final_Prompt;
    if (!Idle_Point_Supported && Idle_Computed) {
        ACB_Points p = CLB_Petrol_Point;
        ACB_Points g = CLB_Gas_Point;
        const auto k = static_cast<std::size_t>(CLB_Idle_Point);
        p[k] = ACB_Idle_Petrol;
        g[k] = ACB_Idle_Gas;
        // An idle point that would break the curve is left out.
        if (ACB_Curve_Sendable(p, g)) {
            CLB_Petrol_Point = p;
            CLB_Gas_Point = g;
        }
    }
    ACB_Show_Prompt(Lang_Text(QStringLiteral("ACB_Prompt_CLB_Idling")));
    ACB_View().Idling_Checked(true);
    Send_Curve();
}

namespace {

// The curve and idle point Start found back in the record; false when the
// ECU's curve was not known at Start (then nothing changes: no curve of
// zeros, nor the record's).
bool Restore_Saved_Curve()
{
    return Give_Back_Curve(ACB_Start_Image);
}

}  // namespace

void ACB_Restore_Start_Values()
{
    if (Restore_Saved_Curve()) {
        CLB_Selected_Point = -1;
        CLB_Draw();
        ACB_View().Idling_Checked(CLB_Idle_Point != 0);
    }
    // Done even when the curve was not known at Start; each part goes back on its own.
    ACB_Restore_Start_Factors();
    ACB_Restore_Influences();
}

void ACB_Restore_Calibration()
{
    ACB_Pause = 1;
    const bool saved = Restore_Saved_Curve();
    ACB_Show_Prompt(Lang_Text(QStringLiteral("ACB_Prompt_Wait")) + QLatin1Char(' ')
                + Lang_Text(QStringLiteral("ACB_Prompt_Restore_CLB")));
    CLB_Selected_Point = -1;
    CLB_Draw();
    ACB_ECU_Restoring = 0;
    if (saved) {
        ACB_View().Idling_Checked(CLB_Idle_Point != 0);
        // The calibration write carries the factors: those the ECU held at
        // Start; a pair it did not know stays out of the write.
        ACB_Restore_Start_Factors();
        // Has to be set before the transmit that it limits; ACB_Release sets it back to 0.
        Inject_Factor_Pairs_Left_Out = Give_Back_Factor_Pairs_Unknown(ACB_Start_Image);
        CLB_Transmit();
        ACB_Putting_Back(ACB_ECU_Curve);
    }
    // Waits even when nothing was sent, so the script goes on the same way in both cases.
    ACB_Wait_For_Transfer();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/acb_actions_curve", Unit,
    Samples_Missing, Idle_Computed);
