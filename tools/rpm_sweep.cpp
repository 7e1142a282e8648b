/*
 * Steps the sensitivity threshold through its scale, keeps the speed recorded for each step and
 * finds the longest stretch of steady speed. RPM_Compute_Tick_Counts turns times into answer
 * counts, which Start takes over. Tick then walks through the states: 1 to 3 prepare, 4 raises the
 * threshold, 5 and 6 finish the restore. Tick only names the action; the caller sends it and
 * stores the speeds in the table.
 */
#include "tools/rpm_sweep.h"

#include <algorithm>
#include <cstdlib>

int Step_Index_To_Sensitivity(int index)
{
    // The three ranges join without a gap: step 10 gives 10, 11 gives 20, 39 gives 300, 40 gives
    // 350 and 83 gives 2500.
    if (index >= 1 && index <= 10)
        return index;
    if (index > 10 && index <= 39)
        return (index - 9) * 10;
    if (index > 39 && index <= RPM_Scale_Steps)
        return 300 + (index - 39) * 50;
    return 0;
}

int RPM_Sensitivity_To_Index(int v, int index)
{
    if (v <= 0 || v > Step_Index_To_Sensitivity(RPM_Scale_Steps))
        return index;
    int best = 1;
    // The strict comparison keeps the lower step on a tie: 325 lies halfway between steps 39 and
    // 40 and gives 39.
    for (int i = 2; i <= RPM_Scale_Steps; ++i)
        if (std::abs(Step_Index_To_Sensitivity(i) - v) < std::abs(Step_Index_To_Sensitivity(best) - v))
            best = i;
    return best;
}

// Only 10 and 300 change the step; at other positions the caller's own step comes back, so it has
// to be carried from call to call.
int RPM_Sensitiv_Step(int position, int step, bool going_up)
{
    if (position == 10)
        return going_up ? 10 : 1;
    if (position == 300)
        return going_up ? 50 : 10;
    return step;
}

RPM_Tick_Counts RPM_Compute_Tick_Counts(int reply_delay, int delay_compensation, int change_ms, int short_ms)
{
    // Holding the divisor at 1 or more avoids a division by zero. With 50 ms per answer and a
    // change_ms of 960, Change is 19 and Change_Time 950.
    const int p = std::max(1, reply_delay + delay_compensation);
    RPM_Tick_Counts t;
    t.Short = std::max(5, short_ms / p);
    t.Long = std::max(5, 10000 / p);
    t.Change = std::max(3, change_ms / p);
    t.Change_Time = p * t.Change;
    t.Gauge_Max = 3 * t.Short + 2 * t.Long + (RPM_Sweep_Steps - 1) * t.Change;
    return t;
}

void RPM_Sweep_Values_Table::Clear()
{
    Values.fill(0);
    Index = RPM_Sweep_Steps;
}

void RPM_Sweep_Values_Table::Store(int index, int speed)
{
    // Clamping keeps a speed above 65535 from wrapping to a small number.
    if (index >= 1 && index <= RPM_Sweep_Steps)
        Values[static_cast<std::size_t>(index - 1)] = static_cast<std::uint16_t>(std::clamp(speed, 0, 0xFFFF));
}

int RPM_Sweep_Values_Table::At(int index) const
{
    return index >= 1 && index <= RPM_Sweep_Steps ? Values[static_cast<std::size_t>(index - 1)] : 0;
}

RPM_Flat_Range Select_Flat_Range(const RPM_Sweep_Values_Table& table, int a, int b, int tolerance)
{
    a = std::clamp(a, 1, RPM_Sweep_Steps);
    b = std::clamp(b, 1, RPM_Sweep_Steps);
    RPM_Flat_Range best;
    int run_start = 0;
    int run_length = 0;
    // Only a strictly longer run replaces the best, so the first of equal runs stays.
    auto end_run = [&](int i) {
        if (run_length > best.Length) {
            ++best.Count;
            best.Length = run_length;
            best.Start = run_start;
            best.End = i;
        }
        run_length = 0;
    };
    for (int i = a; i < b; ++i) {
        const int c = table.At(i);
        const int next = table.At(i + 1);
        // A speed of 0 never starts a flat pair. The limit is rounded down: 850 at 5 % allows 42,
        // so 892 is flat and 893 is not. Only neighbours are compared, so a slow drift can stay
        // within one run.
        const bool flat = c != 0 && std::abs(c - next) <= c * tolerance / 100;
        if (!flat) {
            if (run_length > 0)
                end_run(i);
            continue;
        }
        if (run_length == 0) {
            run_start = i;
            // The first flat pair already covers two steps. Speeds 800, 810, 805, 1200 at steps 1
            // to 4 give start 1, end 3, length 3.
            run_length = 2;
        } else {
            ++run_length;
        }
    }
    // A run that reaches b meets no break in the loop and is closed here.
    if (run_length > 0)
        end_run(b);
    return best;
}

void RPM_Sweep::Start(const RPM_Tick_Counts& ticks, int saved_sensitiv, bool saved_auto_filter)
{
    ticks_ = ticks;
    running_ = true;
    stopped_ = false;
    given_back_ = false;
    state_ = 1;
    countdown_ = 1;
    position_ = RPM_Sensitiv_Min;
    step_ = 1;
    saved_sensitiv_ = saved_sensitiv;
    saved_auto_filter_ = saved_auto_filter;
    gauge_ = 0;
    gauge_max_ = ticks.Gauge_Max;
}

void RPM_Sweep::Stop()
{
    if (!running_ || state_ > 4)
        return;
    stopped_ = true;
    state_ = 4;
    // At the top, state 4 has no step left to take and goes straight to the restore.
    position_ = RPM_Sensitiv_Max;
}

void RPM_Sweep::Give_Back()
{
    if (!running_)
        return;
    // During the restore Stop changes nothing, but the waits still shrink to one answer.
    Stop();
    given_back_ = true;
    countdown_ = 1;
}

void RPM_Sweep::Abort()
{
    running_ = false;
    state_ = 0;
}

RPM_Sweep::Action RPM_Sweep::Tick(bool connected)
{
    // While not connected, both the gauge and the countdown stand still.
    if (!running_ || !connected)
        return Action::None;
    ++gauge_;
    if (--countdown_ > 0)
        return Action::None;
    switch (state_) {
    case 1:
        state_ = 2;
        countdown_ = ticks_.Short;
        return Action::Auto_Filter_On;
    case 2:
        state_ = 3;
        countdown_ = ticks_.Short;
        return Action::Petrol_Mode;
    case 3:
        state_ = 4;
        countdown_ = ticks_.Long;
        return Action::First_Threshold;
    case 4:
        if (position_ < RPM_Sensitiv_Max) {
            // The new position picks the step for the next move: 9 goes to 10 by 1, then 10 to 20
            // by 10.
            position_ = std::min(position_ + step_, RPM_Sensitiv_Max);
            step_ = RPM_Sensitiv_Step(position_, step_, true);
            countdown_ = ticks_.Change;
            return Action::Next_Threshold;
        }
        position_ = saved_sensitiv_;
        if (stopped_) {
            // After a stop only the two restore waits remain, so the gauge starts again over their
            // length.
            gauge_max_ = ticks_.Short + ticks_.Long;
            gauge_ = 0;
        }
        state_ = 5;
        countdown_ = given_back_ ? 1 : ticks_.Long;
        return Action::Restore_Threshold;
    case 5:
        state_ = 6;
        countdown_ = given_back_ ? 1 : ticks_.Short;
        return Action::Restore_Auto_Filter;
    default:
        state_ = 7;
        running_ = false;
        // A restore with shortened waits counts fewer answers than the gauge's maximum, so the
        // gauge is filled here.
        gauge_ = gauge_max_;
        return Action::Done;
    }
}
