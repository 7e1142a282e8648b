// The arithmetic behind the Configuration page's show: influence limits of
// the chain family, the gas-temperature limit and the level LEDs.
#include <gtest/gtest.h>

#include <QLocale>

#include <array>
#include <ostream>

#include "config/configuration_show_rules.h"

namespace {

struct Base_Case {
    const char* What;
    Base_Influence Which;
    int Value;
    int Code;
    bool Symmetric;
    Base_Influence_Limit Expected;
};

void PrintTo(const Base_Case& c, std::ostream* os)
{
    *os << c.What;
}

class Base_Limit : public ::testing::TestWithParam<Base_Case> {};

TEST_P(Base_Limit, StepsTowardZeroAndNarrowsTheUpDown)
{
    const Base_Case& c = GetParam();
    EXPECT_EQ(Limit_Base_Influence(c.Which, c.Value, c.Code, c.Symmetric), c.Expected);
}

using B = Base_Influence;
INSTANTIATE_TEST_SUITE_P(
    Cases, Base_Limit,
    ::testing::Values(
        // 30 x 32768 / (100 x 100) = 98.3 fits; maximum 100 x 25500 / 32768 = 77.
        Base_Case{"fits", B::DiffPress, 30, 100, false, {30, 0, 77, false}},
        // 30, 25, 20 give 491, 409, 327; 15 gives 245.8.
        Base_Case{"lowered in fives", B::DiffPress, 30, 20, false, {15, 0, 15, false}},
        Base_Case{"big influence likewise", B::CollPress_Big, 30, 20, true, {15, 0, 15, false}},
        Base_Case{"unsigned capped at 100", B::DiffPress, 30, 200, false, {30, 0, 100, false}},
        Base_Case{"negative manifold toward zero", B::CollPress, -30, 20, true, {-15, -15, 15, true}},
        Base_Case{"from 2.02 within -95..95", B::CollPress, 20, 200, true, {20, -95, 95, true}},
        Base_Case{"below 2.02 minimum 0, maximum uncapped", B::CollPress, 20, 200, false, {20, 0, 155, true}},
        // A support of 0 (or an unusable sensor scale) cannot be divided by:
        // the value stays and nothing can be chosen above 0.
        Base_Case{"support 0", B::CollPress_Big, 30, 0, false, {30, 0, 0, false}},
        Base_Case{"support 0, signed", B::CollPress, -40, 0, true, {-40, 0, 0, true}},
        // Off the 5-grid: a magnitude below 5 that still does not fit ends at
        // 0, it never swings to the other sign.
        Base_Case{"off-grid positive", B::CollPress, 3, 1, true, {0, 0, 0, true}},
        Base_Case{"off-grid negative", B::CollPress, -3, 1, true, {0, 0, 0, true}},
        Base_Case{"a damaged value ends at once", B::DiffPress, 2000000000, 20, false, {15, 0, 15, false}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Temp_Gas_Limit, SupportLimitsTheInfluence)
{
    // 60 x 4096 / 1000 = 245.8: the first value that fits; 10 x 25500 / 4096 = 62.
    EXPECT_EQ(Limit_Temp_Gas_Influence(100, 10), (Temp_Gas_Limit{60, 62}));
    EXPECT_EQ(Limit_Temp_Gas_Influence(10, 40), (Temp_Gas_Limit{10, 100}));
    // No support: no loop, nothing above 0 on offer, the value kept.
    EXPECT_EQ(Limit_Temp_Gas_Influence(10, 0), (Temp_Gas_Limit{10, 0}));
    EXPECT_EQ(Limit_Temp_Gas_Influence(10, -5), (Temp_Gas_Limit{10, 0}));
}

struct Led_Case {
    int Level;
    bool Inverted;
    Level_Leds_Lit Expected;
};

TEST(Level_Leds, ThresholdsLightGreensAndRed)
{
    const std::array<int, 5> t{806, 512, 306, 213, 47};
    const Led_Case cases[] = {
        {40, false, {true, {false, false, false, false, false}}},
        {47, false, {false, {false, false, false, false, true}}},
        {306, false, {false, {false, false, true, true, true}}},
        {900, false, {false, {true, true, true, true, true}}},
        {40, true, {false, {true, true, true, true, true}}},
        {512, true, {false, {true, false, false, false, false}}},
        {806, true, {false, {false, false, false, false, false}}},
        {807, true, {true, {false, false, false, false, false}}},
    };
    for (const Led_Case& c : cases)
        EXPECT_EQ(Level_Leds_For(c.Level, t, c.Inverted), c.Expected)
            << "level " << c.Level << (c.Inverted ? " inverted" : "");
}

// The software sensor's LEDs against its reference: t = reference div 6.
TEST(Level_Leds, ReferenceLightsGreensBelowItsFifthsAndRedFromFiveSixths)
{
    struct Case {
        int Count;
        int Reference;
        Level_Leds_Lit Expected;
    };
    const Case cases[] = {
        {0, 605, {false, {true, true, true, true, true}}},
        {99, 605, {false, {true, true, true, true, true}}},
        {100, 605, {false, {true, true, true, true, false}}},
        {299, 605, {false, {true, true, true, false, false}}},
        {499, 605, {false, {true, false, false, false, false}}},
        {500, 605, {true, {false, false, false, false, false}}},
        {503, 605, {true, {false, false, false, false, false}}},  // 605 div 6 is 100, not 100.8
        // No reference yet: t is 0 and only red is lit.
        {0, 5, {true, {false, false, false, false, false}}},
        // The largest reference the record holds.
        {54609, 65535, {false, {true, false, false, false, false}}},
        {54610, 65535, {true, {false, false, false, false, false}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Level_Leds_By_Reference(c.Count, c.Reference), c.Expected)
            << "count " << c.Count << " reference " << c.Reference;
}

// The software level's counter counts 32 µs: at its top the product needs
// 37 bits, and 32 would wrap to a few minutes.
TEST(Level_Hours, TheWholeCounterInHours)
{
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(Level_Counter_Hours_Text(0xFFFFFFFFU), QStringLiteral("38.17749"));
    EXPECT_EQ(Level_Counter_Hours_Text(0x08000000U), QStringLiteral("1.19305"));  // 2^27: the first to wrap
    EXPECT_EQ(Level_Counter_Hours_Text(112500000U), QStringLiteral("1.00000"));
    EXPECT_EQ(Level_Counter_Hours_Text(0), QStringLiteral("0.00000"));
    QLocale::setDefault(saved);
    EXPECT_NEAR(Level_Counter_Hours(0xFFFFFFFFU), 4294967295.0 * 32 / 3.6e9, 1e-9);
}

}  // namespace
