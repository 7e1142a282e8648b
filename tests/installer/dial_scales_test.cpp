// The dials' scales: the needle's angle and triangle for a value, and the
// face's ticks, which must stand where the needle points.
#include <gtest/gtest.h>

#include <cmath>

#include "installer/dial_scales.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// The angle of a needle's tip seen from the centre, in the dials' convention.
double Tip_Angle(const Dial_Needle_Triangle& needle, int width)
{
    const int half = width / 2;
    double a = std::atan2(needle.Tip.x() - half, needle.Tip.y() - half) * 180.0 / Pi;
    return a < 0 ? a + 360.0 : a;
}

double Angle_Gap(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

TEST(Dial_Scales, NeedleAnglesFollowTheLiveDisplaysRanges)
{
    struct Case {
        Dial_Scale_Kind Kind;
        std::int32_t Value;
        double Angle;
    };
    const Case cases[] = {
        {Dial_Scale_Kind::RPM, 0, 300.0},
        {Dial_Scale_Kind::RPM, 8000, 60.0},
        {Dial_Scale_Kind::RPM, 4000, 180.0},  // straight up
        {Dial_Scale_Kind::RPM, 9000, 30.0},   // beyond the scale: not held to it
        {Dial_Scale_Kind::Pressure, 0, 305.0},
        {Dial_Scale_Kind::Pressure, 250, 55.0},
        {Dial_Scale_Kind::Pressure, 125, 180.0},
        {Dial_Scale_Kind::Temperature, -550, 322.0},
        {Dial_Scale_Kind::Temperature, 1750, 38.0},
        {Dial_Scale_Kind::Temperature, 600, 180.0},
        {Dial_Scale_Kind::Voltage, 800, 280.0},
        {Dial_Scale_Kind::Voltage, 1800, 80.0},
        {Dial_Scale_Kind::Voltage, 1300, 180.0},
        {Dial_Scale_Kind::Voltage, 0, 440.0},  // no voltage: past the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Kind) << " at " << c.Value);
        EXPECT_DOUBLE_EQ(Dial_Angle(Dial_Scale_Of(c.Kind), c.Value), c.Angle);
    }
}

TEST(Dial_Scales, NeedleTriangleIsTheLiveDisplaysInWholePixels)
{
    // 4000 r.p.m. on a dial 150 wide: half 75, the tip 75 - 11 from the
    // centre straight up, the base 5 either side.
    const Dial_Needle_Triangle up = Dial_Needle_Shape(Dial_Scale_Of(Dial_Scale_Kind::RPM), 4000, 150);
    EXPECT_EQ(up.Tip, QPoint(75, 11));
    EXPECT_EQ(up.Base_Left, QPoint(80, 75));
    EXPECT_EQ(up.Base_Right, QPoint(70, 75));
    // The odd width's extra column is not part of the dial.
    EXPECT_EQ(Dial_Needle_Shape(Dial_Scale_Of(Dial_Scale_Kind::RPM), 4000, 151).Tip, QPoint(75, 11));

    // Zero bar on a dial 90 wide: the tip 36 from the centre at 305 degrees;
    // its offsets -29.49 and 20.65 are cut toward zero, not rounded down.
    const Dial_Needle_Triangle zero = Dial_Needle_Shape(Dial_Scale_Of(Dial_Scale_Kind::Pressure), 0, 90);
    EXPECT_EQ(zero.Tip, QPoint(45 - 29, 45 + 20));
    EXPECT_EQ(zero.Base_Left, QPoint(44, 44));  // 215 degrees, 2 from the centre
    EXPECT_EQ(zero.Base_Right, QPoint(46, 46)); // 395 degrees

    // The general form moves the triangle by a share of half the width.
    const Dial_Needle_Triangle moved = Dial_Needle_Shape(15, 7, 10, -10, 60.0, 300.0, 0, 8000, 4000, 150);
    EXPECT_EQ(moved.Tip, QPoint(75 + 7, 11 - 7));
}

TEST(Dial_Scales, FaceTicksAndNumbers)
{
    struct Case {
        Dial_Scale_Kind Kind;
        std::vector<std::int32_t> Majors;
        std::vector<const char*> Numbers;
        std::size_t Ticks;
    };
    const Case cases[] = {
        {Dial_Scale_Kind::RPM,
         {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000},
         {"0", "1", "2", "3", "4", "5", "6", "7", "8"},
         33},
        {Dial_Scale_Kind::Pressure, {0, 50, 100, 150, 200, 250}, {"0", "0.5", "1", "1.5", "2", "2.5"}, 26},
        {Dial_Scale_Kind::Temperature, {-500, 0, 500, 1000, 1500}, {"-50", "0", "50", "100", "150"}, 23},
        {Dial_Scale_Kind::Voltage, {800, 1000, 1200, 1400, 1600, 1800}, {"8", "10", "12", "14", "16", "18"}, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Kind));
        const Dial_Scale& scale = Dial_Scale_Of(c.Kind);
        const std::vector<Dial_Tick> ticks = Dial_Ticks(scale);
        EXPECT_EQ(ticks.size(), c.Ticks);
        std::vector<std::int32_t> majors;
        std::vector<std::string> numbers;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_GE(ticks[i].Value, scale.Minimum);
            EXPECT_LE(ticks[i].Value, scale.Maximum);
            if (i > 0) {
                EXPECT_EQ(ticks[i].Value - ticks[i - 1].Value, scale.Minor_Step);
            }
            if (ticks[i].Major) {
                majors.push_back(ticks[i].Value);
                numbers.push_back(Dial_Tick_Number(scale, ticks[i].Value).toStdString());
            }
        }
        EXPECT_EQ(majors, c.Majors);
        EXPECT_EQ(numbers, std::vector<std::string>(c.Numbers.begin(), c.Numbers.end()));
    }
}

TEST(Dial_Scales, EveryTickIsWhereTheNeedleOfItsValuePoints)
{
    for (int k = 0; k < Dial_Scale_Count; ++k) {
        const Dial_Scale& scale = Dial_Scale_Of(static_cast<Dial_Scale_Kind>(k));
        for (const Dial_Tick& tick : Dial_Ticks(scale)) {
            SCOPED_TRACE(testing::Message() << "scale " << k << " tick " << tick.Value);
            EXPECT_DOUBLE_EQ(tick.Angle, Dial_Angle(scale, tick.Value));
            // The whole-pixel needle, at a large and a small dial.
            EXPECT_LT(Angle_Gap(Tip_Angle(Dial_Needle_Shape(scale, tick.Value, 1000), 1000), tick.Angle), 0.2);
            EXPECT_LT(Angle_Gap(Tip_Angle(Dial_Needle_Shape(scale, tick.Value, 90), 90), tick.Angle), 2.0);
        }
    }
}

TEST(Dial_Scales, DialPointUsesTheNeedlesDirections)
{
    const QPointF c(50, 50);
    const auto near = [](QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()) < 1e-9; };
    EXPECT_TRUE(near(Dial_Point(c, 0, 10), QPointF(50, 60)));    // down
    EXPECT_TRUE(near(Dial_Point(c, 90, 10), QPointF(60, 50)));   // right
    EXPECT_TRUE(near(Dial_Point(c, 180, 10), QPointF(50, 40)));  // up
    EXPECT_TRUE(near(Dial_Point(c, 270, 10), QPointF(40, 50)));  // left
}

// Past the scale a needle stops a little beyond the end it left: it never
// turns on into the gap and round to the other end (0 V at full scale, a
// racing engine at 0 rpm).
TEST(Dial_Scales, NeedleBeyondTheScaleStopsPastItsEnd)
{
    for (int k = 0; k < Dial_Scale_Count; ++k) {
        const Dial_Scale& scale = Dial_Scale_Of(static_cast<Dial_Scale_Kind>(k));
        const std::int32_t span = scale.Maximum - scale.Minimum;
        const double sweep = scale.Angle_At_Minimum - scale.Angle_At_Maximum;
        for (const std::int32_t far : {scale.Minimum - 10 * span, scale.Minimum - span / 10, std::int32_t{0}}) {
            if (far >= scale.Minimum)
                continue;
            const double a = Dial_Angle(scale, Dial_Needle_Held(scale, far));
            EXPECT_GT(a, scale.Angle_At_Minimum) << far;
            EXPECT_LT(a, scale.Angle_At_Minimum + (360 - sweep) / 2) << far;
        }
        for (const std::int32_t far : {scale.Maximum + span / 10, scale.Maximum + 10 * span}) {
            const double a = Dial_Angle(scale, Dial_Needle_Held(scale, far));
            EXPECT_LT(a, scale.Angle_At_Maximum) << far;
            EXPECT_GT(a, scale.Angle_At_Maximum - (360 - sweep) / 2) << far;
        }
        for (const std::int32_t inside : {scale.Minimum, scale.Maximum, scale.Minimum + span / 3})
            EXPECT_EQ(Dial_Needle_Held(scale, inside), inside);
    }
    // Without the stop, 0 V on the voltage dial would point exactly where 18 V does.
    const Dial_Scale& volts = Dial_Scale_Of(Dial_Scale_Kind::Voltage);
    EXPECT_NEAR(Angle_Gap(Dial_Angle(volts, 0), Dial_Angle(volts, 1800)), 0.0, 1e-9);
    EXPECT_GT(Angle_Gap(Dial_Angle(volts, Dial_Needle_Held(volts, 0)), Dial_Angle(volts, 1800)), 150.0);
}

}  // namespace
