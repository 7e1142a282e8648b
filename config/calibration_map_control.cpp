#include "config/calibration_map_control.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "config/calibration_transmit.h"
#include "record/configuration_record.h"
#include "frame/user_dialogs.h"
#include "frame/user_message.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "link/block_decoders.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "link/request_codes.h"
#include "platform/state_reset.h"
#include "record/ecu_image.h"

CLB_Points Map_Ctrl_Gas_Point{};

namespace {

bool Running = false;

std::int32_t Clamp_Gas(long long v)
{
    return static_cast<std::int32_t>(std::clamp<long long>(v, 0, CLB_Gas_Range_Max));
}

std::size_t U(int i)
{
    return static_cast<std::size_t>(i);
}

int Last_Of(const Map_Ctrl_Input& in)
{
    return std::clamp(in.Last, 1, CLB_Points_Max - 1);
}

// Slope of the segment ending at point k (k >= 1); 1.0 for a vertical one.
double Segment_Slope(const Map_Ctrl_Input& in, const CLB_Points& c, int k)
{
    const std::int32_t dp = in.Petrol[U(k)] - in.Petrol[U(k - 1)];
    if (dp == 0)
        return 1.0;
    return std::abs(static_cast<double>(c[U(k)]) - c[U(k - 1)]) / dp;
}

}  // namespace

Map_Ctrl_Counts Map_Ctrl_Count_Pairs(const Map_Ctrl_Input& in)
{
    Map_Ctrl_Counts out;
    const int last = Last_Of(in);
    const int cells = std::clamp(in.Cells, 0, MAP_Points_Count);
    bool any_pair = false;
    bool deviation = false;
    bool counted = false;
    for (int i = 0; i < cells && in.MAP_Petrol && in.MAP_Gas; ++i) {
        if (in.MAP_Petrol[i] == 0 || in.MAP_Gas[i] == 0)
            continue;
        any_pair = true;
        const std::int32_t p = in.MAP_Petrol[i] * 10;
        std::int32_t g = in.MAP_Gas[i] * 10;
        if (std::abs(p - g) <= Map_Ctrl_Deviation)
            continue;
        deviation = true;
        // From point 1 on: a first point above p (from a file or an ECU) must
        // not send the search before point 0.
        int j = 1;
        while (j < last && in.Petrol[U(j)] < p)
            ++j;
        const std::int32_t low = in.Petrol[U(j - 1)];
        const std::int32_t high = in.Petrol[U(j)];
        if (!(low < g && g < high)) {
            g = low < g ? high : low;
            if (std::abs(p - g) <= Map_Ctrl_Deviation)
                continue;
        }
        counted = true;
        for (const int k : {j - 1, j}) {
            ++out.Count[U(k)];
            out.Offset_Sum[U(k)] += g - p;
        }
    }
    out.Outcome = counted     ? Map_Ctrl_Pairs::Counted
                  : deviation ? Map_Ctrl_Pairs::Not_Placed
                  : any_pair  ? Map_Ctrl_Pairs::No_Calc
                              : Map_Ctrl_Pairs::No_Pair;
    return out;
}

CLB_Points Map_Ctrl_Correct_Mean(const Map_Ctrl_Input& in, const Map_Ctrl_Counts& counts)
{
    CLB_Points c = in.Gas;
    const int n = Last_Of(in);
    const std::int32_t range =
        1000 * std::clamp(in.Inject_Range_ms, Map_Ctrl_Range_Min_ms, Map_Ctrl_Range_Max_ms);
    const int a = std::clamp(in.Idle_Fixed, 0, n);
    const int s = a + 1;

    // Stage 1: each counted point by its mean deviation.
    for (int i = s; i <= n; ++i) {
        const int count = counts.Count[U(i)];
        if (count <= 0)
            continue;
        const std::int32_t v = c[U(i)] + counts.Offset_Sum[U(i)] / count;
        c[U(i)] = v >= range ? range : v < in.Gas[0] ? c[0] : v;
    }

    // Stage 2: beyond the last corrected point (at least from 12 ms) the
    // curve goes on with the mean slope of the corrected part.
    std::array<double, CLB_Points_Max> slope{};
    slope[0] = 1.0;
    for (int k = 1; k <= n; ++k)
        slope[U(k)] = Segment_Slope(in, c, k);
    int h = n;
    while (counts.Count[U(h)] == 0 && h > a)
        --h;
    for (int e = 0; e <= n; ++e)
        if (in.Petrol[U(e)] >= Map_Ctrl_Stage2_From) {
            h = std::max(h, e);
            break;
        }
    const std::int32_t span = in.Petrol[U(n)] - in.Petrol[U(h)];
    if (h >= s && h < n && span != 0) {
        double k_slope = slope[U(h)];
        if (h > s) {
            double sum = 0;
            for (int k = s; k <= h + 1; ++k)
                sum += slope[U(k)];
            k_slope = sum / (h - s + 2);
        }
        const long long v = static_cast<long long>(std::trunc(span * k_slope)) + c[U(h)];
        if (v > range)
            k_slope = std::abs(static_cast<double>(range) - c[U(h)]) / span;
        if (v < Map_Ctrl_Stage2_From)
            k_slope = std::abs(static_cast<double>(Map_Ctrl_Stage2_From) - c[U(h)]) / span;
        for (int k = h + 1; k <= n; ++k) {
            const double step = (in.Petrol[U(k)] - in.Petrol[U(k - 1)]) * k_slope;
            c[U(k)] = Clamp_Gas(static_cast<long long>(std::trunc(step)) + c[U(k - 1)]);
        }
    }
    for (int i = 0; i <= n; ++i)
        c[U(i)] = Clamp_Gas(c[U(i)]);
    return c;
}

bool Map_Ctrl_Running()
{
    return Running;
}

void Map_Ctrl_Reset()
{
    Running = false;
    Map_Ctrl_Gas_Point.fill(0);
}

namespace {

Map_Ctrl_Input Current_Input(bool idling_checked)
{
    Map_Ctrl_Input in;
    in.Petrol = CLB_Petrol_Point;
    in.Gas = CLB_Gas_Point;
    in.Last = CLB_Last_Point;
    in.MAP_Petrol = MAP_Points_Petrol.data();
    in.MAP_Gas = MAP_Points_Gas.data();
    in.Cells = std::min<int>(Block_Len_MAP, MAP_Points_Count);
    in.Idle_Fixed = idling_checked ? CLB_Idle_Point : 0;
    in.Inject_Range_ms = Configuration.Inject_Range;
    return in;
}

void Ask(const Map_Ctrl_Page& page, const QString& key, std::function<void(bool yes)> then)
{
    const QString text = Lang_Text_Menu(key);
    Dialogs().Ask_Yes_No_Cancel(Current_Profile().Product_Name, text,
                                [then = std::move(then)](Dialog_Answer a) { then(a == Dialog_Answer::Yes); });
    if (page.Placed)
        page.Placed(text);
}

void Warn(const Map_Ctrl_Page& page, const char* key)
{
    Show_Msg_OK(QString::fromLatin1(key), 1);
    if (page.Placed)
        page.Placed(Lang_Text(QString::fromLatin1(key)));
}

// The proposal would make a curve that Transmit refuses (its petrol times
// not rising, a gas time out of range), or the curve it was computed from
// changed while the question was open: the user is told, nothing is taken.
bool Proposal_Refused(const Map_Ctrl_Input& in)
{
    QString fault;
    if (CLB_Petrol_Point != in.Petrol || CLB_Gas_Point != in.Gas || CLB_Last_Point != in.Last)
        fault = Lang_Text(QStringLiteral("Msg_MAP_Ctrl_Curve_Changed"));
    else
        fault = Curve_Fault_Of(CLB_Petrol_Point, Map_Ctrl_Gas_Point, CLB_Last_Point);
    if (fault.isEmpty())
        return false;
    Show_Msg_OK(false, Lang_Text(QStringLiteral("Error_CLB_Transmitt")) + QStringLiteral(": ") + fault, 1);
    return true;
}

void Finish(const Map_Ctrl_Page& page)
{
    Map_Ctrl_Reset();
    if (page.Redraw)
        page.Redraw();
}

}  // namespace

void Calibr_Map_Control(const Map_Ctrl_Page& page)
{
    if (Running)
        return;
    if (page.Tick_Stages)
        page.Tick_Stages();
    const Map_Ctrl_Input in = Current_Input(page.Idling_Checked);
    const Map_Ctrl_Counts counts = Map_Ctrl_Count_Pairs(in);
    switch (counts.Outcome) {
    case Map_Ctrl_Pairs::No_Pair:
    case Map_Ctrl_Pairs::Not_Placed:
        Warn(page, "Error_MAP_Ctrl_No_Pair");
        return;
    case Map_Ctrl_Pairs::No_Calc:
        Warn(page, "Error_MAP_Ctrl_No_Calc");
        return;
    case Map_Ctrl_Pairs::Counted:
        break;
    }
    Running = true;
    Ask(page, QStringLiteral("Error_MAP_Ctrl"), [page, in, counts](bool yes) {
        if (!yes) {
            Running = false;
            return;
        }
        Map_Ctrl_Gas_Point = Map_Ctrl_Correct_Mean(in, counts);
        if (page.Redraw)
            page.Redraw();
        Ask(page, QStringLiteral("Error_MAP_Ctrl_Transmit"), [page, in](bool send) {
            if (send && Proposal_Refused(in)) {
                Finish(page);
                return;
            }
            if (send) {
                // Only the points in use: the rest of the curve keeps its values.
                const int last = std::min<int>(CLB_Last_Point, CLB_Points_Max - 1);
                std::copy_n(Map_Ctrl_Gas_Point.begin(), last + 1, CLB_Gas_Point.begin());
                // The block sends each point's slope with it.
                Calc_CLB_Slopes();
                const bool offline = !ECU_Connected;
                // This request writes the curve: it is what the ECU holds from now on.
                if (Queue_Pending_Command(Cmd_Clear_Curve_Map)) {
                    CLB_Curve_Hold();
                    ECU_Image_Sent(ECU_Part_Curve);
                } else {
                    // Not sent: the proposal stays on the chart as an edit of it.
                    CLB_Curve_Edited();
                    if (offline)
                        Show_Msg_OK(QStringLiteral("Error_Data_Transmitt"), 0);
                }
            }
            Finish(page);
        });
    });
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/calibration_map_control", Unit,
    Map_Ctrl_Gas_Point, Running);
