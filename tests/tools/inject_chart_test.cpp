/*
 * Checks the geometry of the injection chart: how long a time it spans, how that time scales to a
 * width of 506, and where bars and start lines fall. The tests start from one four-cylinder input
 * and change single fields, so each expected number can be worked out from that input. The gas
 * shift and the span feed the bar positions, and are therefore also tested by themselves.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "tools/inject_chart.h"

namespace {

// Timing[0] is the period, not an offset, since cylinder 1 starts at 0; Timing[1] to Timing[3] are
// the starts of cylinders 2 to 4. Times are in microseconds.
Inject_Chart_Input Four_Cylinders()
{
    Inject_Chart_Input in;
    in.Inject_Num = 4;
    in.Timing = {20000, 5000, 10000, 15000, 0, 0, 0, 0};
    in.Petrol = {3000, 3000, 3000, 3000, 0, 0, 0, 0};
    return in;
}

struct Shift_Case {
    const char* name;
    bool gas_mode;
    int petrol_1;
    int gas_1;
    int shift;
};

class Gas_Shift : public ::testing::TestWithParam<Shift_Case> {};

TEST_P(Gas_Shift, Ends_The_First_Gas_Bar_300_us_After_Its_Petrol_Bar)
{
    const Shift_Case& c = GetParam();
    Inject_Chart_Input in = Four_Cylinders();
    in.Gas_Mode = c.gas_mode;
    in.Petrol[0] = c.petrol_1;
    in.Gas[0] = c.gas_1;
    EXPECT_EQ(Inject_Gas_Shift(in), c.shift);
}

// The shift is petrol + 300 - gas: 3000 + 300 - 2500 = 800. A gas time of 3300 gives exactly 0,
// and without a gas time or outside gas mode there is no shift.
INSTANTIATE_TEST_SUITE_P(Cases, Gas_Shift,
                         ::testing::Values(Shift_Case{"gas_shorter", true, 3000, 2500, 800},
                                           Shift_Case{"gas_long_enough", true, 3000, 3300, 0},
                                           Shift_Case{"no_gas_time", true, 3000, 0, 0},
                                           Shift_Case{"petrol_mode", false, 3000, 2500, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Inject_Chart, Span_Covers_The_Last_Bar_But_Never_Less_Than_The_Period)
{
    Inject_Chart_Input in = Four_Cylinders();
    EXPECT_EQ(Inject_Span(in), 20000);  // 15000 + 3000 < 20000
    EXPECT_DOUBLE_EQ(Inject_Scale_X(Inject_Span(in)), 506.0 / 20000);

    // The last bar now ends at 15000 + 8000 = 23000, past the period of 20000, so it sets the
    // span.
    in.Petrol[3] = 8000;
    EXPECT_EQ(Inject_Span(in), 23000);

    // The last cylinder follows the count; a count of 7 ends at cylinder 7.
    in.Inject_Num = 7;
    in.Timing[6] = 30000;
    in.Petrol[6] = 1000;
    EXPECT_EQ(Inject_Span(in), 31000);
}

TEST(Inject_Chart, Bars_Sit_In_Their_Lanes_At_Offset_Times_Scale)
{
    Inject_Chart_Input in = Four_Cylinders();
    const double scale = 506.0 / 20000;
    const std::vector<Inject_Bar> bars = Inject_Bars(in, false);
    ASSERT_EQ(bars.size(), 4u);
    for (int k = 1; k <= 4; ++k) {
        const Inject_Bar& bar = bars[static_cast<std::size_t>(k - 1)];
        // Cylinder 1 must not take its start from Timing[0], which holds the period. For cylinder
        // 2 the bar runs from 5000 to 8000, that is from 126.5 to 202.4 at 0.0253 per microsecond.
        const double start = k == 1 ? 0 : in.Timing[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(bar.Cylinder, k);
        EXPECT_EQ(bar.Lane, 9 - k);
        EXPECT_DOUBLE_EQ(bar.X1, start * scale);
        EXPECT_DOUBLE_EQ(bar.X2, (start + 3000) * scale);
    }
    EXPECT_TRUE(Inject_Bars(in, true).empty()) << "gas bars only in gas mode";
}

TEST(Inject_Chart, Gas_Bars_Are_Shifted_Behind_The_Petrol_Bars)
{
    Inject_Chart_Input in = Four_Cylinders();
    in.Gas_Mode = true;
    in.Gas = {2500, 2500, 2500, 2500, 0, 0, 0, 0};
    const double scale = Inject_Scale_X(Inject_Span(in));
    const std::vector<Inject_Bar> gas = Inject_Bars(in, true);
    ASSERT_EQ(gas.size(), 4u);
    // The shift of 800 comes from cylinder 1 and moves the other gas bars by the same amount; the
    // first bar ends at 800 + 2500 = 3300.
    EXPECT_DOUBLE_EQ(gas[0].X1, 800 * scale);
    EXPECT_DOUBLE_EQ(gas[0].X2, 3300 * scale);
    EXPECT_DOUBLE_EQ(gas[2].X1, (10000 + 800) * scale);

    const std::vector<double> petrol_lines = Inject_Start_Lines(in, false);
    const std::vector<double> gas_lines = Inject_Start_Lines(in, true);
    // The first line stands 1 to the right of its bar's start, and a closing line stands at the
    // full width of 506, which the gas shift does not move.
    EXPECT_EQ(petrol_lines, (std::vector<double>{1, 5000 * scale, 10000 * scale, 15000 * scale, 506}));
    EXPECT_EQ(gas_lines,
              (std::vector<double>{800 * scale + 1, 5800 * scale, 10800 * scale, 15800 * scale, 506}));
}

struct Count_Case {
    int inject_num;
    std::size_t bars;
};

class Bar_Count : public ::testing::TestWithParam<Count_Case> {};

TEST_P(Bar_Count, Cylinders_5_And_6_By_The_Count_7_And_8_Only_For_8)
{
    Inject_Chart_Input in = Four_Cylinders();
    in.Inject_Num = GetParam().inject_num;
    EXPECT_EQ(Inject_Bars(in, false).size(), GetParam().bars);
    EXPECT_EQ(Inject_Start_Lines(in, false).size(), GetParam().bars + 1);
}

// At least four bars are drawn and at most eight, even for counts of 0 or 12. A count of 7 draws
// six, as cylinders 7 and 8 come only as a pair.
INSTANTIATE_TEST_SUITE_P(Counts, Bar_Count,
                         ::testing::Values(Count_Case{1, 4}, Count_Case{4, 4}, Count_Case{5, 5}, Count_Case{6, 6},
                                           Count_Case{7, 6}, Count_Case{8, 8}, Count_Case{0, 4},
                                           Count_Case{12, 8}));

TEST(Inject_Chart, Nothing_Divides_By_A_Zero_Span_And_Far_Values_Stay_Numbers)
{
    const Inject_Chart_Input zeros;
    EXPECT_EQ(Inject_Span(zeros), 0);
    EXPECT_EQ(Inject_Scale_X(0), 0.0);
    for (const Inject_Bar& bar : Inject_Bars(zeros, false))
        EXPECT_EQ(bar.X2 - bar.X1, 0.0);

    Inject_Chart_Input wild = Four_Cylinders();
    // Cylinder 4 starts at INT32_MAX and lasts 65535, a sum that does not fit 32 bits; a wrapped
    // sum would make the span negative.
    wild.Timing = {-5, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, 0};
    wild.Petrol.fill(65535);
    wild.Gas_Mode = true;
    wild.Gas.fill(1);
    EXPECT_GT(Inject_Span(wild), 0);
    for (const bool gas : {false, true})
        for (const Inject_Bar& bar : Inject_Bars(wild, gas)) {
            EXPECT_TRUE(std::isfinite(bar.X1));
            EXPECT_TRUE(std::isfinite(bar.X2));
        }
}

}  // namespace
