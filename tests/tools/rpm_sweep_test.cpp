// The sensitivity sweep's scale, its waits counted in answers, the six-state
// sweep with its restore (also when stopped), the speeds kept per step and the
// flat-range search.
#include <gtest/gtest.h>

#include <vector>

#include "tools/rpm_sweep.h"

namespace {

using Action = RPM_Sweep::Action;

TEST(RPM_Sweep, The_Scale_And_The_Nearest_Step_Of_A_Threshold)
{
    const std::vector<std::pair<int, int>> steps{{1, 1},   {10, 10},  {11, 20},   {39, 300}, {40, 350},
                                                 {73, 2000}, {83, 2500}, {0, 0}, {84, 0}, {-1, 0}};
    for (const auto& [index, volts] : steps)
        EXPECT_EQ(Step_Index_To_Sensitivity(index), volts) << index;
    const std::vector<std::pair<int, int>> nearest{{1, 1},    {10, 10},  {11, 10},   {15, 10},   {16, 11},
                                                   {25, 11},  {286, 38}, {295, 38},  {296, 39},  {325, 39},
                                                   {326, 40}, {375, 40}, {1976, 73}, {2000, 73}, {2025, 73},
                                                   {2476, 83}, {2500, 83}};
    for (const auto& [v, index] : nearest)
        EXPECT_EQ(RPM_Sensitivity_To_Index(v, 55), index) << v;
    EXPECT_EQ(RPM_Sensitivity_To_Index(0, 55), 55);
    EXPECT_EQ(RPM_Sensitivity_To_Index(2501, 55), 55);
}

TEST(RPM_Sweep, Waits_Are_Counted_In_Answers_And_Never_Fall_Below_Their_Floors)
{
    const RPM_Tick_Counts t = RPM_Compute_Tick_Counts(40, 60, 960, 4000);
    EXPECT_EQ(t.Short, 40);
    EXPECT_EQ(t.Long, 100);
    EXPECT_EQ(t.Change, 9);
    EXPECT_EQ(t.Change_Time, 900);
    EXPECT_EQ(t.Gauge_Max, 968);
    const RPM_Tick_Counts slow = RPM_Compute_Tick_Counts(2400, 100, 960, 4000);
    EXPECT_EQ(slow.Short, 5);
    EXPECT_EQ(slow.Long, 5);
    EXPECT_EQ(slow.Change, 3);
    EXPECT_EQ(slow.Change_Time, 7500);
    // A delay of 0 divides nothing by zero; the installer's short wait is longer.
    EXPECT_EQ(RPM_Compute_Tick_Counts(0, 0, 960, 4000).Short, 4000);
    EXPECT_EQ(RPM_Compute_Tick_Counts(40, 60, 960, 5000).Short, 50);
}

// Every action of a sweep, and the thresholds it sent, answer by answer.
struct Sweep_Run {
    std::vector<Action> actions;
    std::vector<int> thresholds;
    int answers = 0;
};

Sweep_Run Sweep_To_End(RPM_Sweep& s, int stop_after = -1)
{
    Sweep_Run r;
    for (int answer = 0; s.Running() && answer < 100000; ++answer) {
        if (answer == stop_after)
            s.Stop();
        const Action a = s.Tick(true);
        ++r.answers;
        if (a == Action::None)
            continue;
        r.actions.push_back(a);
        if (a == Action::First_Threshold || a == Action::Next_Threshold)
            r.thresholds.push_back(s.Position());
    }
    return r;
}

TEST(RPM_Sweep, A_Whole_Sweep_Sends_The_73_Thresholds_In_Order_Then_Restores)
{
    const RPM_Tick_Counts t = RPM_Compute_Tick_Counts(40, 60, 960, 4000);
    RPM_Sweep s;
    s.Start(t, 250, false);
    // Without a connection nothing advances.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(s.Tick(false), Action::None);
    EXPECT_EQ(s.Gauge(), 0);
    const Sweep_Run r = Sweep_To_End(s);
    std::vector<int> expected;
    for (int i = 1; i <= RPM_Sweep_Steps; ++i)
        expected.push_back(Step_Index_To_Sensitivity(i));
    EXPECT_EQ(r.thresholds, expected);
    ASSERT_GE(r.actions.size(), 3u);
    EXPECT_EQ(r.actions[0], Action::Auto_Filter_On);
    EXPECT_EQ(r.actions[1], Action::Petrol_Mode);
    EXPECT_EQ(r.actions[2], Action::First_Threshold);
    const std::vector<Action> tail(r.actions.end() - 3, r.actions.end());
    EXPECT_EQ(tail, (std::vector<Action>{Action::Restore_Threshold, Action::Restore_Auto_Filter, Action::Done}));
    EXPECT_EQ(s.Position(), 250);
    EXPECT_EQ(r.answers, 1 + t.Gauge_Max);  // the first answer ends the starting countdown of 1
    EXPECT_EQ(s.Gauge(), s.Gauge_Max());
    EXPECT_FALSE(s.Running());
}

TEST(RPM_Sweep, Stopping_Lets_The_Wait_Run_Out_Then_Restores_And_Ends)
{
    const RPM_Tick_Counts t = RPM_Compute_Tick_Counts(40, 60, 960, 4000);
    for (const int stop_after : {0, 3, 45, 200, 500}) {
        RPM_Sweep s;
        s.Start(t, 777, true);
        const Sweep_Run r = Sweep_To_End(s, stop_after);
        ASSERT_GE(r.actions.size(), 3u) << stop_after;
        const std::vector<Action> tail(r.actions.end() - 3, r.actions.end());
        EXPECT_EQ(tail, (std::vector<Action>{Action::Restore_Threshold, Action::Restore_Auto_Filter, Action::Done}))
            << stop_after;
        EXPECT_EQ(s.Position(), 777);
        EXPECT_TRUE(s.Saved_Auto_Filter());
        EXPECT_LT(r.thresholds.size(), 73u) << stop_after;
        EXPECT_EQ(s.Gauge_Max(), t.Short + t.Long) << stop_after;
    }
}

// The ECU is told a measurement runs while thresholds are stepped; the
// frames of the restore, sent after its action, go without it.
TEST(RPM_Sweep, Measuring_Only_While_The_Thresholds_Are_Stepped)
{
    const RPM_Tick_Counts t = RPM_Compute_Tick_Counts(40, 60, 960, 4000);
    for (const int stop_after : {-1, 0, 45, 200}) {
        RPM_Sweep s;
        s.Start(t, 250, false);
        EXPECT_TRUE(s.Measuring());
        for (int answer = 0; s.Running() && answer < 100000; ++answer) {
            if (answer == stop_after) {
                s.Stop();
                EXPECT_FALSE(s.Measuring()) << stop_after;
            }
            const Action a = s.Tick(true);
            if (a == Action::First_Threshold || a == Action::Next_Threshold) {
                EXPECT_TRUE(s.Measuring()) << stop_after;
            }
            if (a == Action::Restore_Threshold || a == Action::Restore_Auto_Filter || a == Action::Done) {
                EXPECT_FALSE(s.Measuring()) << stop_after;
            }
        }
        EXPECT_FALSE(s.Measuring());
    }
}

// A close of the program gives the sweep's values back at once, from any
// state: the saved threshold and automatic filter one answer apart, then the
// end; nothing of the measurement is sent after it. A second close hurries.
TEST(RPM_Sweep, Given_Back_For_A_Close_It_Restores_At_Once_From_Any_State)
{
    const RPM_Tick_Counts t = RPM_Compute_Tick_Counts(40, 60, 960, 4000);
    ASSERT_GT(t.Long, 5);
    for (const int give_back_after : {0, 1, 45, 130, 500}) {
        SCOPED_TRACE(give_back_after);
        RPM_Sweep s;
        s.Start(t, 204, false);
        for (int answer = 0; answer < give_back_after && s.Running(); ++answer)
            s.Tick(true);
        s.Give_Back();
        EXPECT_TRUE(s.Given_Back());
        EXPECT_FALSE(s.Measuring());
        std::vector<Action> actions;
        for (int answer = 0; s.Running() && answer < 10; ++answer) {
            s.Give_Back();  // a further close only hurries
            if (const Action a = s.Tick(true); a != Action::None)
                actions.push_back(a);
        }
        EXPECT_FALSE(s.Running());
        EXPECT_EQ(actions, (std::vector<Action>{Action::Restore_Threshold, Action::Restore_Auto_Filter, Action::Done}));
        EXPECT_EQ(s.Position(), 204);
    }
    // Ended, it gives nothing back.
    RPM_Sweep done;
    done.Start(t, 204, false);
    Sweep_To_End(done);
    done.Give_Back();
    EXPECT_FALSE(done.Running());
    EXPECT_EQ(done.Tick(true), Action::None);
}

TEST(RPM_Sweep, Speeds_Stay_In_Steps_1_To_73_And_The_Flat_Range_Is_The_Longest_Run)
{
    RPM_Sweep_Values_Table table;
    table.Clear();
    table.Store(0, 999);
    table.Store(74, 999);
    table.Store(-5, 999);
    for (int i = 1; i <= RPM_Sweep_Steps; ++i)
        EXPECT_EQ(table.At(i), 0) << i;
    EXPECT_EQ(table.Index, 73);

    // No speeds: no run.
    EXPECT_FALSE(Select_Flat_Range(table, 1, 73).Found());

    table.Store(5, 800);
    table.Store(6, 820);
    table.Store(7, 830);
    table.Store(8, 900);
    RPM_Flat_Range r = Select_Flat_Range(table, 1, 73);
    EXPECT_EQ(r.Start, 5);
    EXPECT_EQ(r.End, 7);
    EXPECT_EQ(r.Length, 3);
    EXPECT_EQ(r.Middle(), 6);

    // A longer run later wins; one still open at the end ends at b.
    for (int i = 60; i <= 73; ++i)
        table.Store(i, 1000 + i);
    r = Select_Flat_Range(table, 1, 73);
    EXPECT_EQ(r.Start, 60);
    EXPECT_EQ(r.End, 73);
    EXPECT_EQ(r.Length, 14);
    EXPECT_EQ(r.Count, 2);
    // Columns outside the scale are held to it.
    EXPECT_EQ(Select_Flat_Range(table, -20, 500).Start, 60);
}

}  // namespace
