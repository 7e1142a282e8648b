// The step actions of the calibration programs without an ECU: the curve
// arithmetic, its refusals, samples, supports, influences, the saved start
// curve and the end of a run, seen through a recording page view.
#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <vector>

#include "config/acb_actions.h"
#include "config/acb_page_view.h"
#include "config/acb_state.h"
#include "config/calibration_chart.h"
#include "record/calibration_curve.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "frame/settings.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/param_neighbours.h"
#include "link/request_codes.h"
#include "link/status_messages.h"

namespace {

using Points = std::array<std::int32_t, CLB_Points_Max>;

constexpr Points Petrol_Default{0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
// The default points lie on one line, gas = 2000 + 0.92 x petrol: 6000 gives 7520. Several
// expected values below are this line read at other petrol times.
constexpr Points Gas_Default{2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000};

// Keeps what the actions show in plain fields and answers the getters from them, so an action can
// read back its own gauge and button. start_down begins true, as in a run in progress; presses
// keeps every call, so a test can count them.
class Recording_View : public ACB_Page_View {
public:
    void Prompt(const QString& text) override { prompt = text; }
    void Prompt_Colour(QColor c) override { colour = c; }
    void Gauge(int p, int m) override
    {
        progress = p;
        maximum = m;
    }
    int Gauge_Progress() override { return progress; }
    int Gauge_Maximum() override { return maximum; }
    bool Start_Down() override { return start_down; }
    void Start_Button(bool down, const QString& caption) override
    {
        start_down = down;
        start_caption = caption;
    }
    void Gas_Fors_Press(const QString& cylinders) override { presses.push_back(cylinders); }
    void Cut_Off_Interval(int ms) override { cut_off = ms; }
    void Idling_Checked(bool on) override { idling = on; }

    QString prompt;
    QColor colour;
    int progress = 0;
    int maximum = 0;
    bool start_down = true;
    QString start_caption;
    std::vector<QString> presses;
    int cut_off = 0;
    bool idling = false;
};

// Linear gas curve from g0 to gn over the nine default petrol points.
Points Line(std::int32_t g0, std::int32_t gn)
{
    Points g{};
    // Spaced evenly by index and not by petrol time, in integer arithmetic: Line(2000, 20000)
    // rises by 2250 a point, so point 1 is 4250.
    for (int i = 0; i < CLB_Points_Max; ++i)
        g[static_cast<std::size_t>(i)] = g0 + (gn - g0) * i / 8;
    return g;
}

// Sets up a four-cylinder engine running in step 1 on the default curve. The actions work on
// globals, so both SetUp and TearDown reset them; two of these globals point at members of the
// fixture and must be put back before it is destroyed.
class ACB_Actions_Test : public ::testing::Test {
protected:
    Settings_Class settings;
    Settings_Class* saved_settings = nullptr;
    Recording_View view;

    void SetUp() override
    {
        Link_State_Reset();
        Live_Status_Reset();
        Configuration_Reset();
        Configuration.Inject_Num = 4;
        ACB_State_Reset();
        CLB_Curve_Reset();
        CLB_Set_Points_Count(true);
        CLB_Petrol_Point = Petrol_Default;
        CLB_Gas_Point = Gas_Default;
        CLB_Idle_Point = 0;
        Transmit_Busy = false;
        saved_settings = Settings;
        Settings = &settings;
        // Entries 1 to 4 allow a difference of 50, and ACB_Step is set to 1 below, so averages of
        // 5000 and 5050 match.
        settings.ACB_Compar_Step = {0, 50, 50, 50, 50, 0, 0};
        Set_ACB_View(&view);
        Register_ACB_Actions();
        ACB_Save_Start_Curve();
        Engine_Running = true;
        ACB_Step = 1;
        // The largest range stands for no result yet, so the first smaller difference becomes the
        // best.
        ACB_Best_Diff = CLB_Gas_Range_Max;
    }

    void TearDown() override
    {
        Set_ACB_View(nullptr);
        Settings = saved_settings;
        ACB_State_Reset();
        CLB_Curve_Reset();
        Configuration_Reset();
        Link_State_Reset();
        Live_Status_Reset();
        Gas_Time_Avg = 0;
        Engine_Running = false;
    }

    static void Act(int code)
    {
        // Cleared first, so that a 1 afterwards was set by this action. If the check below fails
        // it returns from Act alone, before the empty entry is called, and the test goes on.
        ACB_Yield = 0;
        ASSERT_NE(ACB_Action_Of(code), nullptr) << code;
        ACB_Action_Of(code)();
    }
    // Asking has effects: 200 stores the gas average and 208 corrects the curve, so a test that
    // asks twice must restore the state in between or expect a second correction.
    static bool Holds(int code) { return ACB_Condition_Of(code)(); }

    static void Samples(std::int32_t petrol, std::int32_t gas, int count = 4)
    {
        // The actions divide sums by counts, so an average of 5000 over 4 samples is stored as
        // 20000 and divides back without a remainder.
        ACB_Petrol_Count = count;
        ACB_Petrol_Sum = petrol * count;
        ACB_Gas_Count = count;
        ACB_Gas_Sum = gas * count;
    }

    static void Expect_Sendable()
    {
        EXPECT_TRUE(ACB_Curve_Sendable(CLB_Petrol_Point, CLB_Gas_Point));
        for (const std::int32_t g : CLB_Gas_Point)
            EXPECT_LE(g, 32000);
    }
};

TEST_F(ACB_Actions_Test, Every_Action_And_Condition_Of_The_Steps_Is_Registered)
{
    for (int code : {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
                     41, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 99, 199})
        EXPECT_NE(ACB_Action_Of(code), nullptr) << code;
    for (int code : {200, 201, 206, 207, 208, 209, 213, 214})
        EXPECT_NE(ACB_Condition_Of(code), nullptr) << code;
}

TEST_F(ACB_Actions_Test, The_Curve_Is_Corrected_By_Ratio_Or_Shift_And_Never_Leaves_The_Axis)
{
    struct Case {
        const char* what;
        Points gas;
        std::int32_t petrol_avg, gas_avg;
        int shift_before;
        bool corrected;
        std::int32_t g0, gn;
        int shift_after;
    };
    // The top of this curve would fit after scaling, at 21440, but point 4 would reach 2000 + 1.08
    // x 29000 = 33320. Inner points have to be checked too, and such a curve is refused, not
    // shifted.
    Points bulge = Line(2000, 20000);
    bulge[4] = 31000;  // scaling by 1.08 would take it above the axis
    // The ratio 5400 / 5000 = 1.08 applies to the distance from point 0. A top of 30000 would
    // become 2000 + 1.08 x 28000 = 32240, above the axis, so the curve moves up by 500 instead. A
    // ratio of 0.4 would pull 20000 down to 9200, so it moves down by 500, unless point 0 would
    // turn negative (400 - 500). ACB_Shift_Count counts these moves with their sign and stops at 5
    // either way.
    const Case cases[] = {
        {"ratio 1.08", Line(2000, 20000), 5000, 5400, 0, true, 2000, 2000 + 19440, 0},
        {"above the axis: shift up", Line(2000, 30000), 5000, 5400, 0, true, 2500, 30500, 1},
        {"sixth shift up refused", Line(2000, 30000), 5000, 5400, 5, false, 2000, 30000, 5},
        {"too flat: shift down", Line(2000, 20000), 5000, 2000, 0, true, 1500, 19500, -1},
        {"shift down below 0 refused", Line(400, 20000), 5000, 2000, 0, false, 400, 20000, 0},
        {"sixth shift down refused", Line(2000, 20000), 5000, 2000, -5, false, 2000, 20000, -5},
        {"point above the axis refused", bulge, 5000, 5400, 0, false, 2000, 20000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLB_Gas_Point = c.gas;
        ACB_Shift_Count = static_cast<std::int8_t>(c.shift_before);
        ACB_Best_Diff = CLB_Gas_Range_Max;
        Samples(c.petrol_avg, c.gas_avg);
        EXPECT_EQ(Holds(208), c.corrected);
        EXPECT_EQ(Holds(209), !c.corrected);  // the negation corrects once more, or refuses again
        // The two conditions above have already worked on the curve and the counter, so both are
        // put back before the direct call whose exact result is checked.
        CLB_Gas_Point = c.gas;
        ACB_Shift_Count = static_cast<std::int8_t>(c.shift_before);
        ASSERT_EQ(ACB_Correct_Calibration(), c.corrected);
        EXPECT_EQ(CLB_Gas_Point[0], c.g0);
        EXPECT_EQ(CLB_Gas_Point[8], c.gn);
        EXPECT_EQ(ACB_Shift_Count, c.shift_after);
        // The flag is 1 after a correction as well as after a refusal; the return value tells them
        // apart.
        EXPECT_EQ(ACB_Correction_Failed, 1);
        Expect_Sendable();
    }
    // The middle points follow the run's rounding: 2000 + trunc(1.08 x 2250 + 0.5).
    CLB_Gas_Point = Line(2000, 20000);
    Samples(5000, 5400);
    ASSERT_TRUE(ACB_Correct_Calibration());
    EXPECT_EQ(CLB_Gas_Point[1], 2000 + 2430);
    // This keeps the curve from before the correction, whereas the offset correction keeps the
    // shifted one.
    EXPECT_EQ(ACB_Prev_Gas_Point, Line(2000, 20000));
}

// The limit itself still matches: a difference of 50 passes and 51 fails. Asking 200 also leaves
// the gas average in ACB_Gas_Average for later steps.
TEST_F(ACB_Actions_Test, The_Averages_Match_Within_The_Step_Range)
{
    Samples(5000, 5050);
    EXPECT_TRUE(Holds(200));
    EXPECT_EQ(ACB_Gas_Average, 5050);
    Samples(5000, 5051);
    EXPECT_FALSE(Holds(200));
    EXPECT_TRUE(Holds(201));
}

TEST_F(ACB_Actions_Test, A_Phase_Without_Samples_Or_Petrol_Time_Stops_The_Run_As_Failed)
{
    struct Case {
        std::int32_t petrol_count, petrol_sum, gas_count, gas_sum;
        int correction, take_best;
    };
    // No petrol samples, no gas samples, and petrol samples adding up to 0, by which no ratio can
    // be formed. 208 and 33 belong to the correction by ratio, 213 and 55 to the one by offset.
    const Case cases[] = {
        {0, 0, 4, 20000, 208, 33},
        {4, 20000, 0, 0, 208, 33},
        {4, 0, 4, 20000, 208, 33},
        {0, 0, 4, 20000, 213, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.correction);
        CLB_Gas_Point = Gas_Default;
        view.start_down = true;
        ACB_Stopping = 0;
        ACB_Final_Prompt.clear();
        ACB_Petrol_Count = c.petrol_count;
        ACB_Petrol_Sum = c.petrol_sum;
        ACB_Gas_Count = c.gas_count;
        ACB_Gas_Sum = c.gas_sum;
        EXPECT_FALSE(Holds(200));
        EXPECT_FALSE(Holds(c.correction));
        // The step that takes the best curve runs even after the failed condition and must leave
        // the curve alone, as nothing was measured to improve it.
        Act(c.take_best);
        EXPECT_EQ(ACB_Final_Prompt, QStringLiteral("Autocalibration failed. No pulse from petrol injectors."));
        EXPECT_FALSE(view.start_down);
        EXPECT_EQ(ACB_Yield, 1);
        EXPECT_EQ(CLB_Gas_Point, Gas_Default);
    }
}

TEST_F(ACB_Actions_Test, The_Offset_Shifts_The_Whole_Curve_Within_Its_Limits)
{
    struct Case {
        std::int32_t g0, gn, petrol_avg, gas_avg;
        bool corrected;
    };
    // The offset is the gas average minus the petrol average: +400 in the first case, -300 in the
    // second. The last two miss the limits at the top, with 31800 + 400 = 32200 and 12200 - 400 =
    // 11800.
    const Case cases[] = {
        {2000, 20000, 5000, 5400, true},
        {200, 20000, 5300, 5000, false},    // point 0 would be -100
        {2000, 31800, 5000, 5400, false},   // the top above the axis
        {2000, 12200, 5400, 5000, false},   // the top below 12000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.g0);
        const Points before = Line(c.g0, c.gn);
        CLB_Gas_Point = before;
        ACB_Best_Diff = CLB_Gas_Range_Max;
        Samples(c.petrol_avg, c.gas_avg);
        ASSERT_EQ(ACB_Offset_Correct(), c.corrected);
        // A refusal is all or nothing: the expected offset is then 0, so no point may have moved.
        const std::int32_t a = c.corrected ? c.gas_avg - c.petrol_avg : 0;
        for (int i = 0; i < CLB_Points_Max; ++i)
            EXPECT_EQ(CLB_Gas_Point[i], before[i] + a) << i;
        Expect_Sendable();
    }
    // Only a better offset becomes the best curve.
    CLB_Gas_Point = Line(2000, 20000);
    ACB_Best_Diff = CLB_Gas_Range_Max;
    Samples(5000, 5400);
    ASSERT_TRUE(ACB_Offset_Correct());
    EXPECT_EQ(ACB_Best_Diff, 400);
    EXPECT_EQ(ACB_Prev_Gas_Point, Line(2400, 20400));
    // An offset of -600 is still applied, giving Line(1800, 19800), but 600 is worse than the best
    // difference of 400, so the remembered curve stays.
    Samples(5000, 4400);
    ASSERT_TRUE(ACB_Offset_Correct());
    EXPECT_EQ(ACB_Prev_Gas_Point, Line(2400, 20400));
}

TEST_F(ACB_Actions_Test, The_Offset_Program_Takes_Back_The_Curve_It_Started_With_Never_Zeros)
{
    settings.ACB_Default_CLB = false;
    // These zeros would come back as the result if the program did not store its starting curve
    // before the first refusal. The offset below is 5000 - 5300 = -300, too much for a point 0 at
    // 200.
    ACB_Prev_Gas_Point.fill(0);
    CLB_Gas_Point = Line(200, 20000);
    const Points start = CLB_Gas_Point;
    Act(54);
    Act(23);
    Samples(5300, 5000);
    EXPECT_TRUE(Holds(214));  // point 0 would fall below 0
    Act(55);
    EXPECT_EQ(CLB_Gas_Point, start);
    EXPECT_EQ(ACB_Best_Diff, CLB_Gas_Range_Max);
}

TEST_F(ACB_Actions_Test, The_Best_Curve_Is_The_Previous_One_Rescaled_To_The_Best_Top)
{
    ACB_Prev_Gas_Point = Line(2000, 20000);
    CLB_Gas_Point = Line(2500, 30500);
    // The ratio is the best top over the present one, 27450 / 30500. It scales the previous curve
    // around its own point 0: 2000 + 0.9 x 18000 = 18200.
    ACB_Best_Last_Gas = 27450;  // r = 0.9
    Act(33);
    EXPECT_EQ(CLB_Gas_Point[0], 2000);
    EXPECT_EQ(CLB_Gas_Point[8], 2000 + 16200);
    EXPECT_EQ(ACB_Prev_Gas_Point, CLB_Gas_Point);
    EXPECT_EQ(ACB_Best_Diff, CLB_Gas_Range_Max);
    EXPECT_EQ(ACB_Yield, 1);
}

TEST_F(ACB_Actions_Test, The_Idle_Point_Follows_The_Curve_Segment_Of_The_Idle_Gas_Time)
{
    struct Case {
        bool feature;
        std::int32_t x0;
        std::uint8_t idle_before;
        std::uint8_t idle;
        std::int32_t petrol, gas;
    };
    // The time is looked up on the petrol axis: 7000 lies a third of the way from point 3 to point
    // 4, so the gas time is 7520 + 2760 / 3 = 8440. 30000 is taken as 12000 - 50 = 11950. With
    // Idle_Point_Supported the same 7000 sets idle point 2 instead of 3, while both times stay the
    // same.
    const Case cases[] = {
        {false, 7000, 0, 3, 7000, 8440},
        {false, 1000, 0, 1, 1000, 2920},   // segment 0: the idle point is 1
        {false, 30000, 0, 4, 11950, 12994},  // beyond point 5: 50 us below it
        {false, 0, 2, 2, 0, 3840},          // no point below: idle point kept, gas raised to point 1
        {true, 7000, 0, 2, 7000, 8440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x0);
        Idle_Point_Supported = c.feature;
        CLB_Idle_Point = c.idle_before;
        ACB_Gas_Average = c.x0;
        ACB_Idle_Check();
        EXPECT_EQ(CLB_Idle_Point, c.idle);
        EXPECT_EQ(ACB_Idle_Petrol, c.petrol);
        EXPECT_EQ(ACB_Idle_Gas, c.gas);
    }
    // A flat stretch between points 1 and 2 leaves the idle point alone.
    Idle_Point_Supported = true;
    CLB_Idle_Point = 0;
    // ACB_Gas_Average is still 7000 from the last case, which moved the idle point to 2 there; the
    // 0 expected here shows that no move took place.
    CLB_Petrol_Point[2] = CLB_Petrol_Point[1];
    ACB_Idle_Check();
    EXPECT_EQ(CLB_Idle_Point, 0);
}

TEST_F(ACB_Actions_Test, The_Idle_Gas_Time_Decides_The_Result_While_Start_Is_Down)
{
    struct Case {
        std::int32_t gas_time;
        bool in_range;
        const char* text;
    };
    Configuration.Inject_Type = QString();  // no type: 4500..5500 us
    // A long gas time calls for larger jets, a short one for smaller. The loop does not clear the
    // prompt, so the case that expects it empty belongs before those that set it.
    const Case cases[] = {
        {5000, true, ""},
        {5600, false, "Increase jet diameter and repeat autocalibration."},
        {4400, false, "Decrease jet diameter and repeat autocalibration."},
    };
    ACB_Gas_Average = 7000;
    for (const Case& c : cases) {
        Gas_Time_Avg = c.gas_time;
        EXPECT_EQ(Holds(206), c.in_range) << c.gas_time;
        EXPECT_EQ(ACB_Final_Prompt, QString::fromLatin1(c.text));
    }
}

TEST_F(ACB_Actions_Test, The_Run_Result_Sets_The_Idle_Point_Or_Reports_The_Failure)
{
    Configuration.Inject_Type = QString();
    Gas_Time_Avg = 5000;
    ACB_Gas_Average = 7000;
    // With the flag at 1 the run counts as failed. The advice then follows the averages, gas at
    // 5600 against petrol at 5000, although the idle time of 5000 is in range.
    ACB_Correction_Failed = 1;
    Samples(5000, 5600);
    Act(34);
    EXPECT_EQ(ACB_Final_Prompt,
              QStringLiteral("Autocalibration failed. Increase jet diameter and repeat autocalibration."));
    EXPECT_EQ(ACB_Yield, 0);  // goes on at once
    EXPECT_EQ(CLB_Gas_Point, Gas_Default);

    ACB_Final_Prompt.clear();
    ACB_Correction_Failed = 0;
    // Point 3 slides along its segment onto the idle time, from 6000 and 7520 to 7000 and 8440.
    Act(34);
    EXPECT_TRUE(ACB_Final_Prompt.isEmpty());
    EXPECT_EQ(CLB_Idle_Point, 3);
    EXPECT_EQ(CLB_Petrol_Point[3], 7000);
    EXPECT_EQ(CLB_Gas_Point[3], 8440);
    EXPECT_TRUE(view.idling);
    EXPECT_EQ(ACB_Yield, 1);
    // 35 fills in the success text only when the prompt is empty; at the end of this test it
    // leaves the advice from 34 standing.
    Act(35);
    EXPECT_EQ(ACB_Final_Prompt, QStringLiteral("Autocalibration successfully completed."));

    // Out of the injector's idle range: finished with the recommendation.
    ACB_Final_Prompt.clear();
    Gas_Time_Avg = 6000;
    Act(34);
    EXPECT_EQ(ACB_Final_Prompt,
              QStringLiteral("Autocalibration finished. Increase jet diameter and repeat autocalibration."));
    Act(35);
    EXPECT_EQ(ACB_Final_Prompt,
              QStringLiteral("Autocalibration finished. Increase jet diameter and repeat autocalibration."));
}

TEST_F(ACB_Actions_Test, Respacing_Moves_The_Points_Around_The_Idle_Time_Or_Is_Undone)
{
    ACB_Gas_Average = 5000;
    ASSERT_TRUE(CLB_Respace_Points());
    // Points 0 and 6 to 8 stay. Point 4 lands halfway between its neighbours on both axes: (8000 +
    // 12500) / 2 = 10250 and (9858 + 13500) / 2 = 11679.
    EXPECT_EQ(CLB_Petrol_Point, (Points{0, 3500, 6500, 8000, 10250, 12500, 16000, 20000, 25000}));
    EXPECT_EQ(CLB_Gas_Point, (Points{2000, 4698, 8778, 9858, 11679, 13500, 16720, 20400, 25000}));
    Expect_Sendable();

    // With the idle time at 0, or at the last petrol point or beyond, respacing returns false and
    // must leave both curves whole, not half moved.
    for (const std::int32_t x0 : {0, 25000, 40000}) {
        CLB_Petrol_Point = Petrol_Default;
        CLB_Gas_Point = Gas_Default;
        ACB_Gas_Average = x0;
        EXPECT_FALSE(CLB_Respace_Points()) << x0;
        EXPECT_EQ(CLB_Petrol_Point, Petrol_Default);
        EXPECT_EQ(CLB_Gas_Point, Gas_Default);
    }
    // Equal neighbours give no line to put a point on.
    CLB_Petrol_Point[4] = CLB_Petrol_Point[2];
    // Points 2 and 4 now share the petrol time 4000, so interpolating between them would divide by
    // zero.
    EXPECT_FALSE(CLB_Reinterpolate_Point(3));
    EXPECT_EQ(CLB_Gas_Point, Gas_Default);
}

TEST_F(ACB_Actions_Test, Supports_Come_From_The_Samples_Of_A_Running_Engine_Within_Their_Ranges)
{
    struct Case {
        const char* what;
        std::int32_t diff_pressure;
        bool cng;
        int stopped_samples;  // of the 31, with other values
        int sup_diff, supp_diff, supp_lambda;
    };
    // The sum of 31 samples is divided by 30 and rounded to tens: 4650 div 30 = 155, and (155 + 5)
    // div 10 = 16. The zeros of a stopped engine must not count, or 3150 div 30 = 105 would give
    // 11. A pressure of 5000 ends at the upper limits, 25 and 250.
    const Case cases[] = {
        {"31 samples of 150", 150, false, 0, 16, 150, 77},
        {"engine stopped for 10", 150, false, 10, 16, 150, 77},
        {"with CNG the supply voltage", 150, true, 0, 16, 150, 1380},
        {"beyond the ranges", 5000, false, 0, 25, 250, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNG_On = c.cng;
        Configuration.Supp_Lambda = 77;
        // 37 opens a new collection, 38 adds one sample and asks for the next with a countdown of
        // 1, and 39 writes the supports. Without 37 the samples of the case before would still
        // count.
        Act(37);
        for (int i = 0; i < 31; ++i) {
            Engine_Running = i >= c.stopped_samples;
            PressureDifferential_Current = Engine_Running ? c.diff_pressure : 0;
            PressureCollector_Current = Engine_Running ? 100 : 0;
            TempGas_Current = Engine_Running ? 400 : 0;
            Power_Current = 1380;
            Act(38);
            EXPECT_EQ(ACB_Countdown, 1);
        }
        Act(39);
        EXPECT_EQ(Configuration.Sup_Diff_Press, c.sup_diff);
        EXPECT_EQ(Configuration.Supp_DiffPress, c.supp_diff);
        EXPECT_EQ(Configuration.Sup_Coll_Press, 10);  // (3100 div 30 + 5) div 10
        EXPECT_EQ(Configuration.Supp_CollPress, 100);
        EXPECT_EQ(Configuration.Sup_Temp_Gas, 41);  // (12400 div 30 + 5) div 10
        EXPECT_EQ(Configuration.Supp_TempGas, 40);
        EXPECT_EQ(Configuration.Supp_Lambda, c.supp_lambda);
    }
}

TEST_F(ACB_Actions_Test, Influences_Are_Put_Back_Only_When_This_Run_Cleared_Them)
{
    const auto set_all = [](int v) {
        Configuration_Class& c = Configuration;
        for (int* f : {&c.Inf_Diff_Press, &c.Inf_Coll_Press, &c.Inf_Coll_Press_Big, &c.Inf_Temp_Gas, &c.Inf_Lambda,
                       &c.Infl_CollPress_S0, &c.Infl_CollPress_S1, &c.Infl_CollPress_S2, &c.Infl_CollPress_S3,
                       &c.Infl_CollPress_B0, &c.Infl_CollPress_B1, &c.Infl_CollPress_B2, &c.Infl_CollPress_B3,
                       &c.Infl_DiffPress_S, &c.Infl_DiffPress_B, &c.Infl_TempGas_S, &c.Infl_TempGas_B,
                       &c.Infl_Lambda})
            *f = v;
    };
    const auto all_are = [](int v) {
        const Configuration_Class& c = Configuration;
        return c.Inf_Diff_Press == v && c.Inf_Coll_Press == v && c.Inf_Coll_Press_Big == v && c.Inf_Temp_Gas == v
               && c.Inf_Lambda == v && c.Infl_CollPress_S0 == v && c.Infl_CollPress_S3 == v
               && c.Infl_CollPress_B0 == v && c.Infl_CollPress_B3 == v && c.Infl_DiffPress_S == v
               && c.Infl_DiffPress_B == v && c.Infl_TempGas_S == v && c.Infl_TempGas_B == v && c.Infl_Lambda == v;
    };
    set_all(5);
    // The ECU holds them, as Start's copy of its image found them.
    Configuration_Hold();
    ACB_Start_Image = ECU_Image_Copy();
    Act(22);
    EXPECT_TRUE(all_are(0));
    Act(22);  // a second clear keeps what the first saved
    Act(41);
    EXPECT_TRUE(all_are(5));
    set_all(15);  // edited after the run put them back
    // The first 41 used up the saved values; otherwise this one would overwrite the 15 entered
    // since with the old 5.
    Act(41);
    EXPECT_TRUE(all_are(15));

    // A run stopped before it cleared anything leaves them as they are.
    ACB_Save_Start_Curve();
    set_all(10);
    Act(37);
    // 39 runs here without a 38 before it, so it has no samples, and with nothing cleared the
    // influences must stay at 10.
    Act(39);
    EXPECT_TRUE(all_are(10));
}

TEST_F(ACB_Actions_Test, Live_Samples_Go_Into_The_Sums_Of_The_Phase_While_Sampling)
{
    struct Case {
        std::uint8_t pause, petrol_phase;
        bool engine;
        int petrol_count, gas_count;
    };
    // The phase flag decides which count and sum grow. During a pause or with the engine stopped
    // the sample is dropped.
    const Case cases[] = {
        {0, 1, true, 1, 0},
        {0, 0, true, 0, 1},
        {1, 1, true, 0, 0},
        {0, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        ACB_Petrol_Count = ACB_Petrol_Sum = ACB_Gas_Count = ACB_Gas_Sum = 0;
        ACB_Pause = c.pause;
        ACB_Petrol_Phase = c.petrol_phase;
        Engine_Running = c.engine;
        ACB_Add_Live_Sample(4800);
        EXPECT_EQ(ACB_Petrol_Count, c.petrol_count);
        EXPECT_EQ(ACB_Petrol_Sum, 4800 * c.petrol_count);
        EXPECT_EQ(ACB_Gas_Count, c.gas_count);
        EXPECT_EQ(ACB_Gas_Sum, 4800 * c.gas_count);
    }
}

TEST_F(ACB_Actions_Test, The_Stop_Program_Restores_Points_And_Idle_Point_That_Start_Found)
{
    CLB_Idle_Point = 2;
    // This comes before the save because the start curve is taken from what the ECU is known to
    // hold, idle point 2 included.
    CLB_Curve_Hold();  // as the ECU's read leaves it
    ACB_Save_Start_Curve();
    // The run took the default curve and re-spaced it with a new idle point.
    settings.ACB_Default_CLB = true;
    Act(21);
    ACB_Gas_Average = 5000;
    CLB_Respace_Points();
    CLB_Idle_Point = 3;
    // Proves that the points really moved, so the restore below cannot pass by doing nothing.
    ASSERT_NE(CLB_Petrol_Point, Petrol_Default);
    CLB_Selected_Point = 4;
    Act(36);
    EXPECT_EQ(CLB_Petrol_Point, Petrol_Default);
    EXPECT_EQ(CLB_Gas_Point, Gas_Default);
    EXPECT_EQ(CLB_Idle_Point, 2);
    EXPECT_EQ(CLB_Selected_Point, -1);
    EXPECT_EQ(ACB_Pause, 1);
    EXPECT_EQ(ACB_Yield, 1);
}

// A chart's edit left unsent at Start is no part of what Stop gives back:
// the ECU gets the points it held at Start.
TEST_F(ACB_Actions_Test, The_Stop_Gives_Back_The_ECUs_Points_Not_A_Charts_Unsent_Edit)
{
    CLB_Curve_Hold();  // what the ECU holds
    CLB_Gas_Point[3] += 200;
    CLB_Curve_Edited();
    ACB_Save_Start_Curve();
    CLB_Gas_Point[5] += 700;  // the run's own change
    // Point 3 stands at 7720 from the edit and point 5 at 13740 from the run; both must return to
    // the held 7520 and 13040.
    Act(36);
    EXPECT_EQ(CLB_Gas_Point, Gas_Default);
    EXPECT_EQ(CLB_Petrol_Point, Petrol_Default);
}

TEST_F(ACB_Actions_Test, A_Run_Starts_On_The_Default_Curve_Scaled_To_Its_Top_Or_On_The_Curve_As_It_Is)
{
    settings.ACB_Default_CLB = false;
    CLB_Gas_Point = Line(2000, 20000);
    ACB_Shift_Count = 3;
    Act(21);
    EXPECT_EQ(CLB_Gas_Point, Line(2000, 20000));
    EXPECT_EQ(ACB_Shift_Count, 0);
    EXPECT_EQ(ACB_Step, 0);
    EXPECT_EQ(ACB_Pause, 1);

    settings.ACB_Default_CLB = true;
    ACB_Default_Last_Gas = 12;
    Act(21);
    // The default line of the unknown type ends at 25 ms; scaled by 12000 / 25000 around point 0.
    EXPECT_EQ(CLB_Gas_Point[0], 2000);
    // 12 ms over 25 ms is 0.48, applied to the 23000 between point 0 and the top, which gives
    // 11040. The scaled curve also becomes the previous curve and its top the best one, so later
    // steps have something to fall back on.
    EXPECT_EQ(CLB_Gas_Point[8], 2000 + 11040);
    EXPECT_EQ(ACB_Best_Last_Gas, CLB_Gas_Point[8]);
    EXPECT_EQ(ACB_Prev_Gas_Point, CLB_Gas_Point);

    // A curve that may not be sent (nothing was ever read) is not sent: the run fails.
    settings.ACB_Default_CLB = false;
    CLB_Petrol_Point.fill(0);
    CLB_Gas_Point.fill(0);
    view.start_down = true;
    Act(21);
    EXPECT_FALSE(view.start_down);
    EXPECT_TRUE(ACB_Final_Prompt.startsWith(QStringLiteral("Autocalibration failed.")));
}

TEST_F(ACB_Actions_Test, The_Phases_Force_Exactly_The_Group_And_Release_Every_Button)
{
    ECU_Connected = true;
    struct Case {
        int code;
        const char* group;
        const char* pressed;
        std::uint8_t pending;
        std::uint8_t petrol_phase;
    };
    // 28 and 30 queue the forcing and 20, 24 and 26 the petrol mode, while 29 and 27 only set the
    // buttons. Cylinders beyond Inject_Num and characters that are no cylinder number drop out of
    // the group; if none remain, no command is queued.
    const Case cases[] = {
        {28, "13", "13", Cmd_Gas_Fors, 0},
        {30, "1234", "1234", Cmd_Gas_Fors, 0},
        {29, "12", "12", 0, 0},
        {28, "", "", 0, 0},       // no cylinder: no forcing frame
        {28, "56", "", 0, 0},     // cylinders this engine lacks
        {28, "1+3", "13", Cmd_Gas_Fors, 0},
        {24, "13", "", Cmd_Petrol_Mode, 1},
        {26, "13", "", Cmd_Petrol_Mode, 1},
        {27, "13", "", 0, 1},
        {20, "13", "", Cmd_Petrol_Mode, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Pending_Command = 0;
        view.presses.clear();
        ACB_Group_Cylinders = QString::fromLatin1(c.group);
        Act(c.code);
        ASSERT_EQ(view.presses.size(), 1U);
        EXPECT_EQ(view.presses[0], QString::fromLatin1(c.pressed));
        EXPECT_EQ(Pending_Command, c.pending);
        EXPECT_EQ(ACB_Petrol_Phase, c.petrol_phase);
        EXPECT_EQ(ACB_Yield, 1);
    }
}

TEST_F(ACB_Actions_Test, The_End_Of_A_Run_Owes_The_Petrol_Mode_And_The_Release_Frees_The_Page)
{
    ECU_Connected = true;
    ACB_Running = 1;
    ACB_Stopping = 1;
    ACB_Final_Prompt = QStringLiteral("Autocalibration stopped.");
    Pending_Command = Cmd_Gas_Fors;
    // The petrol mode replaces the forcing command still waiting. ACB_Running stays 1 through the
    // two-second countdown, since the run is over only when 99 releases the page.
    Act(199);
    EXPECT_EQ(Pending_Command, Cmd_Petrol_Mode);
    EXPECT_TRUE(Petrol_Mode_Owed);
    EXPECT_FALSE(view.start_down);
    EXPECT_EQ(view.prompt, ACB_Final_Prompt);
    EXPECT_EQ(ACB_Countdown, ACB_Ticks_2s);
    EXPECT_EQ(ACB_Stopping, 0);
    EXPECT_EQ(ACB_Running, 1);

    // Without a connection the request is still owed.
    ECU_Connected = false;
    Pending_Command = 0;
    Petrol_Mode_Owed = false;
    Act(199);
    EXPECT_TRUE(Petrol_Mode_Owed);

    // 0xE0 turning into 0xC0 shows that 99 clears the bit 0x20 and leaves the other two set.
    Msg_Queue.Flags = 0xE0;
    view.Gauge(17, 30);
    Act(99);
    EXPECT_EQ(ACB_Running, 0);
    EXPECT_EQ(ACB_Yield, 1);
    EXPECT_EQ(Msg_Queue.Flags, 0xC0);
    EXPECT_EQ(view.cut_off, 2000);
    EXPECT_EQ(view.progress, 0);
    EXPECT_EQ(view.start_caption, QStringLiteral("Start"));
}

// A program without the end step (the installer's) ends its run at the
// release: the result shown and every cylinder owed back to petrol.
TEST_F(ACB_Actions_Test, A_Release_Without_The_End_Step_Still_Ends_On_Petrol)
{
    ECU_Connected = true;
    ACB_Running = 1;
    ACB_Final_Prompt = QStringLiteral("Autocalibration is successfully completed.");
    Pending_Command = Cmd_Gas_Fors;
    // Begins a program in which 199 has not run, so 99 itself has to replace the forcing command
    // and show the result.
    ACB_Program_Begins();
    Act(99);
    EXPECT_EQ(ACB_Running, 0);
    EXPECT_EQ(Pending_Command, Cmd_Petrol_Mode);
    EXPECT_TRUE(Petrol_Mode_Owed);
    EXPECT_EQ(view.prompt, ACB_Final_Prompt);
    EXPECT_EQ(view.start_caption, QStringLiteral("Start"));

    // After an end step the release does not owe it a second time.
    ACB_Running = 1;
    Act(199);
    // Cleared as if the petrol mode had gone out, so that a request queued again by 99 would be
    // seen.
    Petrol_Mode_Owed = false;
    Pending_Command = 0;
    Act(99);
    EXPECT_FALSE(Petrol_Mode_Owed);
    EXPECT_EQ(Pending_Command, 0);
}

}  // namespace
