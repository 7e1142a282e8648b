// The influence limits: the arithmetic as tables, then the limiters on the
// record and on a real page.
#include <QLineEdit>
#include <climits>

#include "config/extended_params_limits.h"
#include "extended_test_fixture.h"
#include "support/test_hosts.h"
#include "frame/view_steps.h"
#include "platform/views/vcl_controls.h"

namespace {

// Influences are in hundredths, -80 being shown as -0.8. Code is 64 bits wide because INT_MAX x
// 25500 does not fit in 32.
struct Limit_Case {
    int Influence;
    std::int64_t Code;
    int Shift;
    int Expected;
};

class Limit_Influence_Table : public ::testing::TestWithParam<Limit_Case> {};

// The largest influence that fits is (Code x 25500) >> Shift. A larger one comes down toward zero
// by fives and keeps its sign: code 10 at the pressure shift bounds it at 7, so 50 ends at 5. A
// step that would cross zero ends at 0, and a code of zero or less leaves the influence as it is.
TEST_P(Limit_Influence_Table, StepsTowardZeroUntilTheSlopeFits)
{
    const Limit_Case& c = GetParam();
    EXPECT_EQ(Limit_Influence(c.Influence, c.Code, c.Shift), c.Expected);
}

// For INT_MAX at code 40 the bound is (40 x 25500) >> 12 = 249. INT_MAX leaves 2 over a multiple
// of 5, so the result is 247, the highest such value within the bound; INT_MIN leaves 3 and gives
// -248. In the last row the bound lies beyond the int range, so nothing is cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, Limit_Influence_Table,
    ::testing::Values(
        // Support code 2: 20, 15, 10, 5 are all too steep.
        Limit_Case{20, 2, Slope_Shift_Pressure, 0}, Limit_Case{-20, 2, Slope_Shift_Pressure, 0},
        // Off the 5-grid: ends at 0 instead of swinging 7, 2, -3, 2, -3...
        Limit_Case{7, 2, Slope_Shift_Pressure, 0}, Limit_Case{-3, 2, Slope_Shift_Pressure, 0},
        Limit_Case{1, 2, Slope_Shift_Pressure, 1},
        // Gas temperature 10 °C: 65 gives 266, 60 gives 245.
        Limit_Case{95, 10, Slope_Shift_TempGas, 60}, Limit_Case{-95, 10, Slope_Shift_TempGas, -60},
        Limit_Case{95, 40, Slope_Shift_TempGas, 95},
        // Supply 0,20 V (code 10) and 14 V (code 700).
        Limit_Case{50, 10, Slope_Shift_Pressure, 5}, Limit_Case{95, 700, Slope_Shift_Pressure, 95},
        // No usable support: left for the ECU to ignore.
        Limit_Case{20, 0, Slope_Shift_Pressure, 20}, Limit_Case{-35, -4, Slope_Shift_Pressure, -35},
        // A damaged file: ends at once on the same 5-grid.
        Limit_Case{INT_MAX, 40, Slope_Shift_TempGas, 247}, Limit_Case{INT_MIN, 40, Slope_Shift_TempGas, -248},
        Limit_Case{INT_MAX, 1, Slope_Shift_Pressure, 0},
        Limit_Case{INT_MIN, INT_MAX, Slope_Shift_Pressure, -1671167998},
        Limit_Case{INT_MIN, INT_MAX, Slope_Shift_TempGas, INT_MIN}));

// The same bound as a range for an up-down: the shifted product, capped at 95, and 0 for a code of
// zero or less. Gas temperature code 10 gives 255000 >> 12 = 62, while code 40 gives 249 and is
// cut to 95.
TEST(Influence_Range_Max, ShiftedProductWithinTheWidestRange)
{
    const struct {
        std::int64_t Code;
        int Shift;
        int Expected;
    } cases[] = {
        {2, Slope_Shift_Pressure, 1},  {10, Slope_Shift_TempGas, 62}, {40, Slope_Shift_TempGas, 95},
        {0, Slope_Shift_Pressure, 0},  {-7, Slope_Shift_Pressure, 0}, {INT_MAX, Slope_Shift_TempGas, 95},
        {INT_MIN, Slope_Shift_TempGas, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Influence_Range_Max(c.Code, c.Shift), c.Expected) << c.Code << " >> " << c.Shift;
}

TEST_F(Extended_Test, SupportCodesOfPressureAndSupply)
{
    EXPECT_EQ(Pressure_Support_Code(1), 2);  // 1315 at 1 bar, factor 1.0
    // The supply code is half the support in whole numbers, so 1400 gives 700 and 1 gives 0.
    EXPECT_EQ(Power_Support_Code(1400), 700);
    EXPECT_EQ(Power_Support_Code(1), 0);
    Configuration.Pressure_1_Bar = 0;  // no usable sensor scale
    EXPECT_EQ(Pressure_Support_Code(100), 0);
}

TEST_F(Extended_Test, LimitersChangeTheRecordWithoutAPage)
{
    Configuration_Class& c = Configuration;
    c.Supp_CollPress = 1;
    c.Infl_CollPress_S0 = c.Infl_CollPress_S3 = 20;
    c.Infl_CollPress_B1 = -20;
    c.Supp_TempGas = 10;
    c.Infl_TempGas_B = 95;
    test_support::Recording_Configuration_View page;
    Configuration_Set_View(&page);
    const int& recolours = page.Marks;
    CFG_Limit_Infl_CollPress_S();
    CFG_Limit_Infl_CollPress_B();
    CFG_Limit_Infl_TempGas_B();
    EXPECT_EQ(c.Infl_CollPress_S0, 0);
    EXPECT_EQ(c.Infl_CollPress_S3, 0);
    EXPECT_EQ(c.Infl_CollPress_B1, 0);
    EXPECT_EQ(c.Infl_TempGas_B, 60);
    // One mark for each limiter call, not for each field: the first call alone brings both S0 and
    // S3 to 0.
    EXPECT_EQ(recolours, 3);
}

struct Range {
    int Min, Max;
    bool operator==(const Range&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Range.
void PrintTo(const Range& r, std::ostream* os)
{
    *os << r.Min << ".." << r.Max;
}
Range Range_Of(const Up_Down* u)
{
    return Range{u->Min(), u->Max()};
}

// Support 1 has the code 2, and (2 x 25500) >> 15 = 1, so both rows narrow to -1..1. The limiter
// still takes 20 to 0 and not to 1, since it goes down by fives.
TEST_F(Page_Test, SmallCollectorSupportNarrowsBothRowsAndZeroesTheirInfluences)
{
    Configuration_Class& c = Configuration;
    c.Supp_CollPress = 1;
    for (int* f : {&c.Infl_CollPress_S0, &c.Infl_CollPress_S1, &c.Infl_CollPress_S2, &c.Infl_CollPress_S3,
                   &c.Infl_CollPress_B0, &c.Infl_CollPress_B1, &c.Infl_CollPress_B2, &c.Infl_CollPress_B3})
        *f = 20;
    CFG_Limit_Infl_CollPress_S();
    CFG_Limit_Infl_CollPress_B();
    const Up_Down* rows[] = {view.UpDown_CFG_Infl_CollPress_S0, view.UpDown_CFG_Infl_CollPress_S1,
                             view.UpDown_CFG_Infl_CollPress_S2, view.UpDown_CFG_Infl_CollPress_S3,
                             view.UpDown_CFG_Infl_CollPress_B0, view.UpDown_CFG_Infl_CollPress_B1,
                             view.UpDown_CFG_Infl_CollPress_B2, view.UpDown_CFG_Infl_CollPress_B3};
    for (const Up_Down* u : rows) {
        // The parentheses around Range{...} are needed: the preprocessor does not group by braces
        // and would split the macro's arguments at the comma.
        EXPECT_EQ(Range_Of(u), (Range{-1, 1})) << u->objectName().toStdString();
        EXPECT_EQ(u->Position(), 0);
    }
    EXPECT_EQ(c.Infl_CollPress_S2, 0);
    EXPECT_EQ(c.Infl_CollPress_B3, 0);
    EXPECT_EQ(view.Edit_CFG_Infl_CollPress_B3->text(), QStringLiteral("0"));

    // The default support allows 83 either way: -95 steps to -80.
    c.Supp_CollPress = 40;
    c.Infl_CollPress_S1 = -95;
    CFG_Limit_Infl_CollPress_S();
    EXPECT_EQ(Range_Of(view.UpDown_CFG_Infl_CollPress_S3), (Range{-83, 83}));
    EXPECT_EQ(view.UpDown_CFG_Infl_CollPress_S1->Position(), -80);
    EXPECT_EQ(view.Edit_CFG_Infl_CollPress_S1->text(), QStringLiteral("-0.8"));
    c.Supp_CollPress = 250;
    CFG_Limit_Infl_CollPress_S();
    EXPECT_EQ(Range_Of(view.UpDown_CFG_Infl_CollPress_S0), (Range{-95, 95}));
}

TEST_F(Page_Test, GasTemperatureSupportBoundsItsInfluences)
{
    Configuration_Class& c = Configuration;
    c.Supp_TempGas = 10;
    c.Infl_TempGas_S = -95;
    CFG_Limit_Infl_TempGas_S();
    // The range ends at 62 but the influence at -60, the first step of 5 from -95 that lies within
    // it.
    EXPECT_EQ(Range_Of(view.UpDown_CFG_Infl_TempGas_S), (Range{-62, 62}));
    EXPECT_EQ(c.Infl_TempGas_S, -60);
    EXPECT_EQ(view.Edit_CFG_Infl_TempGas_S->text(), QStringLiteral("-0.6"));
    c.Supp_TempGas = 40;
    CFG_Limit_Infl_TempGas_B();
    EXPECT_EQ(Range_Of(view.UpDown_CFG_Infl_TempGas_B), (Range{-95, 95}));
}

TEST_F(Page_Test, ZeroSupportOrZeroCodeKeepsTheInfluenceAndClosesTheRange)
{
    Configuration_Class& c = Configuration;
    c.Supp_DiffPress = 0;
    c.Infl_DiffPress_B = 30;
    CFG_Limit_Infl_DiffPress_B();
    // Without a usable code the record and the up-down part ways: the record keeps 30 although the
    // range has closed to 0..0.
    EXPECT_EQ(c.Infl_DiffPress_B, 30);
    EXPECT_EQ(Range_Of(view.UpDown_CFG_Infl_DiffPress_B), (Range{0, 0}));

    // A supply support of 1 has the code 0.
    CNG_On = true;
    c.Supp_Lambda = 1;
    c.Infl_Lambda = 50;
    CFG_Limit_Infl_Lambda();
    EXPECT_EQ(c.Infl_Lambda, 50);
    EXPECT_EQ(Range_Of(view.UpDown_CFG_Infl_Lambda), (Range{0, 0}));

    // No usable pressure-sensor scale gives the code 0 for any support.
    c.Pressure_1_Bar = 0;
    c.Supp_CollPress = 40;
    c.Infl_CollPress_S0 = 20;
    CFG_Limit_Infl_CollPress_S();
    EXPECT_EQ(c.Infl_CollPress_S0, 20);
    EXPECT_EQ(Range_Of(view.UpDown_CFG_Infl_CollPress_S0), (Range{0, 0}));
}

TEST_F(Page_Test, LambdaLimiterLeavesTheMinimum)
{
    // With CNG_On set the lambda support counts as a supply voltage, coded at half its value: 20
    // gives the code 10.
    CNG_On = true;
    Configuration.Supp_Lambda = 20;
    Configuration.Infl_Lambda = 50;
    CFG_Limit_Infl_Lambda();
    EXPECT_EQ(Configuration.Infl_Lambda, 5);
    // (10 x 25500) >> 15 = 7 above; below, the page's 0 and not -7.
    EXPECT_EQ(Range_Of(view.UpDown_CFG_Infl_Lambda), (Range{0, 7}));
}

TEST_F(Page_Test, ExtremeSupportsEndWithAnOrderedRange)
{
    Configuration_Class& c = Configuration;
    // Only order and bounds are checked here, for supports far outside the usual values together
    // with influences at the ends of int. The message names the support that failed.
    for (int support : {INT_MAX, INT_MIN, -250}) {
        c.Supp_CollPress = support;
        c.Supp_TempGas = support;
        c.Infl_CollPress_S0 = INT_MIN;
        c.Infl_TempGas_S = INT_MAX;
        CFG_Limit_Infl_CollPress_S();
        CFG_Limit_Infl_TempGas_S();
        for (const Up_Down* u : {view.UpDown_CFG_Infl_CollPress_S0, view.UpDown_CFG_Infl_TempGas_S}) {
            EXPECT_LE(u->Min(), u->Max()) << support;
            EXPECT_GE(u->Min(), -95);
            EXPECT_LE(u->Max(), 95);
        }
    }
}

}  // namespace
