// The prescaler and threshold search against an engine whose idle speed
// depends on the source and threshold in force: what it sets, in which order,
// what it leaves in the ECU, its comment and its colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "tools/rpm_scaler.h"

namespace {

using Kind = RPM_Scaler_Search::Kind;

struct Engine {
    int source = 3;
    int threshold = 250;
    std::function<int(int source, int threshold)> speed;
};

struct Trace {
    std::vector<std::pair<char, int>> sent;  // 'S' threshold, 'P' source, 'M' petrol mode
    int checks = 0;
    int answers = 0;
};

// Answers until the search ends (or for at most max_answers).
Trace Search_Run(RPM_Scaler_Search& s, Engine& e, int stop_after = -1, int max_answers = 10000)
{
    Trace t;
    for (int answer = 0; s.Running() && answer < max_answers; ++answer) {
        if (answer == stop_after)
            s.Stop();
        const RPM_Scaler_Search::Step step = s.Tick(e.speed(e.source, e.threshold));
        ++t.answers;
        switch (step.What) {
        case Kind::Petrol_Mode:
            t.sent.emplace_back('M', 0);
            break;
        case Kind::Set_Sensitiv:
            e.threshold = step.Value;
            t.sent.emplace_back('S', step.Value);
            break;
        case Kind::Set_Source:
            e.source = step.Value;
            t.sent.emplace_back('P', step.Value);
            break;
        case Kind::Checked:
            ++t.checks;
            break;
        default:
            break;
        }
    }
    return t;
}

using Sent = std::vector<std::pair<char, int>>;

TEST(RPM_Scaler, Threshold_Mode_Finds_The_Source_And_Keeps_The_Nominal_Threshold)
{
    Engine e;
    e.speed = [](int source, int threshold) {
        if (source != 2)
            return 300;
        return threshold == 230 ? 780 : threshold == 270 ? 830 : 800;
    };
    RPM_Scaler_Search s;
    s.Start(true, 5, 3);
    const Trace t = Search_Run(s, e);
    EXPECT_EQ(t.sent, (Sent{{'M', 0}, {'S', 250}, {'P', 1}, {'P', 2}, {'S', 230}, {'S', 270}, {'S', 250}}));
    EXPECT_TRUE(s.Good());
    EXPECT_EQ(e.source, 2);
    EXPECT_EQ(e.threshold, 250);
    EXPECT_EQ(s.Comment_Key(), "Label_RPM_Comment_Set_Good");
    EXPECT_EQ(s.Panels().RPM, Scaler_Colour::Green);
    EXPECT_EQ(s.Panels().Sensitiv, Scaler_Colour::Green);
}

TEST(RPM_Scaler, An_Unsteady_Level_Gives_The_Row_Up_And_The_Next_Row_Starts_From_The_First_Source)
{
    Engine e;
    e.speed = [](int source, int threshold) {
        if (threshold >= 200 && threshold <= 300)
            return threshold == 230 ? 901 : 800;  // source 1 idles but 2.30 V moves it by 101
        return source == 4 ? 700 : 200;
    };
    RPM_Scaler_Search s;
    s.Start(true, 5, 3);
    const Trace t = Search_Run(s, e);
    const Sent expected_start{{'M', 0}, {'S', 250}, {'P', 1}, {'S', 230}, {'S', 6}, {'P', 1}};
    ASSERT_GE(t.sent.size(), expected_start.size());
    EXPECT_EQ(Sent(t.sent.begin(), t.sent.begin() + 6), expected_start);
    EXPECT_TRUE(s.Good());
    EXPECT_EQ(e.source, 4);
    EXPECT_EQ(e.threshold, 6);
}

TEST(RPM_Scaler, Without_An_Idle_Speed_The_Factory_Settings_Come_Back)
{
    Engine e;
    e.speed = [](int, int) { return 450; };
    RPM_Scaler_Search only_source;
    only_source.Start(false, 5, 3);
    Trace t = Search_Run(only_source, e);
    EXPECT_EQ(t.checks, 6);
    EXPECT_EQ(t.sent, (Sent{{'M', 0}, {'P', 1}, {'P', 2}, {'P', 3}, {'P', 4}, {'P', 5}, {'P', 6}, {'P', 3}}));
    EXPECT_EQ(only_source.Comment_Key(), "Label_RPM_Comment_Set_Bad_S");
    EXPECT_EQ(only_source.Panels().Scaler, Scaler_Colour::Pink);
    EXPECT_EQ(only_source.Panels().Sensitiv, Scaler_Colour::Face);

    e = Engine{1, 5, [](int, int) { return 960; }};
    RPM_Scaler_Search both;
    both.Start(true, 5, 3);
    t = Search_Run(both, e);
    EXPECT_EQ(t.checks, 24);  // four rows of six sources
    EXPECT_EQ(e.threshold, 250);
    EXPECT_EQ(e.source, 3);
    EXPECT_EQ(both.Comment_Key(), "Label_RPM_Comment_Set_Bad");
    EXPECT_FALSE(both.Good());
}

TEST(RPM_Scaler, Check_Colours_Stop_And_Close)
{
    struct Case {
        int speed;
        Scaler_Colour rpm;
    };
    for (const Case& k : {Case{450, Scaler_Colour::Pink}, Case{960, Scaler_Colour::Yellow},
                          Case{7001, Scaler_Colour::Pink}, Case{800, Scaler_Colour::Yellow}}) {
        RPM_Scaler_Search s;
        s.Start(false, 5, 3);
        for (int i = 0; i < 100 && s.Running(); ++i) {
            const auto step = s.Tick(k.speed);
            if (step.What == Kind::Checked)
                break;
        }
        EXPECT_EQ(s.Panels().RPM, k.rpm) << k.speed;
        EXPECT_EQ(s.Good(), k.speed == 800) << k.speed;
    }

    // Stopped after an idle speed was found at level 1: no success, and the
    // factory threshold and source set, whatever the ECU held before.
    Engine e{5, 341, [](int, int) { return 800; }};
    RPM_Scaler_Search s;
    s.Start(true, 5, 3);
    Trace t = Search_Run(s, e, 20);
    EXPECT_FALSE(s.Good());
    EXPECT_EQ(e.threshold, RPM_Factory_Sensitiv);
    EXPECT_EQ(e.source, RPM_Factory_Source_Pos);
    EXPECT_EQ(t.sent.back(), (std::pair<char, int>{'P', 3}));
    EXPECT_EQ(s.Comment_Key(), "Label_RPM_Comment_Set_Stopped");
    RPM_Scaler_Search only_source;
    only_source.Start(false, 5, 3);
    Engine slow{2, 341, [](int, int) { return 100; }};
    t = Search_Run(only_source, slow, 8);
    EXPECT_EQ(slow.source, RPM_Factory_Source_Pos);
    EXPECT_EQ(slow.threshold, 341) << "no threshold is touched without one";
    EXPECT_EQ(t.sent.back(), (std::pair<char, int>{'P', 3}));
    EXPECT_EQ(only_source.Comment_Key(), "Label_RPM_Comment_Set_Stopped_S");

    // Settings tried are measured; the restore is not.
    RPM_Scaler_Search measured;
    measured.Start(true, 5, 3);
    EXPECT_TRUE(measured.Measuring());
    measured.Stop();
    EXPECT_FALSE(measured.Measuring());
    EXPECT_TRUE(measured.Running());

    // Abort ends at once, without restoring (no ECU to send it to).
    RPM_Scaler_Search closed;
    closed.Start(true, 5, 3);
    closed.Tick(0);
    closed.Abort();
    EXPECT_FALSE(closed.Running());
    EXPECT_EQ(closed.Tick(0).What, Kind::None);
}

// A close of the program mid-search: the threshold and source found at the
// start go back (not the factory ones), one answer apart, in whichever
// state the search was, the restore of a Stop or a failure included. A
// search that has sent its result keeps it.
TEST(RPM_Scaler, Given_Back_For_A_Close_It_Restores_What_It_Found_At_Start)
{
    struct Case {
        const char* what;
        bool with_threshold;
        int answers_before;
        bool stopped_first;
        Sent restore;
    };
    const Case cases[] = {
        {"threshold, trying", true, 12, false, {{'S', 341}, {'P', 5}}},
        {"threshold, restoring after Stop", true, 12, true, {{'S', 341}, {'P', 5}}},
        {"threshold, before the first step", true, 0, false, {{'S', 341}, {'P', 5}}},
        {"source only, trying", false, 12, false, {{'P', 5}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Engine e{5, 341, [](int, int) { return 300; }};  // never idle
        RPM_Scaler_Search s;
        s.Start(k.with_threshold, 5, 3);
        Search_Run(s, e, -1 /* never stops */, k.answers_before);
        ASSERT_TRUE(s.Running());
        if (k.stopped_first) {
            s.Stop();
            s.Tick(0);
        }
        s.Give_Back(341, 5);
        EXPECT_FALSE(s.Measuring());
        const Trace t = Search_Run(s, e);
        EXPECT_EQ(t.sent, k.restore);
        EXPECT_LE(t.answers, 3) << "one answer apart";
        EXPECT_FALSE(s.Running());
        EXPECT_FALSE(s.Good());
        EXPECT_EQ(e.threshold, 341);
        EXPECT_EQ(e.source, 5);
        // The text says the ECU's own values went back, not the factory ones.
        EXPECT_EQ(s.Comment_Key(), k.with_threshold ? "Label_RPM_Comment_Set_Given_Back"
                                                    : "Label_RPM_Comment_Set_Given_Back_S");
    }

    // Found, the result sent: the close leaves it.
    Engine e{5, 341, [](int source, int) { return source == 2 ? 800 : 300; }};
    RPM_Scaler_Search found;
    found.Start(false, 5, 3);
    for (int answer = 0; found.Running() && found.State() != 10 && answer < 1000; ++answer)
        Search_Run(found, e, -1, 1);
    ASSERT_EQ(found.State(), 10);
    found.Give_Back(341, 5);
    const Trace t = Search_Run(found, e);
    EXPECT_TRUE(t.sent.empty());
    EXPECT_TRUE(found.Good());
    EXPECT_EQ(e.source, 2);
}

// Started with the engine already on petrol: no petrol step, the first
// setting at once; the restored source waits its own count of answers.
TEST(RPM_Scaler, Options_Skip_The_Petrol_Step_And_Set_The_Restore_Wait)
{
    Engine e{1, 5, [](int, int) { return 960; }};
    RPM_Scaler_Search s;
    s.Start(true, 5, 3, RPM_Scaler_Options{.Petrol_Step = false, .Restore_Source_Ticks = 17});
    EXPECT_EQ(s.Tick(0).What, Kind::Set_Sensitiv) << "the first answer sets the first row";
    Trace t = Search_Run(s, e);
    EXPECT_EQ(std::count(t.sent.begin(), t.sent.end(), std::pair<char, int>{'M', 0}), 0);
    EXPECT_EQ(e.threshold, 250);
    EXPECT_EQ(e.source, 3);

    // From the restored source to the end: 17 answers, not the short wait.
    RPM_Scaler_Search r;
    r.Start(true, 5, 3, RPM_Scaler_Options{.Petrol_Step = false, .Restore_Source_Ticks = 17});
    r.Stop();
    int after_source = -1;
    for (int answer = 0; r.Running() && answer < 1000; ++answer) {
        const RPM_Scaler_Search::Step step = r.Tick(0);
        if (after_source >= 0)
            ++after_source;
        if (step.What == Kind::Set_Source)
            after_source = 0;
    }
    EXPECT_EQ(after_source, 17);
    EXPECT_TRUE(r.Stopped());
}

}  // namespace
