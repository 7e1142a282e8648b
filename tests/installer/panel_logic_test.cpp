// The arithmetic behind the installer main window's panels: the curve's
// offset and angle, the injector count's steps, the injector keys, and the
// Loader button's decision.
#include <gtest/gtest.h>

#include <array>

#include "record/calibration_curve.h"
#include "frame/gas_forcing.h"
#include "installer/panel_logic.h"
#include "tools/loader_version.h"

namespace {

using Points = std::array<std::int32_t, CLB_Points_Max>;

// Petrol times in microseconds, the curve's fixed axis. Their span of 25000 gives the share of
// each point when a shift lays the curve out as a straight line.
constexpr Points Petrol_Nine{0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
constexpr Points Gas_Nine{2137, 3419, 5023, 6871, 9517, 12203, 15788, 19346, 24391};
// A six-point curve; the entries past its last point hold an older curve's values.
constexpr Points Petrol_Six{0, 2000, 5000, 10000, 15000, 20000, 0, 0, 0};
// The last three values are markers: the six-point cases expect 4444, 5555 and 6666 back
// unchanged.
constexpr Points Gas_Six{1733, 2981, 5127, 9863, 14419, 19077, 4444, 5555, 6666};

// The curve lives in globals, so each test loads the nine-point one first and resets it
// afterwards; otherwise a shifted curve would leak into the next test.
class Diagram_Shift : public ::testing::Test {
protected:
    void SetUp() override { Curve(true, Petrol_Nine, Gas_Nine); }
    void TearDown() override { CLB_Curve_Reset(); }

    // Sets the count before the tables, so the tables end up with exactly the values passed in,
    // whatever setting the count does to them.
    static void Curve(bool nine, const Points& petrol, const Points& gas)
    {
        CLB_Set_Points_Count(nine);
        CLB_Petrol_Point = petrol;
        CLB_Gas_Point = gas;
    }
};

// One shift and the whole gas table expected after it. Name becomes part of the test's name, so it
// must be unique and made of letters, digits and underscores.
struct Shift_Case {
    const char* Name;
    bool Nine;
    Points Gas;
    bool Angle;  // else the offset
    // Read only for an offset shift: true moves the points by one distance, false turns the curve
    // about its last point.
    bool Parallel;
    // The new time of the first point for an offset shift, of the last point for an angle shift.
    std::int32_t V;
    Points Expected;
};

class Diagram_Shift_Table : public Diagram_Shift, public ::testing::WithParamInterface<Shift_Case> {};

TEST_P(Diagram_Shift_Table, MovesTheCurveToTheNewEndTime)
{
    const Shift_Case& c = GetParam();
    Curve(c.Nine, c.Nine ? Petrol_Nine : Petrol_Six, c.Gas);
    if (c.Angle)
        Diagram_Angle_Shift(c.V);
    else
        Diagram_Offset_Shift(c.V, c.Parallel);
    // Compares all nine entries, so with six points a write past the curve's end fails as well.
    EXPECT_EQ(CLB_Gas_Point, c.Expected);
    EXPECT_EQ(CLB_Petrol_Point, c.Nine ? Petrol_Nine : Petrol_Six) << "petrol times never move";
}

// Turning scales each point's distance from the fixed end. In angle_up the factor is (27333 -
// 2137) / (24391 - 2137) = 1.1322, so 3419 becomes 2137 + 1282 * 1.1322 = 3588. When the new time
// crosses the fixed end, the points go on a straight line over the petrol times instead: in
// angle_below_start the second is 2137 - 260 * 2000 / 25000 = 2116, with the fraction cut.
INSTANTIATE_TEST_SUITE_P(
    Installer, Diagram_Shift_Table,
    ::testing::Values(
        Shift_Case{"parallel", true, Gas_Nine, false, true, 2409,
                   {2409, 3691, 5295, 7143, 9789, 12475, 16060, 19618, 24663}},
        // A parallel move stops every point at the ends of the gas axis.
        Shift_Case{"parallel_top", true, {2137, 3419, 5023, 6871, 9517, 12203, 15788, 19346, 31877}, false, true,
                   2409, {2409, 3691, 5295, 7143, 9789, 12475, 16060, 19618, 32000}},
        Shift_Case{"parallel_bottom", true, {2137, 1903, 5023, 6871, 9517, 12203, 15788, 19346, 24391}, false, true,
                   0, {0, 0, 2886, 4734, 7380, 10066, 13651, 17209, 22254}},
        Shift_Case{"turn_about_end", true, Gas_Nine, false, false, 1763,
                   {1763, 3067, 4698, 6577, 9267, 11998, 15643, 19261, 24391}},
        Shift_Case{"above_the_end", true, Gas_Nine, false, false, 24517,
                   {24517, 24506, 24496, 24486, 24471, 24456, 24436, 24416, 24391}},
        Shift_Case{"angle_up", true, Gas_Nine, true, false, 27333,
                   {2137, 3588, 5405, 7497, 10493, 13534, 17593, 21621, 27333}},
        Shift_Case{"angle_below_start", true, Gas_Nine, true, false, 1877,
                   {2137, 2116, 2095, 2074, 2043, 2012, 1970, 1929, 1877}},
        // A point below the first keeps its place below it, its distance
        // scaled as every other point's (not thrown above the start).
        Shift_Case{"angle_falling_start", true, {3011, 2467, 4125, 6871, 9517, 12203, 15788, 19346, 24391}, true,
                   false, 29111, {3011, 2347, 4371, 7723, 10953, 14232, 18609, 22952, 29111}},
        // Six points: the curve ends at its own last point; the older values past it stay untouched.
        Shift_Case{"six_points_offset", false, Gas_Six, false, false, 1201,
                   {1201, 2487, 4699, 9580, 14276, 19077, 4444, 5555, 6666}},
        Shift_Case{"six_points_angle", false, Gas_Six, true, false, 21345,
                   {1733, 3144, 5571, 10926, 16078, 21345, 4444, 5555, 6666}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Diagram_Shift, NothingMovesBeforeTheCurveHasItsRange)
{
    // Cleared after SetUp has loaded the curve. Both times below differ from the curve's ends, so
    // a shift that ignored the zero range would show.
    CLB_Petrol_Range = 0;
    Diagram_Offset_Shift(1500, false);
    Diagram_Angle_Shift(30000);
    EXPECT_EQ(CLB_Gas_Point, Gas_Nine);
}

TEST_F(Diagram_Shift, UpDownPositionsAreTensOfMicrosecondsOfTheFirstAndLastPoint)
{
    // The last digit is cut, not rounded: 2137 gives 213, and 24391 gives 2439.
    EXPECT_EQ(Diagram_Offset_Position(), 213);
    EXPECT_EQ(Diagram_Angle_Position(), 2439);
    // With six points the angle is read from the sixth, 19077, and not from the old 6666 in the
    // ninth entry.
    Curve(false, Petrol_Six, Gas_Six);
    EXPECT_EQ(Diagram_Angle_Position(), 1907);
    EXPECT_EQ(Diagram_Position_Text(1907), QStringLiteral("19.07"));
    EXPECT_EQ(Diagram_Position_Text(5), QStringLiteral("0.05"));
}

TEST(Inject_Num_Step, SevenIsNeverShown)
{
    struct Case {
        int From, To, Expected;
    };
    // A step onto 7 goes on in its own direction, so 6 leads to 8 and 8 leads to 6. Other targets
    // are taken as they are.
    for (const Case& c : {Case{6, 7, 8}, Case{8, 7, 6}, Case{5, 6, 6}, Case{8, 8, 8}, Case{4, 5, 5}, Case{6, 5, 5}})
        EXPECT_EQ(Inject_Num_Step(c.From, c.To), c.Expected) << c.From << " -> " << c.To;
}

TEST(Gas_Inject_Buttons, CountedByTheEnginesCylinders)
{
    // Buttons 1..8 looked at for "any down" with 4, 5, 6 and 8 cylinders.
    const std::array<std::array<bool, 8>, 4> expected{{
        {true, true, true, true, false, false, false, false},
        {true, true, true, true, true, false, false, false},
        {true, true, true, true, true, true, false, false},
        {true, true, true, true, true, true, true, true},
    }};
    // In the order of the rows of expected; the two are matched by index.
    const int counts[] = {4, 5, 6, 8};
    for (std::size_t k = 0; k < 4; ++k)
        for (int button = 1; button <= 8; ++button)
            EXPECT_EQ(Gas_Fors_Counts(button, counts[k]), expected[k][static_cast<std::size_t>(button - 1)])
                << counts[k] << " cylinders, button " << button;
    // Only a button of the engine's cylinders makes "any down".
    EXPECT_FALSE(Gas_Fors_Any_Counted(0x60, 5));  // 6 and 7 of a five-cylinder engine
    // Button n is bit n - 1, so 0x60 is buttons 6 and 7. With six cylinders button 6 counts, and
    // that is enough.
    EXPECT_TRUE(Gas_Fors_Any_Counted(0x60, 6));
    EXPECT_TRUE(Gas_Fors_Any_Counted(0x80, 8));
    EXPECT_FALSE(Gas_Fors_Any_Counted(0, 8));
}

TEST(Inject_Key, LettersStandForButtonsOneToSixAndAForAll)
{
    // The flag in Key tells a keypad key. An empty Expected means the key works no injector.
    struct Case {
        Virtual_Key Key;
        Inject_Key Expected;
    };
    const Case cases[] = {
        {{Qt::Key_Z, false}, {Inject_Key::Button, 1}}, {{Qt::Key_X, false}, {Inject_Key::Button, 2}},
        {{Qt::Key_C, false}, {Inject_Key::Button, 3}}, {{Qt::Key_V, false}, {Inject_Key::Button, 4}},
        {{Qt::Key_B, false}, {Inject_Key::Button, 5}}, {{Qt::Key_N, false}, {Inject_Key::Button, 6}},
        {{Qt::Key_A, false}, {Inject_Key::All, 0}},    {{Qt::Key_Asterisk, true}, {Inject_Key::All, 0}},
        // The "*" over the 8 is not the keypad's, and M is no injector.
        {{Qt::Key_Asterisk, false}, {}},               {{Qt::Key_M, false}, {}},
        {{Qt::Key_1, true}, {}},                       {{Qt::Key_F10, false}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Inject_Key_Of(c.Key), c.Expected) << c.Key.Key;
}

TEST(Loader_Button, OpensFromFirmware230AndSendsAScriptEcuToPetrolFirst)
{
    struct Case {
        int Version;
        bool Connected, Script;
        Loader_Button_Action Expected;
    };
    using A = Loader_Button_Action;
    // Version 0 opens the window while disconnected but does nothing once connected, whereas 229
    // does nothing either way. The script flag matters only with a connection: 231 with a script
    // but disconnected still shows the window.
    const Case cases[] = {
        {230, false, false, A::Show_Window}, {415, true, false, A::Show_Window},  {415, true, true, A::Queue_Prelude},
        {231, false, true, A::Show_Window},  {229, true, true, A::Nothing},       {229, true, false, A::Nothing},
        {0, false, false, A::Show_Window},   {0, true, true, A::Nothing},         {229, false, false, A::Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Loader_Button_Decision(c.Version, c.Connected, c.Script), c.Expected)
            << c.Version << " connected " << c.Connected << " script " << c.Script;
}

}  // namespace
