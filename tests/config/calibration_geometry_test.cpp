// The chart's geometry: coordinates of times and pressures on the plot and
// back, on both point counts, and what a chart without size or range gives.
#include <gtest/gtest.h>

#include <cmath>

#include "record/calibration_curve.h"
#include "config/calibration_geometry.h"

namespace {

// Checks the conversions between petrol time, gas time or pressure and plot pixels against numbers
// worked out by hand. The point count gives the petrol axis its range, the control size gives the
// plot its size, and the conversions read both from state shared across the program. The fixture
// therefore resets the curve before each test, and both curve and geometry after it, so no test
// sees another's chart.
class Calibration_Geometry_Test : public ::testing::Test {
protected:
    void SetUp() override { CLB_Curve_Reset(); }
    void TearDown() override
    {
        CLB_Geometry_Reset();
        CLB_Curve_Reset();
    }
    // The chart's design size and the point count given.
    static void Chart(bool nine)
    {
        // The scale comes last because its factors need both inputs: 497 / 25000 pixels per µs
        // takes the width from the geometry and the range from the point count.
        CLB_Set_Points_Count(nine);
        CLB_Set_Geometry(545, 360);
        CLB_Set_Scale();
    }
};

TEST_F(Calibration_Geometry_Test, TimesAndPixelsOnBothPointCounts)
{
    const struct {
        bool nine;
        std::int32_t petrol;
        int x;
    } petrol_cases[] = {
        {true, 0, 0},        {true, 25000, 497}, {true, 12500, 248},  // 248.5 truncated
        {true, 5000, 99},    {false, 20000, 497}, {false, 10000, 248}, {false, 5000, 124},
    };
    for (const auto& c : petrol_cases) {
        Chart(c.nine);
        EXPECT_EQ(CLB_X_Of_Petrol(c.petrol), c.x) << c.petrol << (c.nine ? " nine" : " six");
    }

    Chart(true);
    EXPECT_EQ(CLB_Plot_Width, 497);
    EXPECT_EQ(CLB_Plot_Height, 320);
    const struct {
        std::int32_t gas;
        int y;
    } gas_cases[] = {{0, 320}, {32000, 0}, {16000, 160}, {10280, 218}, {3840, 282}};
    // The pixel count is truncated before it is taken from the height, since Y runs downward:
    // 10280 / 100 gives 102, and 320 - 102 = 218, where truncating 217.2 would give 217.
    for (const auto& c : gas_cases)
        EXPECT_EQ(CLB_Y_Of_Gas(c.gas), c.y) << c.gas;

    const struct {
        int pixel;
        std::int32_t petrol;
        std::int32_t gas;
    } back_cases[] = {{0, 0, 32000}, {1, 50, 31900}, {320, 16096, 0}, {160, 8048, 16000}};
    // A petrol pixel is 25000 / 497 = 50.3 µs wide, so pixel 1 truncates to 50 and pixel 320 to
    // 16096.
    for (const auto& c : back_cases) {
        EXPECT_EQ(CLB_Petrol_Of_X(c.pixel), c.petrol) << c.pixel;
        EXPECT_EQ(CLB_Gas_Of_Y(c.pixel), c.gas) << c.pixel;
    }
    EXPECT_EQ(CLB_Petrol_Of_X(497), 25000);

    // The map view's pressure axis: 0 .. 2.00 bar over the plot's height.
    EXPECT_EQ(CLB_Y_Of_Press(0), 320);
    EXPECT_EQ(CLB_Y_Of_Press(100), 160);
    EXPECT_EQ(CLB_Y_Of_Press(200), 0);
    EXPECT_DOUBLE_EQ(CLB_Y_Per_Press, 1.6);
    EXPECT_DOUBLE_EQ(CLB_X_Per_Petrol, 497.0 / 25000);
    EXPECT_DOUBLE_EQ(CLB_Gas_Per_Y, 100.0);
}

TEST_F(Calibration_Geometry_Test, NoSizeOrNoRangeConvertsToTheOrigin)
{
    const struct {
        const char* what;
        int width;
        int height;
        bool count_set;
    } cases[] = {
        {"zero-size control", 0, 0, true},
        {"control inside its margins", 40, 30, true},
        {"no axis range yet", 545, 360, false},
    };
    for (const auto& c : cases) {
        // Drops the point count of the case before; without this the last case would still have an
        // axis range.
        CLB_Curve_Reset();
        if (c.count_set)
            CLB_Set_Points_Count(true);
        CLB_Set_Geometry(c.width, c.height);
        CLB_Set_Scale();
        // The margins take 48 by 40 pixels. Readiness depends on size alone, so the case without a
        // range is ready yet still converts to 0.
        EXPECT_EQ(CLB_Geometry_Ready(), c.width > 48 && c.height > 40) << c.what;
        EXPECT_EQ(CLB_X_Of_Petrol(5000), 0) << c.what;
        EXPECT_EQ(CLB_Petrol_Of_X(100), 0) << c.what;
        if (c.width == 0) {
            EXPECT_EQ(CLB_Gas_Of_Y(100), 0) << c.what;
        }
        EXPECT_GE(CLB_Plot_Width, 0) << c.what;
        EXPECT_GE(CLB_Plot_Height, 0) << c.what;
        // A plot of zero size must not turn the per-pixel factors into a division by zero.
        EXPECT_TRUE(std::isfinite(CLB_Petrol_Per_X) && std::isfinite(CLB_Gas_Per_Y)) << c.what;
    }
}

TEST_F(Calibration_Geometry_Test, MousePositionOnARescaledChartMapsBackToTheBitmap)
{
    Chart(true);
    const struct {
        QPoint at;
        QSize control;
        QPoint bitmap;
    } cases[] = {
        {{200, 100}, {545, 360}, {200, 100}},  // shown at its own size
        {{200, 100}, {1090, 720}, {100, 50}},  // twice as large
        {{545, 360}, {817, 540}, {363, 239}},  // per mille, truncated: 667 and 666
        {{30, 40}, {0, 0}, {30, 40}},          // a control without size is taken as it is
    };
    // For the 817 by 540 control, 545 * 667 / 1000 gives 363 and 360 * 666 / 1000 gives 239.
    for (const auto& c : cases)
        EXPECT_EQ(CLB_Bitmap_Of_Control(c.at, c.control), c.bitmap) << c.control.width();
}

}  // namespace
